/*
 * Parses short declaration texts and checks the module that results: its tables, the keys and
 * memos of each, the fields with their depth and path, the comments, and the lines kept as plain
 * text because they were not understood. Most tests hand a list of lines to a helper that puts
 * them into a region and then look at two views of a declaration, the text as written and the
 * canonical statement used for comparing. The last two tests check the hash behind table
 * signatures and the cutting of very long lines.
 */
#include "engine/declarations/declarations.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace cotejo::decl {
namespace {

using testing::module;
using testing::region;

// One line per field: "PATH depth TYPE attributes...", groups marked with "+".
std::vector<std::string> field_lines(const Table& t) {
    // The fields form one flat list in the order of declaration, a group before its members, so
    // the depth is what shows the nesting. A group line reads "PEDIDOS.FECHAS 0+ GROUP PRE(FEC)".
    // Types and attributes come in canonical form, so expectations need not follow the case of the
    // source.
    std::vector<std::string> out;
    for (const Field& f : t.fields) {
        const Statement st = f.decl.statement();
        std::string line =
            t.path(f) + " " + std::to_string(t.depth(f)) + (f.group ? "+ " : " ") + st.type;
        for (const Attribute& a : st.attributes)
            line += " " + a.canonical;
        out.push_back(line);
    }
    return out;
}

// Follows each way of closing a group. The "." after Hasta closes Horas, so Baja is back at depth
// 1; the next line with "." closes Fechas, and the two after Notas close the record and the FILE.
// The ".." at the end closes both the record and the FILE of Otra.
TEST(DeclarationParser, NestedGroupsOverDimAndDotTerminators) {
    const Module m = parse_text(region({
        "Pedidos     FILE,DRIVER('TOPSPEED'),PRE(PED),CREATE,THREAD",
        "PED:PorNro    KEY(PED:Numero),NOCASE,OPT,PRIMARY",
        "Record        RECORD,PRE()",
        "Numero          LONG",
        "Fechas          GROUP,PRE(FEC)",
        "Alta              LONG",
        "Horas             GROUP,DIM(2)",
        "Desde               LONG",
        "Hasta               LONG.", // a statement's own "." closes its group
        "Baja              LONG",
        "                .",
        "FechasTexto     STRING(16),OVER(Fechas)",
        "Notas           STRING(20),DIM(5),NAME('notas')",
        "              .",
        "            .",
        "Otra        FILE,DRIVER('DOS')",
        "Record        RECORD",
        "A               BYTE",
        "            ..", // two ends on one line
    }));
    ASSERT_TRUE(m.has_region);
    ASSERT_EQ(m.tables.size(), 2u);
    EXPECT_EQ(field_lines(m.tables[0]), (std::vector<std::string>{
                                            "PEDIDOS.NUMERO 0 LONG",
                                            "PEDIDOS.FECHAS 0+ GROUP PRE(FEC)",
                                            "PEDIDOS.FECHAS.ALTA 1 LONG",
                                            "PEDIDOS.FECHAS.HORAS 1+ GROUP DIM(2)",
                                            "PEDIDOS.FECHAS.HORAS.DESDE 2 LONG",
                                            "PEDIDOS.FECHAS.HORAS.HASTA 2 LONG",
                                            "PEDIDOS.FECHAS.BAJA 1 LONG",
                                            "PEDIDOS.FECHASTEXTO 0 STRING(16) OVER(FECHAS)",
                                            "PEDIDOS.NOTAS 0 STRING(20) DIM(5) NAME('notas')",
                                        }));
    // The key counts as a member of the table and not as a field, which is why it is missing from
    // the list above.
    EXPECT_EQ(m.tables[0].members.size(), 1u);
    EXPECT_EQ(field_lines(m.tables[1]), (std::vector<std::string>{"OTRA.A 0 BYTE"}));
    // An end too many or too few would leave lines behind here or put fields at another depth.
    EXPECT_TRUE(m.others.empty());
    EXPECT_TRUE(m.tables[0].others.empty());
}

// A "|" joins the next line to the statement and a "!" starts a comment, but neither the "!" in a
// quoted text nor a quote inside a comment has that effect.
TEST(DeclarationParser, ContinuationLinesAndQuotedBangs) {
    const Module m = parse_text(region({
        "Clientes  FILE,DRIVER('ODBC'),OWNER('srv!db'),NAME('dbo.Clientes'), | !on two lines",
        "            PRE(CLI),THREAD   ! the head's comment",
        "CLI:K       KEY(CLI:Codigo, |",
        "               CLI:Sucursal),NOCASE",
        "Record      RECORD",
        "Codigo        LONG,NAME('cod!igo')  ! real comment, 'quoted' words",
        "Sucursal      SHORT",
        "            END",
        "          END",
    }));
    ASSERT_EQ(m.tables.size(), 1u);
    const Table& t = m.tables[0];
    const Statement head = t.head.statement();
    // A continued statement has the line number of its first line: MEMBER, region start, Clientes.
    EXPECT_EQ(t.head.line, 3u);
    ASSERT_NE(head.attribute("OWNER"), nullptr);
    EXPECT_EQ(head.attribute("OWNER")->canonical, "OWNER('srv!db')");
    ASSERT_NE(head.attribute("PRE"), nullptr);
    // The comments of both lines of the head are joined with one blank.
    EXPECT_EQ(t.head.comment(), "on two lines the head's comment");
    ASSERT_EQ(t.members.size(), 1u);
    // The canonical type is in upper case and gives each component its sign, so a component
    // without one reads the same as one with "+". The text below keeps the case and the missing
    // signs, and only the line break and its blanks become one blank.
    EXPECT_EQ(t.members[0].statement().type, "KEY(+CLI:CODIGO,+CLI:SUCURSAL)");
    EXPECT_EQ(t.members[0].text(), "KEY(CLI:Codigo, CLI:Sucursal),NOCASE");
    ASSERT_EQ(t.fields.size(), 2u);
    EXPECT_EQ(t.fields[0].decl.statement().attributes.at(0).canonical, "NAME('cod!igo')");
    EXPECT_EQ(t.fields[0].decl.comment(), "real comment, 'quoted' words");
}

TEST(DeclarationParser, KeysIndexesMemosBlobsAndDescendingComponents) {
    const Module m = parse_text(region({
        "Mov  FILE,DRIVER('TOPSPEED'),PRE(MOV),EXTERNAL(''),DLL(dll_mode)",
        "MOV:PorFecha  KEY(-MOV:Fecha,+MOV:Hora,MOV:Nro),DUP,NOCASE,NAME('fecha')",
        "MOV:PorTexto  INDEX(MOV:Texto)",
        "MOV:Nota      MEMO(2000),BINARY",
        "MOV:Foto      BLOB",
        "Record  RECORD",
        "Fecha     LONG",
        "        END",
        "      END",
    }));
    ASSERT_EQ(m.tables.size(), 1u);
    const Table& t = m.tables[0];
    const Statement head = t.head.statement();
    ASSERT_NE(head.attribute("EXTERNAL"), nullptr);
    // An argument outside quotes goes to upper case, unlike the quoted owner and names in the test
    // before.
    EXPECT_EQ(head.attribute("DLL")->canonical, "DLL(DLL_MODE)");
    // Keys, indexes, memos and blobs share one list in the order of declaration, so the indexes
    // below are those of the lines above.
    ASSERT_EQ(t.members.size(), 4u);
    // Splits the key's type into its components. The sign goes into the descending flag and is not
    // part of the component's key; "+" and no sign both mean ascending.
    const auto c = key_components(t.members[0].statement());
    ASSERT_EQ(c.size(), 3u);
    EXPECT_TRUE(c[0].descending);
    EXPECT_EQ(c[0].key, "MOV:FECHA");
    EXPECT_FALSE(c[1].descending);
    EXPECT_FALSE(c[2].descending);
    // The keyword is the bare word, while the type includes the brackets, as in MEMO(2000).
    EXPECT_EQ(t.members[1].statement().keyword, "INDEX");
    EXPECT_EQ(t.members[2].statement().type, "MEMO(2000)");
    EXPECT_EQ(t.members[3].statement().keyword, "BLOB");
}

// A line that cannot be read is kept with the table it stands in, or with the module when it is
// outside any table, so that it can still be compared as text.
TEST(DeclarationParser, WhatItDoesNotUnderstandIsKeptAsText) {
    const Module m = parse_text(region({
        "GLO:Suelta   LONG", // a declaration outside any FILE
        "T   FILE,DRIVER('TOPSPEED')",
        "    OMIT('***')", // no label, not a member: kept
        "Record  RECORD",
        "A         STRING(10", // unbalanced
        "9bad      LONG",      // no label begins with a digit
        "        END",
        "    END",
        "!a comment line of the region",
    }));
    ASSERT_EQ(m.tables.size(), 1u);
    EXPECT_EQ(m.others.size(), 1u);
    // Runs of blanks in the source shrink to one, so spacing makes no difference to lines kept as
    // text either.
    EXPECT_EQ(m.others[0].text(), "GLO:Suelta LONG");
    // The third is the line with the label 9bad. Neither it nor the unbalanced one becomes a
    // field, so the record stays empty.
    ASSERT_EQ(m.tables[0].others.size(), 3u);
    EXPECT_EQ(m.tables[0].others[0].text(), "OMIT('***')");
    EXPECT_EQ(m.tables[0].others[1].text(), "A STRING(10");
    EXPECT_TRUE(m.tables[0].fields.empty());
    ASSERT_EQ(m.comments.size(), 1u);
    // A comment on a line of its own is stored without its "!".
    EXPECT_EQ(m.comments[0].text(), "a comment line of the region");
}

TEST(DeclarationParser, RegionBoundsLineEndsAndMissingEnds) {
    // Has no END at all, so the record and the table are still open when the region ends.
    const std::string body = "T FILE,DRIVER('DOS')\r\nRecord RECORD\r\nA LONG\r\n";
    // Only the first region; a table open at its end closes there.
    const Module m =
        parse_text("X FILE,\r\n!region File Declaration\r\n" + body + "!endregion\r\nY FILE,\r\n");
    // X stands before the region and Y after it, so only T is found.
    ASSERT_EQ(m.tables.size(), 1u);
    EXPECT_EQ(m.tables[0].fields.size(), 1u);

    std::string lf = "!region File Declaration\n" + body + "!endregion\n";
    // Removes the CR of each pair and leaves the LF; the loop ends when no pair is left.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.erase(at, 1);
    EXPECT_TRUE(parse_text(lf).tables.empty()); // LF alone ends no line by default
    // The option lets LF alone end a line, and the same text then gives its table.
    EXPECT_EQ(parse_text(lf, {true}).tables.size(), 1u);

    // A FILE where the previous table is still open starts a new table.
    const Module two = parse_text(region({"A FILE,", "Record RECORD", "X LONG", "B FILE,", "END"}));
    // A is open when B begins, and the single END belongs to B; both tables are kept.
    ASSERT_EQ(two.tables.size(), 2u);
    EXPECT_EQ(two.tables[1].key, "B");

    EXPECT_FALSE(parse_text(module({"T FILE,"})).has_region);
}

// Labels that differ only in case are the same label. The first keeps its plain key and the second
// gets "#2", for tables and fields alike, so keys and paths stay distinct although nothing is
// dropped.
TEST(DeclarationParser, LabelsKeyedWithoutCaseAndRepeatsNumbered) {
    const Module m = parse_text(region({"Tab FILE,", "Record RECORD", "Campo LONG", "CAMPO SHORT",
                                        "END", "END", "TAB FILE,", "END"}));
    ASSERT_EQ(m.tables.size(), 2u);
    EXPECT_EQ(m.tables[0].key, "TAB");
    EXPECT_EQ(m.tables[1].key, "TAB#2");
    EXPECT_EQ(m.tables[0].path(m.tables[0].fields[0]), "TAB.CAMPO");
    EXPECT_EQ(m.tables[0].path(m.tables[0].fields[1]), "TAB.CAMPO#2");
}

// The groups up to the depth limit nest; the first one past it, whatever it holds, up to its
// end, is lines not understood, and the fields after it belong to the deepest group again.
TEST(DeclarationParser, GroupsPastTheDepthLimitAreLinesNotUnderstood) {
    struct Case {
        std::vector<std::string> deep; // the lines at the limit
        std::vector<std::string> others;
    };
    // The skipped part ends where its own groups are closed, whichever way that is written: by END
    // for each, by a "." at the end of the GROUP line or of a field, or by ".." for two at once.
    // The closing lines are kept as text too, but "!note" is a comment and so is not in the list.
    const std::vector<Case> cases = {
        {{"Deep GROUP", "Inner LONG", "Sub GROUP", "END", "END"},
         {"Deep GROUP", "Inner LONG", "Sub GROUP", "END", "END"}},
        {{"Deep GROUP,PRE(D).", "!note"}, {"Deep GROUP,PRE(D)."}},
        {{"Deep GROUP", "Inner LONG."}, {"Deep GROUP", "Inner LONG."}},
        {{"Deep GROUP", "Sub GROUP", ".."}, {"Deep GROUP", "Sub GROUP", ".."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deep.front());
        std::string text = "!region File Declaration\r\nT FILE,\r\nRecord RECORD\r\n";
        // Fills the limit exactly, so that the next GROUP is the first one too deep.
        for (std::size_t i = 0; i < kMaxGroupDepth; ++i)
            text += "G" + std::to_string(i) + " GROUP\r\n";
        for (const std::string& line : c.deep)
            text += line + "\r\n";
        text += "Back LONG\r\n";
        // Closes the groups within the limit, the record and the FILE. If an end of the skipped
        // part were counted wrongly, Back or the table U would land in the wrong place.
        for (std::size_t i = 0; i < kMaxGroupDepth + 2; ++i)
            text += "END\r\n";
        text += "U FILE,\r\nRecord RECORD\r\nA LONG\r\nEND\r\nEND\r\n!endregion\r\n";
        const Module m = parse_text(text);
        ASSERT_EQ(m.tables.size(), 2u);
        const Table& t = m.tables[0];
        std::vector<std::string> others;
        for (const Note& n : t.others)
            others.push_back(std::string(n.text()));
        EXPECT_EQ(others, c.others);
        // The groups within the limit and Back; nothing from the skipped lines may appear among
        // the fields.
        ASSERT_EQ(t.fields.size(), kMaxGroupDepth + 1);
        EXPECT_EQ(t.depth(t.fields.back()), kMaxGroupDepth);
        // The level is the depth plus one. The numbers are written out for a limit of 1000, so a
        // change of kMaxGroupDepth means changing this string as well.
        EXPECT_EQ(t.path(t.fields.back()), "T.G0.G1...G999.BACK (level 1001)");
        EXPECT_TRUE(m.others.empty());
        EXPECT_EQ(field_lines(m.tables[1]), std::vector<std::string>{"U.A 0 LONG"});
    }
}

// A table's signature: the same bytes however they come, any other bytes another value, be it
// one byte more, a zero byte, or a difference past the 7-byte pieces.
TEST(DeclarationParser, SignaturesTellEveryDifference) {
    // Adds the parts one after another to a single hash, so a text can be tried with different
    // cuts.
    const auto hash = [](std::initializer_list<std::string> parts) {
        StreamHash h;
        for (const std::string& part : parts)
            h.add(part);
        return h.value();
    };
    const std::string long_text(100000, 'n');
    // Cuts of 10 + 3 and 3 + 0 + 10 bytes must agree: where a part ends leaves no trace, and an
    // empty part adds nothing.
    EXPECT_EQ(hash({"abcdefghij", "klm"}), hash({"abc", "", "defghijklm"}));
    EXPECT_EQ(hash({long_text, "z"}), hash({long_text.substr(0, 7), long_text.substr(7) + "z"}));
    // The length 8 is given so that the zero byte stays in the string; a plain literal would stop
    // before it.
    const std::vector<std::pair<std::string, std::string>> different = {
        {"", std::string(1, '\0')},         {"abcdefg", std::string("abcdefg\0", 8)},
        {"abcdefgh", "abcdefgi"},           {"T FILE\x01\n", "T FILE\n\x01"},
        {long_text + "a", long_text + "b"}, {long_text, long_text + "n"},
    };
    // Prints sizes on failure, since some of the texts have 100000 bytes.
    for (const auto& [a, b] : different)
        EXPECT_FALSE(hash({a}) == hash({b})) << a.size() << " " << b.size();
}

// Such a line is cut, and so read as a line not understood; the lines after it read as ever.
TEST(DeclarationParser, ALineLongerThanTheReadBufferIsOneLine) {
    // The name alone has 614400 bytes, and 18 before it and 2 after it make a line of 614420.
    const std::string name(600 * 1024, 'n');
    const std::string line = "A STRING(1),NAME('" + name + "')";
    const Module m = parse_text(
        region({"T FILE", "Record RECORD", line, "B LONG", "END", "END", "U FILE", "END"}));
    // Finding B and the table U shows that the rest of the long line was passed over and not read
    // as further lines.
    ASSERT_EQ(m.tables.size(), 2u);
    const Table& t = m.tables[0];
    ASSERT_EQ(t.fields.size(), 1u);
    EXPECT_EQ(t.fields[0].decl.label(), "B");
    ASSERT_EQ(t.others.size(), 1u);
    const std::string_view text = t.others[0].text();
    // The first 18 characters are what stands before the name, up to and including the opening
    // quote.
    EXPECT_EQ(text.substr(0, 18), line.substr(0, 18));
    const std::string mark =
        "... [line cut after 4096 of " + std::to_string(line.size()) + " bytes]";
    // The kept text ends in a mark that gives the full length of the line, here "4096 of 614420
    // bytes".
    EXPECT_EQ(text.substr(text.size() - mark.size()), mark);
    EXPECT_EQ(t.others[0].line, 5u);
}

} // namespace
} // namespace cotejo::decl
