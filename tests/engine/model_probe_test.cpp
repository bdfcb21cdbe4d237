/*
 * Random module pairs go through the engine in a Bench and through Model, an independent rewrite
 * of the scanning rules, and the results of the two must match. Lines draws the source lines and
 * edits, joined turns them into bytes, and model_lines cuts those bytes back into the fixed-width
 * lines that Model reads. One probe compares the whole run: table list, progress calls, last
 * buffer and last summary. Others check the line reader and RESUMIR by themselves. The generators
 * are seeded by the loop counter, so the seed in a failure message is enough to rebuild that pair.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace cotejo {
namespace {

// A second, separate model of the whole run written straight from the rules, over lines that
// need no line reader (no tab, CR, LF or Ctrl-Z, at most 200 characters).
struct Model {
    struct E {
        std::string nombre; // 20 characters
        long c1 = 0, g1 = 0, k1 = 0, c2 = 0, g2 = 0, k2 = 0;
        std::string dif = " ";
    };
    std::vector<E> list;
    // One record buffer serves both scans and is not cleared between tables, so what a step leaves
    // in it is part of the expected result. The probe compares its final contents with the
    // engine's buffer.
    E buf;
    // Progress log in call order: "1:" or "2:" with the trimmed text of the action line, and "W"
    // twice at the end of a run.
    std::vector<std::string> calls;
    std::string accion1 = std::string(20, ' '), accion2 = std::string(20, ' '),
                nombre = std::string(20, ' ');
    std::vector<std::pair<std::string, std::string>> rows; // 150 characters each
    std::string archivo_resumen;
    // registros is the number of rows the first module gave. puntero is the 1-based row that the
    // next line of the second module goes to.
    long registros = 0, puntero = 0;
    bool whole = false; // the data section stands for the region

    // Also cuts: a text longer than n loses its tail, so labels that agree in their first 20
    // characters become the same label.
    static std::string pad(std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    }
    static std::string clipped(std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
    static std::string up(std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        return s;
    }
    static bool has(const std::string& l, const char* t) { return l.find(t) != std::string::npos; }
    static bool region_start(const std::string& l) { return has(l, "!region File Declaration"); }
    // Counts at the start of the line only, so " !endregion" with a leading blank ends nothing. A
    // line shorter than ten characters simply compares unequal.
    static bool region_end(const std::string& l) { return l.compare(0, 10, "!endregion") == 0; }
    static bool marker(const std::string& l) { return has(l, "!region") || region_end(l); }
    static bool code(const std::string& l) {
        // A word in column 1 is a label, so "CODE" there is no statement, while "  CODE" is one.
        // The lines arrive with tabs already expanded, so looking for blanks is enough.
        const std::size_t at = l.find_first_not_of(' ');
        if (at == 0 || at == std::string::npos || up(l.substr(at, 4)) != "CODE")
            return false;
        // After the word only blanks or a comment may follow. "  CODES" stops here at the S and "
        // CODE X" at the X, while "  CODE!" passes.
        const std::size_t next = l.find_first_not_of(' ', at + 4);
        return next == std::string::npos || l[next] == '!';
    }
    bool span_end(const std::string& l) const { return whole ? code(l) : region_end(l); }
    // Case matters in both parts: "record RECORD" fails the first test and "Record ,PRE()" the
    // second, and the scan then goes on waiting for a record.
    static bool record_start(const std::string& l) {
        return l.compare(0, 6, "Record") == 0 && has(l, "RECORD");
    }
    // Callers check for "FILE," first. Leading blanks stay in the label, so " A" and "A" are
    // different tables, while "a" and "A" are the same one.
    static std::string label(const std::string& l) {
        return pad(up(l.substr(0, l.find("FILE,"))), 20);
    }
    void a1(const std::string& t) {
        accion1 = pad(t, 20);
        calls.push_back("1:" + clipped(accion1));
    }
    void a2(const std::string& t) {
        accion2 = pad(t, 20);
        calls.push_back("2:" + clipped(accion2));
    }

    // One pass over a module as a state machine: S waits for the region, R is between tables, K is
    // after a FILE line, F is inside the record, G is inside a group, D is past the end. The first
    // pass appends entries to list; the second looks each label up there and fills in the second
    // set of counts.
    void scan(const std::vector<std::string>& lines, bool first) {
        enum { S, R, K, F, G, D } st = whole ? R : S;
        long *k = nullptr, *f = nullptr, *g = nullptr;
        // 1-based position of the entry last loaded into buf. The second pass stores back to it,
        // and it only gets to a store after a successful search, so fetched is at least 1 there.
        std::size_t fetched = 0;
        auto counters = [&] {
            k = first ? &buf.k1 : &buf.k2;
            f = first ? &buf.c1 : &buf.c2;
            g = first ? &buf.g1 : &buf.g2;
        };
        counters();
        auto store = [&] {
            if (first) {
                buf.dif = " ";
                list.push_back(buf);
            } else {
                list[fetched - 1] = buf;
            }
        };
        for (const std::string& l : lines) {
            if (st == D)
                break;
            // Region lines are dropped before the state is looked at, so under the data-section
            // rule they are not counted as fields even in the middle of a record.
            if (whole && marker(l))
                continue;
            switch (st) {
            case S:
                if (region_start(l))
                    st = R;
                break;
            case R:
                // The end is looked for only between tables, and before "FILE,". An end line
                // inside a record goes to state F and counts as a field.
                if (span_end(l)) {
                    st = D;
                } else if (has(l, "FILE,")) {
                    const std::string lab = label(l);
                    if (first) {
                        buf.nombre = lab;
                    } else {
                        nombre = lab;
                    }
                    a2(lab);
                    if (!first) {
                        bool found = false;
                        // The search copies each entry it tries into buf, so a failed search
                        // leaves the last entry of the list there. With duplicate labels the first
                        // match wins, and a later table of that name in the second module
                        // overwrites the same entry's counts.
                        for (std::size_t i = 1; i <= list.size(); ++i) {
                            buf = list[i - 1];
                            fetched = i;
                            if (buf.nombre == nombre) {
                                found = true;
                                break;
                            }
                        }
                        // This leaves the switch with the state still R, so the keys and fields of
                        // a table that the first module lacks are passed over until the next
                        // "FILE,".
                        if (!found)
                            break;
                    }
                    *k = 0;
                    st = K;
                }
                break;
            case K:
                if (record_start(l)) {
                    *f = 0;
                    *g = 0;
                    st = F;
                } else if (has(l, "KEY(")) {
                    ++*k;
                }
                break;
            case F:
                // Plain substring tests, with END before GROUP: "  H GROUP  END" closes the
                // record, and so does "VENDEDOR LONG", which holds END. Blank lines and comments
                // fall through to the field count.
                if (has(l, "END")) {
                    store();
                    st = R;
                } else if (has(l, "GROUP")) {
                    // The GROUP line only changes the state; it adds to neither the field count
                    // nor the group count.
                    st = G;
                } else {
                    ++*f;
                }
                break;
            case G:
                // There is no nesting depth: the first END returns to the fields even after an
                // inner GROUP line, which was counted as one line of the group. The outer END then
                // closes the record.
                if (has(l, "END"))
                    st = F;
                else
                    ++*g;
                break;
            case D:
                break;
            }
        }
        // Input that stops inside a table still stores it. Without a record the field and group
        // counts must be zeroed here, because buf may still hold those of an earlier table; inside
        // a record the counts so far stand.
        if (st == K) {
            *f = 0;
            *g = 0;
            store();
        } else if (st == F || st == G) {
            store();
        }
    }

    // Walks a module again and hands write the lines of the tables whose label is archivo_resumen,
    // from the FILE line on. It returns to R after each table, so a second table with the same
    // label is listed as well.
    template <class W> void listing(const std::vector<std::string>& lines, W write) {
        enum { S, R, H, B, G } st = whole ? R : S;
        for (const std::string& l : lines) {
            if (whole && marker(l))
                continue;
            switch (st) {
            case S:
                if (region_start(l))
                    st = R;
                break;
            case R:
                if (span_end(l))
                    return;
                if (!has(l, "FILE,"))
                    break;
                // Set for each table met, listed or not, so after the pass nombre holds the last
                // label seen. The progress call below is made for matching tables only.
                nombre = label(l);
                if (clipped(nombre) != clipped(archivo_resumen))
                    break;
                a2(nombre);
                write(l);
                st = H;
                break;
            case H:
                write(l);
                if (record_start(l))
                    st = B;
                break;
            case B:
                write(l);
                if (has(l, "END"))
                    st = R;
                else if (has(l, "GROUP"))
                    st = G;
                break;
            case G:
                write(l);
                // The first END after a GROUP ends the listing of the table, where scan would go
                // back to the fields. Fields that follow a group are therefore counted but not
                // listed.
                if (has(l, "END"))
                    st = R;
                break;
            }
        }
    }

    // Rows ignore case, trailing blanks and whatever lies past column 150, so two lines that
    // differ only there do not mark a table.
    static std::string listed(const std::string& l) { return pad(up(clipped(l)), 150); }

    // Rows pair the two listings by position, with no attempt to align them: one line inserted
    // near the top of the second shifts all the lines after it against the first.
    void resumir(const std::vector<std::string>& m1, const std::vector<std::string>& m2) {
        rows.clear();
        a1("RESUMEN 1");
        listing(m1, [&](const std::string& l) {
            rows.push_back({listed(l), std::string(150, ' ')});
        });
        // Taken before the second listing, so rows appended later are not counted. With registros
        // 3, five lines from the second module fill rows 1 to 3, append two more and leave puntero
        // at 6.
        registros = static_cast<long>(rows.size());
        a1("RESUMEN 2");
        puntero = 1;
        listing(m2, [&](const std::string& l) {
            if (puntero > registros)
                rows.push_back({std::string(150, ' '), listed(l)});
            else
                rows[static_cast<std::size_t>(puntero - 1)].second = listed(l);
            ++puntero;
        });
        // Assigned directly and not through a1 and a2, because the closing texts are not logged as
        // progress calls.
        accion1 = pad("PROCESO FINALIZADO", 20);
        accion2 = std::string(20, ' ');
    }

    void run(const std::vector<std::string>& m1, const std::vector<std::string>& m2) {
        a1("ANALISIS ARCHIVO 1");
        scan(m1, true);
        a1("ANALISIS ARCHIVO 2");
        scan(m2, false);
        // Drops the tables for which the second module gave no fields, whether it lacks the table
        // or its record is empty. Going backwards keeps an erase from moving entries still to be
        // visited. Each entry is loaded into buf on the way, so with an empty final list buf ends
        // as the first entry of the original list.
        for (std::size_t i = list.size(); i >= 1; --i)
            if (buf = list[i - 1]; list[i - 1].c2 == 0)
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i - 1));
        // Each table's summary replaces the one before, so after the run rows, registros, puntero
        // and archivo_resumen belong to the last table of the list.
        for (E& e : list) {
            archivo_resumen = clipped(e.nombre);
            resumir(m1, m2);
            for (const auto& r : rows)
                if (r.first != r.second) {
                    e.dif = "*";
                    break;
                }
            buf = e;
        }
        calls.push_back("W");
        calls.push_back("W");
    }
};

// Declared here because the probe uses it before its definition, further down in the same unnamed
// namespace.
std::vector<std::string> model_lines(const std::string& b, std::size_t width);

class Lines {
public:
    // whole: also the lines that end a data section, or look as if they might.
    explicit Lines(std::uint32_t seed, bool whole = false) : m_random(seed), m_whole(whole) {}
    // Gives 0 to n - 1; n must be above zero. Every draw advances the one random sequence, so an
    // added or moved call changes everything generated after it for that seed.
    int pick(int n) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(n)); }
    std::string line() {
        static const char* const labels[] = {"A", "a", "B", " A", "", "Clientes", "CLIENTES"};
        // Mostly near misses for the substring tests: wrong case, a keyword inside a word, two
        // keywords on one line. The index in pick(22) must follow the number of entries.
        static const char* const other[] = {"!region File Declaration",
                                            "!endregion",
                                            "!endregion tail",
                                            " !endregion",
                                            "Record RECORD",
                                            "record RECORD",
                                            "Record ,PRE()",
                                            "Record   RECORD,PRE()",
                                            "  K KEY(A:B)",
                                            "  k key(a)",
                                            "  END",
                                            "END",
                                            "G GROUP",
                                            "  H GROUP  END",
                                            "VENDEDOR LONG",
                                            "",
                                            "! comment",
                                            "  Campo LONG",
                                            "  campo   long   ",
                                            "X FILE, END",
                                            "  KEY( FILE,",
                                            "RECORD GROUP"};
        static const char* const data_section[] = {
            "  CODE",   "  code ! main", "\tCODE",       "CODE",         "  XCODE", "  CODIGO",
            "  ! CODE", "  CODE X",      "!region Used", "!endregion  ", "  Code!"};
        // m_whole is tested first, so without it nothing is drawn here and the sequence for the
        // region rule does not depend on these lines.
        if (m_whole && pick(8) == 0)
            return data_section[pick(11)];
        if (pick(4) == 0)
            return std::string(labels[pick(7)]) + (pick(2) ? "  FILE,PRE(A)" : "FILE,");
        std::string l = other[pick(22)];
        // Puts the tail before, across or past column 150. After "END", 140 blanks put it at
        // columns 144 to 148, where a row shows it; 169 blanks start it at column 173, where the
        // row has been cut.
        if (pick(15) == 0)
            l += std::string(static_cast<std::size_t>(140 + pick(30)), ' ') + "tail" +
                 std::to_string(pick(3));
        return l;
    }
    std::vector<std::string> module(int n) {
        std::vector<std::string> out;
        if (pick(6))
            out.push_back("!region File Declaration");
        for (int i = 0; i < n; ++i)
            out.push_back(line());
        return out;
    }
    // Makes zero to three edits. Zero leaves the two modules equal, which helps to give tables
    // without a mark. The test for an empty vector also keeps pick from being called with 0.
    std::vector<std::string> mutate(std::vector<std::string> lines) {
        for (int i = pick(4); i > 0 && !lines.empty(); --i) {
            const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(lines.size())));
            switch (pick(3)) {
            case 0:
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 1:
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line());
                break;
            default:
                lines[at] = line();
            }
        }
        return lines;
    }

private:
    std::mt19937 m_random;
    bool m_whole;
};

std::string joined(const std::vector<std::string>& lines, Lines* raw = nullptr) {
    std::string out;
    for (std::string l : lines) {
        if (raw != nullptr && raw->pick(3) == 0) {
            // Blanks to the next stop become a tab now and then.
            for (std::size_t at = l.find("  "); at != std::string::npos;
                 at = l.find("  ", at + 1)) {
                // The next multiple of 8 after at: from 9 the stop is 16. Only if the blanks run
                // on up to it are the seven at 9 to 15 replaced by one tab.
                const std::size_t stop = (at / 8 + 1) * 8;
                if (stop <= l.size() && l.find_first_not_of(' ', at) >= stop && raw->pick(2) == 0)
                    l.replace(at, stop - at, "\t");
            }
        }
        // With raw, about one line in forty each gets a lone LF, a Ctrl-Z or a lone CR. LF and CR
        // alone end no line, so the next line's text runs on in the same one.
        const int end = raw == nullptr ? 9 : raw->pick(40);
        out += l + (end == 0 ? "\n" : end == 1 ? "\x1a" : end == 2 ? "\r" : "\r\n");
    }
    return out;
}

// Totals over all seeds: entries in the final lists, entries marked "*", and runs whose list was
// not empty. They show that the comparisons had something to compare.
struct Reached {
    int tables = 0, marked = 0, runs_with = 0;
};

// The checks are assertions: the function returns at the first that fails.
void probe_whole_run(std::uint32_t seeds, RegionRule rule, Reached& reached) {
    int& tables = reached.tables;
    int& marked = reached.marked;
    int& runs_with = reached.runs_with;
    const bool whole = rule == RegionRule::DataSection;
    for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
        Lines gen(seed, whole);
        const auto one = gen.module(5 + gen.pick(40));
        // Two thirds of the pairs are edited copies, so that most labels meet again in the second
        // module; the rest are unrelated modules.
        const auto two = gen.pick(3) ? gen.mutate(one) : gen.module(5 + gen.pick(40));
        const bool raw = seed % 2 == 0;
        const std::string bytes1 = joined(one, raw ? &gen : nullptr);
        const std::string bytes2 = joined(two, raw ? &gen : nullptr);
        Model model;
        model.whole = whole;
        model.run(model_lines(bytes1, 200), model_lines(bytes2, 200));
        testing::Bench bench(bytes1, bytes2);
        bench.analysis.set_region_rule(rule);
        bench.analysis.run_comparison();
        const Analysis& a = bench.analysis;
        std::vector<testing::Counts> expected;
        for (const auto& e : model.list)
            expected.push_back(
                {Model::clipped(e.nombre), e.c1, e.g1, e.k1, e.c2, e.g2, e.k2, e.dif});
        ASSERT_EQ(testing::counts_of(a.TABLAS1), expected) << "seed " << seed;
        ASSERT_EQ(bench.sink.calls, model.calls) << "seed " << seed;
        ASSERT_EQ(std::string(a.ACCION1.view()), model.accion1) << "seed " << seed;
        ASSERT_EQ(std::string(a.ACCION2.view()), model.accion2) << "seed " << seed;
        ASSERT_EQ(std::string(a.NOMBRE.view()), model.nombre) << "seed " << seed;
        // What the last step left in the record buffer is compared too, which catches a load or
        // store that the list alone would not show.
        const TableEntry& b = a.TABLAS1.buffer();
        ASSERT_EQ(testing::Counts({b.NOMBRE.str(), b.CAMPOS1, b.GRUPOS1, b.KEYS1, b.CAMPOS2,
                                   b.GRUPOS2, b.KEYS2, std::string(b.DIFERENTES.view())}),
                  testing::Counts({Model::clipped(model.buf.nombre), model.buf.c1, model.buf.g1,
                                   model.buf.k1, model.buf.c2, model.buf.g2, model.buf.k2,
                                   model.buf.dif}))
            << "seed " << seed;
        tables += static_cast<int>(model.list.size());
        runs_with += model.list.empty() ? 0 : 1;
        for (const auto& e : model.list)
            marked += e.dif == "*";
        // With an empty list Model never ran resumir, so its rows and counters are still at their
        // starting values and are not compared.
        if (!model.list.empty()) {
            ASSERT_EQ(bench.resumen.rows().size(), model.rows.size()) << "seed " << seed;
            for (std::size_t r = 0; r < model.rows.size(); ++r) {
                ASSERT_EQ(std::string(bench.resumen.rows()[r].TABLA1.view()), model.rows[r].first)
                    << seed;
                ASSERT_EQ(std::string(bench.resumen.rows()[r].TABLA2.view()), model.rows[r].second)
                    << seed;
            }
            ASSERT_EQ(a.REGISTROS, model.registros) << seed;
            ASSERT_EQ(a.PUNTERO, model.puntero) << seed;
            ASSERT_EQ(bench.archivo_resumen.str(), model.archivo_resumen) << seed;
        }
    }
}

TEST(ModelProbe, WholeRunAgreesWithASeparateModel) {
    Reached reached;
    probe_whole_run(10000, RegionRule::Marked, reached);
    // The generator must reach both outcomes often.
    EXPECT_GT(reached.runs_with, 2000);
    EXPECT_GT(reached.marked, 1000);
    EXPECT_GT(reached.tables - reached.marked, 500);
}

TEST(ModelProbe, WholeRunOverDataSectionsAgreesWithASeparateModel) {
    Reached reached;
    probe_whole_run(4000, RegionRule::DataSection, reached);
    // These limits are those of the test above scaled to the number of seeds: 4000 of 10000 turns
    // 2000, 1000 and 500 into 800, 400 and 200.
    EXPECT_GT(reached.runs_with, 800);
    EXPECT_GT(reached.marked, 400);
    EXPECT_GT(reached.tables - reached.marked, 200);
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

// The line-reader rules, byte by byte.
std::vector<std::string> model_lines(const std::string& b, std::size_t width) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    const std::size_t n = b.size();
    const auto crlf = [&](std::size_t at) {
        return at + 1 < n && b[at] == '\r' && b[at + 1] == '\n';
    };
    // A Ctrl-Z at the start of a line ends the input; one further along ends only its line. A
    // final CR LF adds no empty line: "a" with CR LF is one line.
    while (i < n && b[i] != '\x1a') {
        std::string line;
        std::size_t taken = 0;
        for (;;) {
            // A full line swallows the rest of its text up to and including the next CR LF or
            // Ctrl-Z, so long text is cut and not carried over. A line of exactly width characters
            // takes its own CR LF here and leaves no blank line behind.
            if (line.size() >= width || taken >= width) {
                while (i < n) {
                    if (crlf(i)) {
                        i += 2;
                        break;
                    }
                    if (b[i++] == '\x1a')
                        break;
                }
                break;
            }
            if (i >= n)
                break;
            if (crlf(i)) {
                i += 2;
                break;
            }
            const char c = b[i++];
            ++taken;
            if (c == '\x1a')
                break;
            // A tab fills to the next multiple of 8, at most to width: from column count 3 to 8,
            // and at width 255 from 250 to 255 and not 256.
            if (c == '\t')
                line.resize(std::min(line.size() + 8 - line.size() % 8, width), ' ');
            else
                line += c;
        }
        line.resize(width, ' ');
        lines.push_back(line);
    }
    return lines;
}

TEST(ModelProbe, LineReaderAgreesWithTheRulesByteByByte) {
    std::mt19937 random(5);
    const char alphabet[] = {'a', ' ', '\t', '\r', '\n', '\x1a', 'F'};
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        const int size = static_cast<int>(random() % 700);
        // Drawn once a round to set its share of special bytes. A remainder of 0 gives none; 19
        // lowers the limit below to 53, so about 47 in 100 bytes come from the last five of the
        // alphabet.
        const std::uint32_t weights = random();
        for (int k = 0; k < size; ++k) {
            const std::uint32_t r = random() % 100;
            // Mostly letters, with the special bytes at a rate that varies per round.
            const std::uint32_t special = weights % 20;
            bytes += r < 100 - 5 * special / 2 ? (r % 2 ? 'a' : ' ') : alphabet[2 + random() % 5];
        }
        // 200 is a multiple of 8 and 255 is not, so only the second width makes a tab run into the
        // edge.
        for (std::size_t width : {std::size_t(200), std::size_t(255)}) {
            MemoryByteSource source(bytes);
            LineReader reader(source, width);
            reader.start();
            std::vector<std::string> got;
            // Filled with a character the input does not contain, so a position that the first
            // read left unwritten would show up in the comparison.
            std::string line(width, '?');
            while (!reader.at_end()) {
                reader.read_next(line.data());
                got.push_back(line);
            }
            ASSERT_EQ(got, model_lines(bytes, width)) << "round " << round;
        }
    }
}

} // namespace
} // namespace cotejo

namespace cotejo {
namespace {

TEST(ModelProbe, ResumirAloneAgreesWithASeparateModel) {
    // Here the table is chosen without regard to what the modules hold. The generator has no label
    // "Z", so that name checks the summary without rows, where registros is 0 and puntero stays 1.
    const char* const names[] = {"A", "B", "", "CLIENTES", " A", "Z"};
    for (std::uint32_t seed = 1; seed <= 7500; ++seed) {
        // The last third reads data sections.
        const bool whole = seed > 5000;
        Lines gen(seed, whole);
        const auto one = gen.module(5 + gen.pick(40));
        const auto two = gen.pick(3) ? gen.mutate(one) : gen.module(5 + gen.pick(40));
        const std::string bytes1 = joined(one, seed % 2 ? &gen : nullptr);
        const std::string bytes2 = joined(two, seed % 2 ? &gen : nullptr);
        Model model;
        model.whole = whole;
        model.archivo_resumen = names[seed % 6];
        model.resumir(model_lines(bytes1, 200), model_lines(bytes2, 200));
        testing::Bench bench(bytes1, bytes2);
        bench.analysis.set_region_rule(whole ? RegionRule::DataSection : RegionRule::Marked);
        bench.archivo_resumen = names[seed % 6];
        bench.analysis.RESUMIR();
        ASSERT_EQ(bench.resumen.rows().size(), model.rows.size()) << "seed " << seed;
        for (std::size_t r = 0; r < model.rows.size(); ++r) {
            ASSERT_EQ(std::string(bench.resumen.rows()[r].TABLA1.view()), model.rows[r].first)
                << seed;
            ASSERT_EQ(std::string(bench.resumen.rows()[r].TABLA2.view()), model.rows[r].second)
                << seed;
        }
        // No run precedes RESUMIR here, so the log holds just the two stage texts and the labels
        // of the listed tables.
        ASSERT_EQ(bench.sink.calls, model.calls) << "seed " << seed;
        ASSERT_EQ(std::string(bench.analysis.NOMBRE.view()), model.nombre) << "seed " << seed;
        ASSERT_EQ(bench.analysis.REGISTROS, model.registros) << seed;
        ASSERT_EQ(bench.analysis.PUNTERO, model.puntero) << seed;
    }
}

} // namespace
} // namespace cotejo
