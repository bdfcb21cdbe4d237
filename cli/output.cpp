#include "cli/output.h"

#include "engine/cp1252.h"

#include <algorithm>
#include <cstdio>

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

// Text for a terminal: Windows-1252 as UTF-8, with control bytes made visible so that no
// module can move the cursor or break the alignment. Width is in characters.
struct Shown {
    std::string text;
    std::size_t width = 0;
};

Shown shown(std::string_view bytes)
{
    Shown s;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const bool control = b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F ||
                             b == 0x90 || b == 0x9D;
        if (control) {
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

std::string pad_right(const std::string& text, std::size_t width, std::size_t to)
{
    return text + std::string(to > width ? to - width : 0, ' ');
}

std::string pad_left(const std::string& text, std::size_t to)
{
    return std::string(to > text.size() ? to - text.size() : 0, ' ') + text;
}

// Three right-aligned columns with one blank between.
std::string three_columns(const std::string& a, const std::string& b, const std::string& c, std::size_t width)
{
    return pad_left(a, width) + ' ' + pad_left(b, width) + ' ' + pad_left(c, width);
}

std::string centred(const std::string& text, std::size_t to)
{
    if (text.size() >= to)
        return text;
    const std::size_t left = (to - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(to - text.size() - left, ' ');
}

std::string trim_end(std::string line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

void write_comparison_tsv(std::ostream& out, const ComparisonResult& result)
{
    out << "tabla\tcampos1\tgrupos1\tindices1\tcampos2\tgrupos2\tindices2\tdiferentes\n";
    for (const auto& r : result.rows) {
        out << tsv_escape(r.tabla) << '\t' << r.campos1 << '\t' << r.grupos1 << '\t' << r.indices1
            << '\t' << r.campos2 << '\t' << r.grupos2 << '\t' << r.indices2 << '\t'
            << (r.diferentes ? "*" : "") << '\n';
    }
}

const char* json_mark(bool on)
{
    return on ? "\"*\"" : "\"\"";
}

// A JSON array with one object per row, each on a line of its own.
template <class Rows, class WriteObject>
void write_json_array(std::ostream& out, const Rows& rows, WriteObject write_object)
{
    out << '[';
    const char* sep = "\n";
    for (const auto& r : rows) {
        out << sep << "  {";
        write_object(r);
        out << '}';
        sep = ",\n";
    }
    out << (rows.empty() ? "]\n" : "\n]\n");
}

void write_comparison_json(std::ostream& out, const ComparisonResult& result)
{
    write_json_array(out, result.rows, [&](const auto& r) {
        out << "\"tabla\": " << json_string(r.tabla) << ", \"campos1\": " << r.campos1
            << ", \"grupos1\": " << r.grupos1 << ", \"indices1\": " << r.indices1
            << ", \"campos2\": " << r.campos2 << ", \"grupos2\": " << r.grupos2
            << ", \"indices2\": " << r.indices2
            << ", \"diferentes\": " << json_mark(r.diferentes);
    });
}

void write_comparison_text(std::ostream& out, const ComparisonResult& result)
{
    std::size_t label_width = 20;
    std::size_t count_width = std::string(kIndices).size();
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

    line = pad_right(kTabla, 5, label_width) + gap;
    for (int module = 0; module < 2; ++module)
        line += three_columns(kCampos, kGrupos, kIndices, count_width) + gap;
    out << line << kDiferentes << '\n';

    const std::string diff_mark = centred("*", std::string(kDiferentes).size());
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const auto& r = result.rows[i];
        line = pad_right(labels[i].text, labels[i].width, label_width) + gap;
        const std::int64_t counts[2][3] = {{r.campos1, r.grupos1, r.indices1},
                                           {r.campos2, r.grupos2, r.indices2}};
        for (const auto& module : counts) {
            line += three_columns(std::to_string(module[0]), std::to_string(module[1]),
                                  std::to_string(module[2]), count_width) +
                    gap;
        }
        if (r.diferentes)
            line += diff_mark;
        out << trim_end(line) << '\n';
    }

    std::size_t different = 0;
    for (const auto& r : result.rows)
        different += r.diferentes ? 1 : 0;
    out << '\n'
        << "* en \"" << kDiferentes
        << "\": la declaracion de la tabla no es igual en ambos archivos\n"
        << "Tablas comparadas: " << result.rows.size() << "   diferentes: " << different << '\n';
}

void write_summary_tsv(std::ostream& out, const SummaryResult& result)
{
    out << "fila\tresaltada\tdif\ttabla1\ttabla2\n";
    for (const auto& r : result.rows) {
        out << r.fila << '\t' << (r.resaltada ? "*" : "") << '\t' << (r.dif ? "*" : "") << '\t'
            << tsv_escape(r.tabla1) << '\t' << tsv_escape(r.tabla2) << '\n';
    }
}

void write_summary_json(std::ostream& out, const SummaryResult& result)
{
    write_json_array(out, result.rows, [&](const auto& r) {
        out << "\"fila\": " << r.fila << ", \"resaltada\": " << json_mark(r.resaltada)
            << ", \"dif\": " << json_mark(r.dif) << ", \"tabla1\": " << json_string(r.tabla1)
            << ", \"tabla2\": " << json_string(r.tabla2);
    });
}

void write_summary_text(std::ostream& out, const SummaryResult& result)
{
    const std::string kFila = "Fila";
    const std::string kResaltada = "Resaltada";
    const std::string kDif = "Dif";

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
        out << trim_end(line) << '\n';
    }
    out << '\n'
        << "* en \"" << kResaltada
        << "\": las dos lineas no son iguales (la ventana las resalta en amarillo)\n"
        << "* en \"" << kDif << "\": no son iguales sin sus comentarios (la marca del reporte)\n"
        << "Filas: " << result.rows.size() << "   resaltadas: " << highlighted
        << "   con marca Dif: " << marked << '\n';
}

} // namespace

std::string tsv_escape(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string json_string(std::string_view bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (b < 0x20) {
                char hex[7];
                std::snprintf(hex, sizeof hex, "\\u%04x", b);
                out += hex;
            } else {
                append_cp1252_char(out, b);
            }
        }
    }
    out += '"';
    return out;
}

void write_comparison(std::ostream& out, Format format, const ComparisonResult& result)
{
    switch (format) {
    case Format::Tsv: write_comparison_tsv(out, result); break;
    case Format::Json: write_comparison_json(out, result); break;
    case Format::Text:
    case Format::Markdown: write_comparison_text(out, result); break;
    }
}

void write_summary(std::ostream& out, Format format, const SummaryResult& result)
{
    switch (format) {
    case Format::Tsv: write_summary_tsv(out, result); break;
    case Format::Json: write_summary_json(out, result); break;
    case Format::Text:
    case Format::Markdown: write_summary_text(out, result); break;
    }
}

} // namespace cotejo::cli
