/*
 * Feeds pairs of declaration texts to the comparison and checks the report that comes back. Most
 * tests build two modules from short line lists, parse both, compare them and turn each change
 * into one string, so that an expectation is an ordered list of strings. The same pairs then go
 * through the comparison that reads byte sources, whose report must equal the one from two full
 * parses. The other tests nest groups deeply and bound the number of changes, the bytes of the
 * report and the address space used.
 */
#include "engine/declarations/changes.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#if !defined(_WIN32)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace cotejo::decl {
namespace {

using testing::region;

// Gives "kind subject: before -> after", with the detail in brackets. An empty side keeps its
// blanks, so an added field reads "CLI.X:  -> LONG" with two spaces and a removed one ends in "->
// ". The expected strings depend on those blanks.
std::string render(const Change& c) {
    std::string s =
        std::string(kind_token(c.kind)) + " " + c.subject + ": " + c.before + " -> " + c.after;
    // Without a detail there are no brackets at all, as in "field_retyped CLI.CODIGO: LONG ->
    // ULONG".
    if (!c.detail.empty())
        s += " (" + c.detail + ")";
    return s;
}

// Every change of the report, comments last, one string each.
std::vector<std::string> rendered(const ChangeReport& r) {
    // The order is part of what the tests compare: dropped tables, added tables, the changes of
    // the tables, and in a second pass their comments. Line numbers are left out, so a case need
    // not say where its lines stand.
    std::vector<std::string> out;
    for (const auto& t : r.dropped)
        out.push_back("dropped " + t.label);
    for (const auto& t : r.added)
        out.push_back("added " + t.label);
    for (const auto& t : r.tables)
        for (const Change& c : t.changes)
            out.push_back(render(c));
    // A loop of its own, so that a comment of the first table still comes after the changes of the
    // last one.
    for (const auto& t : r.tables)
        for (const Change& c : t.comments)
            out.push_back(render(c));
    return out;
}

// Parses both texts in full and compares the results; "one" is the before side and "two" the after
// side. Two texts that differ only in ways the comparison ignores give an empty list.
std::vector<std::string> changes_of(const std::string& one, const std::string& two) {
    return rendered(compare_modules(parse_text(one), parse_text(two)));
}

// A table as the templates write it, with the lines between its head and its record given.
std::string table(const std::string& head, std::initializer_list<std::string> keys,
                  std::initializer_list<std::string> fields) {
    // Lines end in CR LF because the parser does not take LF alone as a line end unless told to.
    std::string text = head + "\r\n";
    for (const auto& k : keys)
        text += k + "\r\n";
    // The record line is the same in each table built here, so these tables never differ by it.
    text += "Record                   RECORD,PRE()\r\n";
    for (const auto& f : fields)
        text += f + "\r\n";
    // The first END closes the record and the second the FILE. A group among the fields must
    // therefore bring its own END or "." in the list, or these two would close the wrong things.
    return text + "                         END\r\n                     END\r\n";
}

// Only what stands between these two lines is read as declarations. Several tables can be joined
// before the call, but each must end in a line end, since "!endregion" is appended directly.
std::string in_region(const std::string& tables) {
    return "!region File Declaration\r\n" + tables + "!endregion\r\n";
}

// The head used when a case gives none. Its label, CLI, begins the subjects of the changes
// expected in its fields, keys and memos.
const std::string kHead =
    "CLI                  FILE,DRIVER('TOPSPEED'),PRE(CLI),CREATE,BINDABLE,THREAD";
const std::string kKey = "CLI:PorCodigo            KEY(CLI:Codigo),NOCASE,OPT,PRIMARY";

// One pair of modules and the strings rendered() must give for it, in that order. An empty list
// means that the pair must count as unchanged.
struct Case {
    const char* name;
    std::string one;
    std::string two;
    std::vector<std::string> expected;
};

// Built anew on each call, and shared by the test of the full comparison and the test of the quick
// reading, so a case added here is checked on both paths.
std::vector<Case> cases() {
    // Takes keys, fields and then the head, with the head last so that it can default to kHead;
    // table() takes the head first.
    const auto t = [](std::initializer_list<std::string> keys,
                      std::initializer_list<std::string> fields, const std::string& head = kHead) {
        return in_region(table(head, keys, fields));
    };
    // Some cases fix how items are paired. From A B C D to X A C D B only B counts as moved, as A,
    // C and D keep their order among themselves, and the detail names the field it now follows. A
    // move into a group changes the path, so it is a removal and an addition. Repeated attributes
    // pair by name in order: NAME('a'),NAME('b') against NAME('b'),NAME('a'),NAME('c') gives two
    // changes and one addition. A repeated path gets "#2", and a field without a label is shown as
    // "(1)".
    return {
        {"identical", t({kKey}, {"Codigo LONG"}), t({kKey}, {"Codigo LONG"}), {}},
        {"case, tabs, spacing and attribute order are no change",
         t({kKey}, {"Codigo LONG,NAME('x'),DIM(2)"}),
         in_region(table("cli\tFILE, DRIVER('TOPSPEED'), PRE(CLI), THREAD, CREATE, BINDABLE",
                         {"cli:porcodigo\tkey(cli:codigo),primary,nocase,opt"},
                         {"CODIGO\tlong,dim(2), name('x')"})),
         {}},
        {"field retyped, attributes changed, added, removed",
         t({kKey}, {"Codigo LONG", "Nombre STRING(60)", "Viejo BYTE"}),
         t({kKey}, {"Codigo ULONG", "Nombre STRING(60),NAME('nom')", "Nuevo BYTE"}),
         {"field_retyped CLI.CODIGO: LONG -> ULONG",
          "field_attributes_changed CLI.NOMBRE: STRING(60) -> STRING(60),NAME('nom')",
          "field_removed CLI.VIEJO: BYTE -> ", "field_added CLI.NUEVO:  -> BYTE"}},
        {"a field moved; an inserted one moves nothing",
         t({}, {"A LONG", "B LONG", "C LONG", "D LONG"}),
         t({}, {"X LONG", "A LONG", "C LONG", "D LONG", "B LONG"}),
         {"field_added CLI.X:  -> LONG", "field_moved CLI.B: LONG -> LONG (after CLI.D)"}},
        {"nested groups: a member added inside, a group's attribute, OVER and DIM",
         t({}, {"G GROUP,PRE()", "H GROUP", "X LONG", ".", ".", "T STRING(8),OVER(G)"}),
         t({}, {"G GROUP,PRE(),DIM(3)", "H GROUP", "X LONG", "Y LONG", "END", "END",
                "T STRING(8),OVER(H)"}),
         {"field_attributes_changed CLI.G: GROUP,PRE() -> GROUP,PRE(),DIM(3)",
          "field_added CLI.G.H.Y:  -> LONG",
          "field_attributes_changed CLI.T: STRING(8),OVER(G) -> STRING(8),OVER(H)"}},
        {"a field moved into a group is removed and added",
         t({}, {"A LONG", "G GROUP", "B LONG", "END"}),
         t({}, {"G GROUP", "B LONG", "A LONG", "END"}),
         {"field_removed CLI.A: LONG -> ", "field_added CLI.G.A:  -> LONG"}},
        {"keys: components, descending order, attributes, kind, added and removed",
         t({"K1 KEY(A,B),DUP", "K2 KEY(A),DUP", "K3 KEY(A),DUP", "K4 KEY(A)", "K5 KEY(A)"},
           {"A LONG", "B LONG"}),
         t({"K1 KEY(A,C),DUP", "K2 KEY(-A),DUP", "K3 KEY(+A),NOCASE", "K4 INDEX(A)", "K6 KEY(B)"},
           {"A LONG", "B LONG"}),
         {"key_changed CLI.K1: KEY(A,B),DUP -> KEY(A,C),DUP (components)",
          "key_changed CLI.K2: KEY(A),DUP -> KEY(-A),DUP (order)",
          "key_changed CLI.K3: KEY(A),DUP -> KEY(+A),NOCASE (attributes)",
          "key_changed CLI.K4: KEY(A) -> INDEX(A) (kind)", "key_removed CLI.K5: KEY(A) -> ",
          "key_added CLI.K6:  -> KEY(B)"}},
        {"memos and blobs",
         t({"M MEMO(100)", "B BLOB"}, {"A LONG"}),
         t({"M MEMO(200)", "B BLOB,BINARY"}, {"A LONG"}),
         {"memo_changed CLI.M: MEMO(100) -> MEMO(200) (type)",
          "memo_changed CLI.B: BLOB -> BLOB,BINARY (attributes)"}},
        {"table attributes: EXTERNAL and DLL tables, driver options",
         t({}, {"A LONG"}, "CLI FILE,DRIVER('TOPSPEED'),PRE(CLI),THREAD"),
         t({}, {"A LONG"},
           "CLI FILE,DRIVER('TOPSPEED','/TSSLOW'),PRE(CLI),EXTERNAL(''),DLL(dll_mode)"),
         {"table_attribute_changed CLI.DRIVER: DRIVER('TOPSPEED') -> DRIVER('TOPSPEED','/TSSLOW')",
          "table_attribute_removed CLI.THREAD: THREAD -> ",
          "table_attribute_added CLI.EXTERNAL:  -> EXTERNAL('')",
          "table_attribute_added CLI.DLL:  -> DLL(dll_mode)"}},
        {"a quoted text keeps its case",
         t({}, {"A LONG,NAME('a')"}),
         t({}, {"A LONG,NAME('A')"}),
         {"field_attributes_changed CLI.A: LONG,NAME('a') -> LONG,NAME('A')"}},
        {"comments apart: trailing, of a line of their own, in quotes no comment",
         t({}, {"A LONG !one", "!note", "B STRING('x!y')"}),
         t({}, {"A LONG !two", "B STRING('x!y') ! now"}),
         {"comment_changed CLI.A: one -> two", "comment_changed CLI.B:  -> now",
          "comment_removed : note -> "}},
        {"continuation lines read as one",
         t({}, {"A STRING(10),NAME('a')"}),
         t({}, {"A STRING(10), |", "  NAME('a')"}),
         {}},
        {"repeated attribute names: each takes the first of its name left in the other",
         t({}, {"A LONG"}, "CLI FILE,DRIVER('DOS'),NAME('a'),NAME('b'),PRE(X)"),
         t({}, {"A LONG"}, "CLI FILE,NAME('b'),DRIVER('TOPSPEED'),NAME('a'),OWNER('o'),NAME('c')"),
         {"table_attribute_changed CLI.DRIVER: DRIVER('DOS') -> DRIVER('TOPSPEED')",
          "table_attribute_changed CLI.NAME: NAME('a') -> NAME('b')",
          "table_attribute_changed CLI.NAME: NAME('b') -> NAME('a')",
          "table_attribute_removed CLI.PRE: PRE(X) -> ",
          "table_attribute_added CLI.OWNER:  -> OWNER('o')",
          "table_attribute_added CLI.NAME:  -> NAME('c')"}},
        {"a group declared twice: its members numbered by their path",
         t({}, {"G GROUP", "X LONG", "  LONG", "END", "G GROUP", "X LONG", "  LONG", "END"}),
         t({},
           {"G GROUP", "X LONG", "  LONG", "END", "G GROUP,DIM(2)", "X SHORT", "  BYTE", "END"}),
         {"field_attributes_changed CLI.G#2: GROUP -> GROUP,DIM(2)",
          "field_retyped CLI.G.X#2: LONG -> SHORT", "field_retyped CLI.G.(1)#2: LONG -> BYTE"}},
        {"tables added, dropped, and lines not understood",
         in_region(table("A FILE,", {}, {"X LONG"}) + table("B FILE,", {}, {"X LONG"})),
         in_region(table("B FILE,", {}, {"X LONG", "Y LONG(1"}) + table("C FILE,", {}, {"X LONG"})),
         {"dropped A", "added C", "other_added :  -> Y LONG(1"}},
    };
}

TEST(ChangeModel, Cases) {
    for (const Case& c : cases()) {
        // Adds the case's name to a failure, which otherwise would show only two lists. The check
        // does not stop the loop, so the later cases still run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(changes_of(c.one, c.two), c.expected);
    }
}

// Checks what the rendered strings leave out, the line numbers, along with the change of the
// record line itself. The second text has a blank line after its head, which is no change but
// moves the lines after it.
TEST(ChangeModel, RecordAttributesAndLinesOfBothModules) {
    const ChangeReport r = compare_modules(
        parse_text(region({"T FILE,", "Record RECORD,PRE()", "A LONG", "END", "END"})),
        parse_text(region({"T FILE,", "", "Rec RECORD", "A SHORT", "END", "END"})));
    // The sizes are asserted, not just expected, since the lines below index into these lists and
    // must not run when they are too short.
    ASSERT_EQ(r.tables.size(), 1u);
    ASSERT_EQ(r.tables[0].changes.size(), 2u);
    const Change& rec = r.tables[0].changes[0];
    EXPECT_EQ(rec.kind, ChangeKind::RecordChanged);
    // For the record line both sides hold the label too, while a field's sides hold only its type
    // and attributes.
    EXPECT_EQ(rec.before, "Record RECORD,PRE()");
    EXPECT_EQ(rec.after, "Rec RECORD");
    const Change& a = r.tables[0].changes[1];
    EXPECT_EQ(a.line1, 5u); // MEMBER, region start, T, Record, A
    // The blank line counts: MEMBER, region start, T, blank, Rec, A makes 6, against 5 in the
    // first text.
    EXPECT_EQ(a.line2, 6u);
    EXPECT_EQ(r.compared, 1u);
    // The argument says whether changes of comments count as well; here a field and the record
    // differ, so false is enough.
    EXPECT_TRUE(r.any(false));
}

// The two modules differ only in the comment behind the table's head, so the answer turns on the
// argument alone.
TEST(ChangeModel, CommentOnlyChangesCountOnlyWhenAsked) {
    const ChangeReport r = compare_modules(parse_text(region({"T FILE, !a", "END"})),
                                           parse_text(region({"T FILE, !b", "END"})));
    EXPECT_FALSE(r.any(false));
    EXPECT_TRUE(r.any(true));
}

// Everything a report holds, lines included.
std::string everything(const ChangeReport& r) {
    // Two reports with equal strings agree in the region values, the count of compared tables, the
    // tables dropped and added, and each change with its two line numbers. A field added to the
    // report has to be written here too, or the test of the quick reading will not see a
    // difference in it.
    std::string out = std::to_string(r.region1) + std::to_string(r.region2) + " " +
                      std::to_string(r.compared) + "\n";
    for (const auto* list : {&r.dropped, &r.added})
        for (const TableRef& t : *list)
            out += t.label + "|" + t.text + "|" + std::to_string(t.line) + "\n";
    // Writes a line for each table in the list, even one with no changes, so the two readings must
    // also agree on which tables they list.
    for (const TableChanges& t : r.tables) {
        out +=
            "T " + t.label + " " + std::to_string(t.line1) + " " + std::to_string(t.line2) + "\n";
        for (const auto* list : {&t.changes, &t.comments})
            for (const Change& c : *list)
                out += render(c) + " " + std::to_string(c.line1) + " " + std::to_string(c.line2) +
                       "\n";
    }
    return out;
}

// The quick path (signatures, then the differing tables read again) gives the full reading's
// report.
TEST(ChangeModel, QuickReadingGivesTheFullReport) {
    // Runs each case both ways. The sources are made afresh for each case and serve one
    // comparison.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        MemoryByteSource one(c.one), two(c.two);
        EXPECT_EQ(everything(compare_sources(one, two)),
                  everything(compare_modules(parse_text(c.one), parse_text(c.two))));
    }
    // A pair that makes the second reading harder: the tables stand in opposite order, so each
    // must be found at a different place in the two sources. There is also a continued line in one
    // text only, a declaration between the tables, a group closed by "." in one and by END in the
    // other, and a comment on one side.
    const std::string a = in_region(
        table("A FILE,", {}, {"X LONG", "Y STRING(2),   |", "   NAME('y')"}) +
        "GLO:X LONG !outside\r\n" + table("B FILE,", {"K KEY(X)"}, {"G GROUP", "X LONG", "."}));
    const std::string b =
        in_region(table("B FILE,", {"K KEY(-X)"}, {"G GROUP", "X LONG", "END"}) +
                  "GLO:X SHORT\r\n" + table("A FILE,", {}, {"X LONG", "Y STRING(2),NAME('y') !c"}));
    MemoryByteSource one(a), two(b);
    const std::string full = everything(compare_modules(parse_text(a), parse_text(b)));
    EXPECT_EQ(everything(compare_sources(one, two)), full);
    // Makes sure that the two reports are not equal merely because both are empty: the key's
    // component turned from X to -X must be in them.
    EXPECT_NE(full.find("key_changed B.K"), std::string::npos);
}

// A table of depth GROUPs nested, each with its own attribute, around one field; the GROUP
// lines continued onto a second line as the templates do for long ones.
std::string nested(std::size_t depth, int version) {
    // The two versions differ at each level: group i has PRE(P1+i) in version 1 and PRE(P2+i) in
    // version 2, so G0 goes from P1 to P2.
    std::string text = "!region File Declaration\r\nT FILE,DRIVER('DOS')\r\nRecord RECORD\r\n";
    for (std::size_t i = 0; i < depth; ++i)
        text += "G" + std::to_string(i) + " GROUP,|\r\n   PRE(P" + std::to_string(i + version) +
                ")\r\n";
    text += version == 1 ? "F LONG\r\n" : "F SHORT\r\n";
    // One END for each group, then one for the record and one for the FILE.
    for (std::size_t i = 0; i < depth + 2; ++i)
        text += "END\r\n";
    return text + "!endregion\r\n";
}

// Past the depth limit the groups are lines not understood, so a deep module yields one change
// per line at most, and the report grows with the module, not with its square.
TEST(ChangeModel, DeepNestingStaysLinear) {
    // Ten times the limit, so nine tenths of the groups lie beyond it and are compared as plain
    // lines.
    const std::size_t depth = 10 * kMaxGroupDepth;
    const std::string a = nested(depth, 1), b = nested(depth, 2);
    MemoryByteSource one(a), two(b);
    const ChangeReport r = compare_sources(one, two);
    ASSERT_EQ(r.tables.size(), 1u);
    // Counts changed groups and plain lines apart, and adds up the text of all changes, whatever
    // their kind.
    std::size_t fields = 0, lines = 0, bytes = 0;
    for (const Change& c : r.tables[0].changes) {
        fields += c.kind == ChangeKind::FieldAttributesChanged ? 1 : 0;
        lines += c.kind == ChangeKind::OtherAdded || c.kind == ChangeKind::OtherRemoved ? 1 : 0;
        bytes += c.subject.size() + c.before.size() + c.after.size() + c.detail.size();
    }
    EXPECT_EQ(fields, kMaxGroupDepth); // the groups within the limit, each PRE changed
    // The deeper groups and the field in them, each removed and added; their ENDs are the same.
    EXPECT_EQ(lines, 2 * (depth - kMaxGroupDepth + 1));
    // The bound is a multiple of the input's size, so it holds at another depth only while the
    // report grows no faster than the module.
    EXPECT_LT(bytes, 16 * a.size());
    EXPECT_EQ(everything(r), everything(compare_modules(parse_text(a), parse_text(b))));
}

// A table whose field F lies in the GROUPs labelled as given ("" for one without a label),
// F declared twice in the innermost when twice is set; version 2 retypes the last F.
std::string in_groups(const std::vector<std::string>& labels, bool twice, int version) {
    std::string text = "!region File Declaration\r\nT FILE,DRIVER('DOS')\r\nRecord RECORD\r\n";
    // A line that begins with a blank has no label, which is how an empty entry becomes a group
    // without one.
    for (const std::string& label : labels)
        text += (label.empty() ? " " : label) + " GROUP\r\n";
    // The first F is LONG in both versions, so the only change falls on the second, whose path
    // ends in "#2".
    if (twice)
        text += "F LONG\r\n";
    text += version == 1 ? "F LONG\r\n" : "F SHORT\r\n";
    // The ENDs cover the groups, the record and the FILE.
    for (std::size_t i = 0; i < labels.size() + 2; ++i)
        text += "END\r\n";
    return text + "!endregion\r\n";
}

// Labels run from G1 to G<count>, so the last label shows how many groups there are.
std::vector<std::string> numbered_groups(std::size_t count) {
    std::vector<std::string> labels;
    for (std::size_t i = 1; i <= count; ++i)
        labels.push_back("G" + std::to_string(i));
    return labels;
}

// A path of a real module's depth is written whole; a deeper one keeps its first and last
// labels and says the field's level, so that a change costs a bounded number of bytes.
TEST(ChangeModel, DeepPathsKeepTheirEnds) {
    // Seven groups of which the innermost has no label, so that a placeholder falls in the part of
    // the path that is kept.
    std::vector<std::string> unlabelled = numbered_groups(7);
    unlabelled[6] = "";
    struct PathCase {
        const char* name;
        std::vector<std::string> groups;
        bool twice;
        std::string subject;
    };
    // Up to six levels below the table the path is whole. Beyond that the first two and the last
    // two labels stay, with "..." for the rest, and the level is the number of groups plus one.
    // Six groups thus give T.G1.G2...G6.F at level 7, with G3 to G5 left out.
    const std::vector<PathCase> cases = {
        {"a field of the record", {}, false, "T.F"},
        {"six levels, the most written whole", numbered_groups(5), false, "T.G1.G2.G3.G4.G5.F"},
        {"seven levels", numbered_groups(6), false, "T.G1.G2...G6.F (level 7)"},
        {"at the depth limit", numbered_groups(kMaxGroupDepth - 1), false,
         "T.G1.G2...G" + std::to_string(kMaxGroupDepth - 1) + ".F (level " +
             std::to_string(kMaxGroupDepth) + ")"},
        {"a second declaration of the path", numbered_groups(8), true,
         "T.G1.G2...G8.F#2 (level 9)"},
        {"a group without a label among the last", unlabelled, false, "T.G1.G2...(1).F (level 8)"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> got =
            changes_of(in_groups(c.groups, c.twice, 1), in_groups(c.groups, c.twice, 2));
        // Exactly one change is expected: the groups are the same in both versions, so only the
        // last F may be reported.
        EXPECT_EQ(got, std::vector<std::string>{"field_retyped " + c.subject + ": LONG -> SHORT"});
    }
}

// Every level's PRE changed: twice the levels make about twice the report, not four times.
TEST(ChangeModel, ReportOfDeepNestingGrowsWithTheLevels) {
    // The size of the report is the length of its rendered lines, so subjects, both sides and
    // details all count.
    const auto report_bytes = [](std::size_t depth) {
        std::size_t bytes = 0;
        for (const std::string& line : changes_of(nested(depth, 1), nested(depth, 2)))
            bytes += line.size();
        return bytes;
    };
    const std::size_t half = report_bytes(kMaxGroupDepth / 2), full = report_bytes(kMaxGroupDepth);
    // The margin is five percent either way: if half the levels take 100000 bytes, all of them
    // must take between 190000 and 210000. Growth with the square would come near 400000.
    EXPECT_GT(full, 2 * half - half / 10);
    EXPECT_LT(full, 2 * half + half / 10);
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// In a child: the report on the pair with at most 256 MiB more address space than it has now.
int report_within_256_mib(const std::string& a, const std::string& b) {
    // Meant to run in a process of its own, since the limit set here stays until the process ends.
    // The result is an exit code: 0 for success, 3 when the present size cannot be read, 4 when
    // the limit cannot be set, 5 when the report does not hold exactly one table.
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    // The first number in statm is the total size of the process's address space, in pages.
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1)
        return 3;
    std::fclose(statm);
    // The limit applies to the whole address space, so the present size has to be added. With
    // 10000 pages of 4096 bytes it is 40960000 + 268435456 = 309395456 bytes. Both texts exist
    // already and so do not use up the 256 MiB.
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_AS, &bound) != 0)
        return 4;
    MemoryByteSource one(a), two(b);
    return compare_sources(one, two).tables.size() == 1 ? 0 : 5;
}

// 50,000 levels, a change on each, took several GB when each level copied its path.
TEST(ChangeModel, DeepNestingFitsInLittleMemory) {
    const std::string a = nested(50000, 1), b = nested(50000, 2);
    // EXPECT_EXIT runs the call in a child, which leaves the limit out of the other tests. _Exit
    // hands over the code without running exit handlers or static destructors. A child that ends
    // in any way but with code 0 fails the test.
    EXPECT_EXIT(std::_Exit(report_within_256_mib(a, b)), ::testing::ExitedWithCode(0), "");
}
#endif

} // namespace
} // namespace cotejo::decl
