/*
 * Writes random module texts in pairs for tests that compare two modules. module1 lays out a
 * region of tables, module2 goes through those lines deleting, inserting and altering some,
 * with_data_section_lines can scatter further lines over either, and bytes joins the result into
 * file contents. All of them draw from one random engine, so the same seed gives the same texts
 * only if the methods are called in the same order with the same arguments.
 */
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace cotejo::testing {

// Seeded random declaration regions with the blind spots the scanner has, and a second
// module made from the first by mutations.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : m_random(seed) {}

    std::vector<std::string> module1() {
        std::vector<std::string> lines = {"  MEMBER('app.clw')", "!region File Declaration"};
        // One module in five has a second start line that also holds "FILE,". Since the region is
        // already open there, the line can be taken for the head of a table.
        if (chance(5))
            lines.push_back("!region File Declaration T0 FILE,");
        const int tables = pick(1, 7);
        for (int t = 0; t < tables; ++t)
            add_table(lines);
        // One in eight lacks the end line, so the region runs on into whatever follows.
        if (!chance(8))
            lines.push_back(chance(6) ? "!endregion trailing words" : "!endregion");
        if (chance(4))
            add_table(lines); // after the region: only seen by a path that overran the end
        if (chance(6))
            add_table(lines);
        return lines;
    }

    std::vector<std::string> module2(const std::vector<std::string>& one) {
        std::vector<std::string> lines;
        // Sets how heavily this copy is edited. A roll from 0 to rate edits a line on 0, 1 or 2,
        // so with rate 3 three lines in four are touched, and with rate 30 three in 31.
        const int rate = pick(3, 30);
        for (const std::string& line : one) {
            const int roll = pick(0, rate);
            if (roll == 0)
                continue; // deleted
            // The new field goes in front of the line, which is kept, so the lines after it move
            // down by one.
            if (roll == 1) {
                lines.push_back(field());
                lines.push_back(line);
            } else if (roll == 2) {
                lines.push_back(mutate(line));
            } else {
                lines.push_back(line);
            }
        }
        // One copy in four gains a whole table. The position may be the very end or the middle of
        // another table, which then gets foreign lines in its record.
        if (chance(4)) {
            std::vector<std::string> extra;
            add_table(extra);
            const std::size_t at =
                static_cast<std::size_t>(pick(0, static_cast<int>(lines.size())));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(),
                         extra.end());
        }
        return lines;
    }

    // For the data-section rule: lines that end a data section, or look as if they might, and
    // region lines, which it passes over, put in at random places.
    std::vector<std::string> with_data_section_lines(std::vector<std::string> lines) {
        static const char* const extra[] = {"  CODE",
                                            "\tcode ! main",
                                            "  Code!",
                                            "CODE",
                                            "  XCODE",
                                            "  CODIGO",
                                            "  ! CODE",
                                            "  CODE X",
                                            "!endregion",
                                            "!region x",
                                            "!region File Declaration"};
        for (int n = pick(0, 3); n > 0; --n) {
            // The upper bound is the size itself, so a line can also be added after the last one,
            // and an empty vector is allowed.
            const auto at = static_cast<std::ptrdiff_t>(pick(0, static_cast<int>(lines.size())));
            lines.insert(lines.begin() + at, extra[pick(0, 10)]);
        }
        return lines;
    }

    std::string bytes(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines) {
            out += line;
            // Two line ends in 61 are not CR LF: a lone LF, after which the next line's text runs
            // on, or a Ctrl-Z.
            const int end = pick(0, 60);
            out += end == 0 ? "\n" : end == 1 ? "\x1a" : "\r\n";
        }
        if (chance(3) && !out.empty())
            out.resize(out.size() - 2); // the last line without its CR LF
        if (chance(10))
            out += "\x1a"
                   "ignored\r\n";
        return out;
    }

private:
    // Both ends are included and high must not be below low: pick(0, 3) gives one of four values.
    // Tables indexed with it need their last index as high.
    int pick(int low, int high) {
        return low + static_cast<int>(m_random() % static_cast<std::uint32_t>(high - low + 1));
    }
    bool chance(int one_in) { return pick(1, one_in) == 1; }

    std::string label() {
        // Chosen to collide or just miss: case differences that upper-casing removes, a leading
        // blank that stays, an empty label, and two long names that are both ArticulosDelAlmacenC
        // once cut to 20 characters.
        static const char* const labels[] = {"Clientes",
                                             "CLIENTES",
                                             "Facturas",
                                             "Lineas",
                                             "Vendedores",
                                             " Clientes",
                                             "ArticulosDelAlmacenCentral",
                                             "ArticulosDelAlmacenCentralB",
                                             "",
                                             "Stock"};
        return labels[pick(0, 9)];
    }

    std::string indent() {
        // With zero blanks the next word starts in column 1 or touches the text before it, as in
        // ClientesFILE,DRIVER.
        return chance(3) ? "\t" : std::string(static_cast<std::size_t>(pick(0, 9)), ' ');
    }

    std::string field() {
        // Thirteen values: the seven special lines come up once each in thirteen, the plain field
        // six times. Several hold words that a substring test takes for structure, such as the END
        // in "! ENDS here" or a FILE line inside a record.
        switch (pick(0, 12)) {
        case 0:
            return "";
        case 1:
            return "! comment about the fields";
        case 2:
            return indent() + "Vendedor" + "\tLONG ! ENDS here";
        case 3:
            // The padding can bring the line to 215 characters (9 of indent, 16 of text, 190 of
            // n), past a reading width of 200.
            return indent() + "Nota STRING(" + std::to_string(pick(1, 255)) + ")" +
                   std::string(static_cast<std::size_t>(pick(0, 190)), 'n');
        case 4:
            return indent() + "Codigo\t\tLONG";
        case 5:
            return "Extra FILE,DRIVER('TOPSPEED') ! inside a record";
        case 6:
            return "!endregion";
        default:
            return indent() + "Campo" + std::to_string(pick(1, 30)) + indent() + "STRING(20)";
        }
    }

    void add_table(std::vector<std::string>& lines) {
        // One head in five carries "KEY(" itself. It stands on the FILE line and not after it, so
        // it must not add to the key count.
        lines.push_back(label() + indent() + "FILE,DRIVER('TOPSPEED'),PRE(X)" +
                        (chance(5) ? ",KEY(" : ""));
        // "Idx INDEX(X:A)" holds no "KEY(" and is not counted as a key, while the comment "!
        // KEY(old)" does hold it and is.
        for (int k = pick(0, 4); k > 0; --k)
            lines.push_back(indent() + (chance(5)   ? "Idx INDEX(X:A)"
                                        : chance(6) ? "! KEY(old)"
                                                    : "K KEY(X:A),DUP"));
        // The two rare forms are not recognised as the start of a record, so the lines after them
        // are read as if the keys were still going on.
        lines.push_back(chance(10)   ? "record RECORD,PRE()"
                        : chance(12) ? "Record  ,PRE()"
                                     : "Record" + indent() + "RECORD,PRE()");
        for (int f = pick(0, 6); f > 0; --f) {
            // An inner "H GROUP" comes without an END of its own, so the group still closes at the
            // single END below.
            if (chance(4)) {
                lines.push_back(indent() + "G" + std::to_string(f) + " GROUP");
                for (int g = pick(0, 3); g > 0; --g)
                    lines.push_back(chance(5) ? indent() + "H GROUP" : field());
                lines.push_back(indent() + "END");
            } else {
                lines.push_back(field());
            }
        }
        // The END of the record and the END of the table are left out independently. Without the
        // first, the next END in the text closes the record, perhaps one that belongs to the table
        // or to a later one.
        if (!chance(12))
            lines.push_back(indent() + "END");
        if (!chance(6))
            lines.push_back("END");
    }

    std::string mutate(const std::string& line) {
        std::string out = line;
        // Added trailing blanks and an expanded first tab change the bytes but not the padded
        // line; text put 180 blanks further on lies past the 150 columns of a summary row. The
        // other edits can change labels, keywords or the visible text.
        switch (pick(0, 6)) {
        case 0:
            for (char& c : out)
                c = (c >= 'a' && c <= 'z')   ? static_cast<char>(c - 32)
                    : (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32)
                                             : c;
            return out;
        case 1:
            return out + "   ";
        case 2:
            return " " + out;
        case 3: {
            const std::size_t tab = out.find('\t');
            // Fills up to the next tab stop: a tab at index 3 becomes five blanks, ending at
            // column 8. Only the first tab is replaced, where index and column are still the same.
            if (tab != std::string::npos)
                out.replace(tab, 1, std::string(8 - tab % 8, ' '));
            return out;
        }
        case 4:
            return out + "X";
        case 5:
            return out + std::string(180, ' ') + "beyond";
        default:
            return field();
        }
    }

    std::mt19937 m_random;
};

} // namespace cotejo::testing
