/*
 * Turns the result of a comparison, or the summary of one table, into TSV, JSON or aligned
 * terminal text on a stream the caller gives. write_comparison and write_summary choose the writer
 * by format, and Markdown takes the text branch here. The text writers pass module text through
 * shown(), which answers UTF-8 together with its width in characters, and pad by that width. The
 * TSV writers keep the module's bytes and only escape them, while the JSON builders decode them
 * first. Building a JSON document is apart from write_json, which alone settles how it is printed.
 */
#include "cli/output.h"

#include "engine/cp1252.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace cotejo::cli {

namespace {

constexpr const char* kTabla = "Tabla";
constexpr const char* kCampos = "Campos";
constexpr const char* kGrupos = "Grupos";
constexpr const char* kIndices = "Indices";
constexpr const char* kEnArchivo1 = "En Archivo 1";
constexpr const char* kEnArchivo2 = "En Archivo 2";
constexpr const char* kDiferentes = "diferentes";
constexpr const char* kExtracto1 = "Extracto Archivo 1";
constexpr const char* kExtracto2 = "Extracto Archivo 2";
constexpr const char* kCuentas = "cuentas";
// Counted in characters, not bytes, and used only where label lists are broken into lines.
constexpr std::size_t kTextWidth = 80; // of the lines that list labels

// The width comes apart from the text because the text is UTF-8: an accented letter is two bytes
// but one column, so text.size() would pad too little. Text wider than the column is returned
// whole, and the comparison keeps the unsigned subtraction from wrapping round.
std::string pad_right(const std::string& text, std::size_t width, std::size_t to) {
    return text + std::string(to > width ? to - width : 0, ' ');
}

// Three right-aligned columns with one blank between.
std::string three_columns(const std::string& a, const std::string& b, const std::string& c,
                          std::size_t width) {
    // A number wider than its column is not cut, it pushes the rest to the right, so the caller
    // must pass the width of the widest one.
    return pad_left(a, width) + ' ' + pad_left(b, width) + ' ' + pad_left(c, width);
}

// Measures bytes, so it suits ASCII headings and marks only. An odd blank goes to the right: "En
// Archivo 1" has 12 characters, and in 23 columns it gets 5 blanks before it and 6 after.
std::string centred(const std::string& text, std::size_t to) {
    if (text.size() >= to)
        return text;
    const std::size_t left = (to - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(to - text.size() - left, ' ');
}

// To be called before painted(): a coloured line ends in an escape sequence, and no blank would be
// found at its end.
std::string trim_end(std::string line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// Writes no TAB before or after the six numbers, so the caller sets the separators on both sides.
void write_tsv_counts(std::ostream& out, const Counts& c) {
    out << c.campos1 << '\t' << c.grupos1 << '\t' << c.indices1 << '\t' << c.campos2 << '\t'
        << c.grupos2 << '\t' << c.indices2;
}

// Today's table list stays byte for byte; what is new follows it on lines that begin with "#",
// which a reader of the list skips (grep -v '^#' gives the list alone).
void write_comparison_tsv(std::ostream& out, const ComparisonResult& result, const Report& report) {
    // The eight names match the fields of a row: label, six counts and the mark. A row without a
    // mark still ends in a TAB and an empty field, so the number of fields stays the same.
    out << "tabla\tcampos1\tgrupos1\tindices1\tcampos2\tgrupos2\tindices2\tdiferentes\n";
    for (const auto& r : result.rows) {
        out << tsv_escape(r.tabla) << '\t';
        write_tsv_counts(out, r.counts());
        out << '\t' << (r.diferentes ? "*" : "") << '\n';
    }
    // A second pass over the same rows, since a "#" line written in the first would stand in the
    // middle of the list. The counts can differ with or without the "*" of the row.
    for (const auto& r : result.rows)
        if (r.counts_differ)
            out << "#counts_differ\t" << tsv_escape(r.tabla) << '\n';
    for (const auto& label : result.only_in_module1)
        out << "#only_in_module1\t" << tsv_escape(label) << '\n';
    for (const auto& label : result.only_in_module2)
        out << "#only_in_module2\t" << tsv_escape(label) << '\n';
    for (const auto& t : result.unlisted) {
        out << "#unlisted\t" << tsv_escape(t.tabla) << '\t';
        write_tsv_counts(out, t.counts);
        out << '\t' << (t.diferentes ? "*" : "") << '\n';
    }
    // One line for each set, with a field for each of its labels, so the number of fields varies
    // from line to line.
    for (const auto& labels : result.taken_for_one) {
        out << "#taken_for_one";
        for (const auto& label : labels)
            out << '\t' << tsv_escape(label);
        out << '\n';
    }
    if (report.git)
        out << "#path\t" << tsv_escape(report.git->path) << '\n';
}

// Module text as JSON wants it: UTF-8 decoded from Windows-1252.
std::string utf8(std::string_view bytes) {
    return cp1252_to_utf8(bytes);
}

// Takes the object by value and gives it back, so a row can be moved through it. An ordered_json
// keeps the order of insertion, which puts the counts after the keys already set and before those
// the caller adds next.
nlohmann::ordered_json json_counts(nlohmann::ordered_json object, const Counts& c) {
    object["campos1"] = c.campos1;
    object["grupos1"] = c.grupos1;
    object["indices1"] = c.indices1;
    object["campos2"] = c.campos2;
    object["grupos2"] = c.grupos2;
    object["indices2"] = c.indices2;
    return object;
}

// Works in two passes, because the width of a column is known only after every row has been
// measured: the first converts the labels and finds the widths, the second prints.
void write_comparison_text(std::ostream& out, const ComparisonResult& result,
                           const Report& report) {
    if (report.git)
        out << "Archivo: " << shown(report.git->path).text << '\n' << '\n';
    // The widths start at a minimum and only grow. "Indices" is the longest of the three count
    // headings, so with its 7 characters as the least width the other two fit as well.
    std::size_t label_width = 20;
    std::size_t count_width = std::string(kIndices).size();
    // Runs parallel to result.rows: labels[i] is the label of row i, kept so that the second pass
    // need not convert it again.
    std::vector<Shown> labels;
    for (const auto& r : result.rows) {
        labels.push_back(shown(r.tabla));
        label_width = std::max(label_width, labels.back().width);
        for (const auto v : {r.campos1, r.grupos1, r.indices1, r.campos2, r.grupos2, r.indices2})
            count_width = std::max(count_width, std::to_string(v).size());
    }
    const std::size_t group_width = 3 * count_width + 2; // three counts, one blank between
    const std::string gap = "   ";

    std::string line = std::string(label_width, ' ') + gap + centred(kEnArchivo1, group_width) +
                       gap + centred(kEnArchivo2, group_width);
    out << trim_end(line) << '\n';

    // The 5 is the number of characters in "Tabla" and has to follow that text if it changes.
    line = pad_right(kTabla, 5, label_width) + gap;
    for (int module = 0; module < 2; ++module)
        line += three_columns(kCampos, kGrupos, kIndices, count_width) + gap;
    out << line << kDiferentes << gap << kCuentas << '\n';

    // Each mark is as wide as its heading: "diferentes" has 10 characters, so the "*" gets 4
    // blanks before it and 5 after; "cuentas" has 7, which gives 3 and 3.
    const std::string diff_mark = centred("*", std::string(kDiferentes).size());
    const std::string counts_mark = centred("*", std::string(kCuentas).size());
    std::size_t different = 0;
    std::size_t counts_differ = 0;
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const auto& r = result.rows[i];
        const bool counts = r.counts_differ;
        different += r.diferentes ? 1 : 0;
        counts_differ += counts ? 1 : 0;
        line = pad_right(labels[i].text, labels[i].width, label_width) + gap;
        const std::int64_t values[2][3] = {{r.campos1, r.grupos1, r.indices1},
                                           {r.campos2, r.grupos2, r.indices2}};
        for (const auto& module : values) {
            line += three_columns(std::to_string(module[0]), std::to_string(module[1]),
                                  std::to_string(module[2]), count_width) +
                    gap;
        }
        // Without a mark the column is filled with as many blanks, otherwise the mark for the
        // counts would slide under the wrong heading.
        line += (r.diferentes ? diff_mark : std::string(diff_mark.size(), ' ')) + gap;
        if (counts)
            line += counts_mark;
        // The declaration goes before the counts: a row with both marks is painted with kMarked,
        // one with only the counts mark with kOther, and one with neither stays plain.
        const char* colour = r.diferentes ? kMarked : counts ? kOther : nullptr;
        out << painted(trim_end(line), colour, report.color) << '\n';
    }

    // A legend line only for a column that shows a mark.
    out << '\n';
    if (different > 0)
        out << "* en \"" << kDiferentes
            << "\": la declaracion de la tabla no es igual en ambos archivos\n";
    if (counts_differ > 0)
        out << "* en \"" << kCuentas
            << "\": las cuentas de campos, grupos o indices no son iguales\n";
    // A long list goes on in lines of 80 columns at most, under its first label.
    const auto label_list = [&](const std::string& title, const std::vector<std::string>& list) {
        // An empty list prints nothing, not even its title.
        if (list.empty())
            return;
        // The width is kept beside the line because the line holds UTF-8 bytes, whose number says
        // nothing of the columns used.
        std::string line = title;
        std::size_t width = title.size();
        bool labelled = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Shown label = shown(list[i]);
            // The comma belongs to the label before it and counts in its width, so a new line
            // never begins with a comma.
            const std::string item = label.text + (i + 1 < list.size() ? "," : "");
            const std::size_t item_width = label.width + (i + 1 < list.size() ? 1 : 0);
            // The first label stays beside the title however long it is, and no label is split.
            // With the title of 21 characters and labels of 9, each item takes 11 columns with its
            // blank and comma: five reach 76, and the sixth would reach 87 and goes to a new line.
            if (labelled && width + 1 + item_width > kTextWidth) {
                // Each line is painted by itself, so the colour is switched off before every line
                // break.
                out << painted(line, kMarked, report.color) << '\n';
                // Blanks in place of the title; with the blank put before each item, the next
                // label begins right under the first.
                line = std::string(title.size(), ' ');
                width = title.size();
            }
            line += ' ' + item;
            width += 1 + item_width;
            labelled = true;
        }
        out << painted(line, kMarked, report.color) << '\n';
    };
    for (const auto& labels : result.taken_for_one) {
        std::string text = "La ventana toma estas tablas por una:";
        for (std::size_t i = 0; i < labels.size(); ++i)
            text += (i == 0 ? " " : ", ") + shown(labels[i]).text;
        out << text << '\n';
    }
    label_list("Solo en el archivo 1:", result.only_in_module1);
    label_list("Solo en el archivo 2:", result.only_in_module2);
    for (const auto& t : result.unlisted) {
        const Counts& c = t.counts;
        // The counts in brackets are fields, groups and indices of module 1, a slash, and the same
        // three of module 2, for instance "(5 1 2 / 0 0 0)".
        std::string text =
            std::string(t.taken_for_earlier
                            ? "En ambos, la ventana la toma por una anterior (no se lista): "
                            : "En ambos, sin campos contados en el archivo 2 (no se lista): ") +
            shown(t.tabla).text + " (" + std::to_string(c.campos1) + " " +
            std::to_string(c.grupos1) + " " + std::to_string(c.indices1) + " / " +
            std::to_string(c.campos2) + " " + std::to_string(c.grupos2) + " " +
            std::to_string(c.indices2) + ")";
        // These tables have no columns for marks, so a word at the end says what differs. When
        // both differ only the declaration is named.
        const bool differs = t.diferentes || c.differ();
        if (differs)
            text += t.diferentes ? " diferente" : " cuentas distintas";
        out << painted(text, differs ? kMarked : nullptr, report.color) << '\n';
    }
    // The first three numbers cover the listed rows only; unlisted tables enter none of them. A
    // row can count both as different and as having different counts, so those two do not add up
    // to a total.
    out << "Tablas comparadas: " << result.rows.size() << "   diferentes: " << different
        << "   cuentas distintas: " << counts_differ
        << "   solo en 1: " << result.only_in_module1.size()
        << "   solo en 2: " << result.only_in_module2.size() << '\n';
}

// Both marks are a "*" or an empty field, so each row has five fields. Escaping the two texts
// keeps a TAB inside a source line from adding a sixth.
void write_summary_tsv(std::ostream& out, const SummaryResult& result) {
    out << "fila\tresaltada\tdif\ttabla1\ttabla2\n";
    for (const auto& r : result.rows) {
        out << r.fila << '\t' << (r.resaltada ? "*" : "") << '\t' << (r.dif ? "*" : "") << '\t'
            << tsv_escape(r.tabla1) << '\t' << tsv_escape(r.tabla2) << '\n';
    }
}

// Measures first and prints afterwards, as the comparison does. The right-hand text is the last
// column, so its width is not needed.
void write_summary_text(std::ostream& out, const SummaryResult& result, const Report& report) {
    const std::string kFila = "Fila";
    const std::string kResaltada = "Resaltada";
    const std::string kDif = "Dif";

    // The headings set the least widths, so a summary with short lines or no rows still has its
    // headings over their columns.
    std::size_t fila_width = kFila.size();
    std::size_t left_width = std::string(kExtracto1).size();
    std::vector<Shown> left;
    std::vector<Shown> right;
    for (const auto& r : result.rows) {
        fila_width = std::max(fila_width, std::to_string(r.fila).size());
        left.push_back(shown(r.tabla1));
        right.push_back(shown(r.tabla2));
        left_width = std::max(left_width, left.back().width);
    }
    const std::string gap = "  ";
    // The marks are as wide as the headings above them: 4 blanks on each side in "Resaltada", 1 on
    // each side in "Dif".
    const std::string res_mark = centred("*", kResaltada.size());
    const std::string dif_mark = centred("*", kDif.size());

    const Shown label = shown(result.label);
    out << kTabla << ": " << label.text << '\n' << '\n';
    out << pad_left(kFila, fila_width) << gap << kResaltada << gap << kDif << gap
        << pad_right(kExtracto1, std::string(kExtracto1).size(), left_width) << gap << kExtracto2
        << '\n';
    std::size_t highlighted = 0;
    std::size_t marked = 0;
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const auto& r = result.rows[i];
        highlighted += r.resaltada ? 1 : 0;
        marked += r.dif ? 1 : 0;
        std::string line = pad_left(std::to_string(r.fila), fila_width) + gap +
                           (r.resaltada ? res_mark : std::string(kResaltada.size(), ' ')) + gap +
                           (r.dif ? dif_mark : std::string(kDif.size(), ' ')) + gap +
                           pad_right(left[i].text, left[i].width, left_width) + gap + right[i].text;
        // A row with both marks takes the colour of "Dif"; kOther is left for rows that are only
        // highlighted.
        const char* colour = r.dif ? kMarked : r.resaltada ? kOther : nullptr;
        // Trimming also takes blanks that end the right-hand source line itself; the TSV output
        // keeps them.
        out << painted(trim_end(line), colour, report.color) << '\n';
    }
    out << '\n';
    if (highlighted > 0)
        out << "* en \"" << kResaltada
            << "\": las dos lineas no son iguales (la ventana las resalta en amarillo)\n";
    if (marked > 0)
        out << "* en \"" << kDif
            << "\": no son iguales sin sus comentarios (la marca del reporte)\n";
    out << "Filas: " << result.rows.size() << "   resaltadas: " << highlighted
        << "   con marca Dif: " << marked << '\n';
}

} // namespace

// A null colour means a plain line. The reset goes inside the returned string, so the newline the
// caller writes comes after it.
std::string painted(const std::string& line, const char* colour, bool color) {
    if (!color || colour == nullptr)
        return line;
    return colour + line + kPlain;
}

// One input byte gives one character, as Windows-1252 is a single-byte code, or the four of a \xNN
// escape. Besides the ASCII controls it escapes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, to which
// Windows-1252 gives no character.
Shown shown(std::string_view bytes) {
    Shown s;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xE1 would be negative and pass for one below 0x20.
        const auto b = static_cast<unsigned char>(c);
        const bool control =
            b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        if (control) {
            // Room for a backslash, an x, two digits and the closing zero. A TAB becomes \x09,
            // which takes 4 columns.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            s.text += hex;
            s.width += 4;
        } else {
            append_cp1252_char(s.text, b);
            s.width += 1;
        }
    }
    return s;
}

// Counts bytes as columns, so it is right for numbers and ASCII headings but not for text with
// accents.
std::string pad_left(const std::string& text, std::size_t to) {
    return std::string(to > text.size() ? to - text.size() : 0, ' ') + text;
}

// The backslash is escaped as well, so that the text can be restored: a TAB becomes \t, while a
// backslash followed by a t in the module becomes \\t. All other bytes pass as they are, in the
// module's own encoding.
std::string tsv_escape(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The bytes are decoded before dump(), which throws on text that is not UTF-8. The result includes
// the quotes.
std::string json_string(std::string_view bytes) {
    return nlohmann::json(utf8(bytes)).dump();
}

namespace {
// Steps from one sequence to the next; a length of 0 means that none begins at that byte. An empty
// text is valid.
bool valid_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// A path as JSON text: as it reads, and, when it is not UTF-8 (a name from a Latin-1 folder,
// say), its bytes beside it under KEY_bytes, each as the character of the same number
// (U+0000 to U+00FF), so that a tool gets the very name back.
void json_path(nlohmann::ordered_json& doc, const std::string& key, const std::string& path) {
    doc[key] = path; // the output's replacement marks stand for what is not UTF-8
    if (valid_utf8(path))
        return;
    std::string latin1;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            latin1 += c;
        } else {
            // The two-byte UTF-8 form of the byte's own number: 0xF1 gives 0xC3 and 0xB1, which is
            // U+00F1.
            latin1 += static_cast<char>(0xC0 | (b >> 6));
            latin1 += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    // Present only when the path is not UTF-8; without this key, the plain one already holds the
    // exact name.
    doc[key + "_bytes"] = latin1;
}
} // namespace

// Keys come out in the order they are set here, and a builder adds its own after them. "git_path"
// is left out when there is no git call.
nlohmann::ordered_json json_head(const char* kind, const Report& report) {
    nlohmann::ordered_json doc;
    doc["format_version"] = kJsonFormatVersion;
    doc["kind"] = kind;
    doc["program"] = "cotejotabs-cli";
    doc["version"] = COTEJO_VERSION;
    json_path(doc, "module1", report.module1);
    json_path(doc, "module2", report.module2);
    if (report.git)
        json_path(doc, "git_path", report.git->path);
    return doc;
}

// The exit status is copied from the report, so the caller must have settled it before building
// the document.
nlohmann::ordered_json comparison_json(const ComparisonResult& result, const Report& report) {
    nlohmann::ordered_json doc = json_head("comparison", report);
    nlohmann::ordered_json tables = nlohmann::ordered_json::array();
    std::size_t marked = 0;
    std::size_t counts_differ = 0;
    for (const auto& r : result.rows) {
        nlohmann::ordered_json row;
        row["tabla"] = utf8(r.tabla);
        row["label"] = utf8(r.tabla); // the key every output shares
        row = json_counts(std::move(row), r.counts());
        row["diferentes"] = r.diferentes;
        row["counts_differ"] = r.counts_differ;
        tables.push_back(std::move(row));
        marked += r.diferentes ? 1 : 0;
        counts_differ += r.counts_differ ? 1 : 0;
    }
    doc["tables"] = std::move(tables);
    const auto labels = [](const std::vector<std::string>& list) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const auto& label : list)
            array.push_back(utf8(label));
        return array;
    };
    doc["only_in_module1"] = labels(result.only_in_module1);
    doc["only_in_module2"] = labels(result.only_in_module2);
    nlohmann::ordered_json unlisted = nlohmann::ordered_json::array();
    // An unlisted table carries no flag for its counts as a row does, so it is worked out from
    // them here.
    for (const auto& t : result.unlisted) {
        nlohmann::ordered_json row;
        row["tabla"] = utf8(t.tabla);
        row["label"] = utf8(t.tabla);
        row = json_counts(std::move(row), t.counts);
        row["diferentes"] = t.diferentes;
        row["counts_differ"] = t.counts.differ();
        unlisted.push_back(std::move(row));
    }
    doc["unlisted"] = std::move(unlisted);
    nlohmann::ordered_json taken = nlohmann::ordered_json::array();
    for (const auto& set : result.taken_for_one)
        taken.push_back(labels(set));
    doc["taken_for_one"] = std::move(taken);
    // Each element is a pair that begins with a string, which makes nlohmann build an object and
    // not an array of arrays.
    doc["totals"] = {{"tables", result.rows.size()},
                     {"diferentes", marked},
                     {"counts_differ", counts_differ},
                     {"only_in_module1", result.only_in_module1.size()},
                     {"only_in_module2", result.only_in_module2.size()},
                     {"unlisted", result.unlisted.size()}};
    doc["exit_status"] = report.exit_status;
    return doc;
}

// Both flags are written as true or false in each row, and the totals count the rows where they
// are true.
nlohmann::ordered_json summary_json(const SummaryResult& result, const Report& report) {
    nlohmann::ordered_json doc = json_head("summary", report);
    doc["tabla"] = utf8(result.label);
    doc["label"] = utf8(result.label);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    std::size_t highlighted = 0;
    std::size_t marked = 0;
    for (const auto& r : result.rows) {
        rows.push_back({{"fila", r.fila},
                        {"resaltada", r.resaltada},
                        {"dif", r.dif},
                        {"tabla1", utf8(r.tabla1)},
                        {"tabla2", utf8(r.tabla2)}});
        highlighted += r.resaltada ? 1 : 0;
        marked += r.dif ? 1 : 0;
    }
    doc["rows"] = std::move(rows);
    doc["totals"] = {{"rows", result.rows.size()}, {"resaltada", highlighted}, {"dif", marked}};
    doc["exit_status"] = report.exit_status;
    return doc;
}

void write_json(std::ostream& out, const nlohmann::ordered_json& document) {
    // Paths that are not UTF-8 get U+FFFD; module text is always valid once decoded.
    out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

// Nothing was compared, so each format gets a single notice in place of a result. In TSV it begins
// with "#", which readers of the table list skip.
void write_unmerged(std::ostream& out, Format format, const GitDiff& git) {
    switch (format) {
    case Format::Tsv:
        out << "#unmerged\t" << tsv_escape(git.path) << '\n';
        break;
    case Format::Json: {
        // Set key by key and not through json_head, which would add "module1" and "module2", and
        // there are none here.
        nlohmann::ordered_json doc;
        doc["format_version"] = kJsonFormatVersion;
        doc["kind"] = "unmerged";
        doc["program"] = "cotejotabs-cli";
        doc["version"] = COTEJO_VERSION;
        json_path(doc, "git_path", git.path);
        doc["exit_status"] = 0;
        write_json(out, doc);
        break;
    }
    case Format::Text:
    case Format::Markdown:
        out << "Archivo: " << terminal_text(git.path) << ": sin fusionar, no se compara\n";
        break;
    }
}

void write_comparison(std::ostream& out, Format format, const ComparisonResult& result,
                      const Report& report) {
    // There is no default branch, so a compiler that checks switches over an enum can point out a
    // format added without a writer.
    switch (format) {
    case Format::Tsv:
        write_comparison_tsv(out, result, report);
        break;
    case Format::Json:
        write_json(out, comparison_json(result, report));
        break;
    case Format::Text:
    case Format::Markdown:
        write_comparison_text(out, result, report);
        break;
    }
}

// The TSV form gets no report: it holds neither paths nor colours nor an exit status.
void write_summary(std::ostream& out, Format format, const SummaryResult& result,
                   const Report& report) {
    switch (format) {
    case Format::Tsv:
        write_summary_tsv(out, result);
        break;
    case Format::Json:
        write_json(out, summary_json(result, report));
        break;
    case Format::Text:
    case Format::Markdown:
        write_summary_text(out, result, report);
        break;
    }
}

} // namespace cotejo::cli
