/*
 * Lines up the listed lines of two modules side by side and writes the result as text,
 * tab-separated values or json. align_summary and align_listing each gather two columns of string
 * views and hand them to align_texts, which runs the line diff and turns each aligned pair into a
 * numbered row with its kind. The rows' texts live in the arena the AlignedResult owns, so the
 * source table is needed only during the call, while the rows need the result alive. write_aligned
 * picks the writer; the json one first turns the result back into a summary table and then
 * rebuilds that document's rows.
 */
#include "cli/aligned_listing.h"

#include "cli/output.h"
#include "engine/line_diff.h"

#include <algorithm>

namespace cotejo::cli {

namespace {

// Words for the text listing, where an unchanged row keeps its kind column blank. row_kind_token
// gives the fixed tokens used in tsv and json instead.
const char* row_kind_words(RowKind kind) {
    switch (kind) {
    case RowKind::Same:
        return "";
    case RowKind::Changed:
        return "changed";
    case RowKind::Only1:
        return "only 1";
    case RowKind::Only2:
        return "only 2";
    }
    return "";
}

// Line numbers start at 1, so 0 stands for a side with no line and becomes an empty cell.
std::string number_or_blank(std::int64_t n) {
    return n == 0 ? "" : std::to_string(n);
}

// Rows of module 1 only in red, of module 2 only in green, changed rows in yellow.
const char* row_colour(RowKind kind) {
    switch (kind) {
    case RowKind::Same:
        return nullptr;
    case RowKind::Changed:
        return kOther;
    case RowKind::Only1:
        return kRemoved;
    case RowKind::Only2:
        return kAdded;
    }
    return nullptr;
}

void write_text(std::ostream& out, const AlignedResult& result, bool color) {
    const std::string kFila = "Fila", kTipo = "Tipo", kL1 = "Linea1", kL2 = "Linea2";
    const std::string kExtracto1 = "Extracto Archivo 1", kExtracto2 = "Extracto Archivo 2";
    std::size_t fila_w = kFila.size(), l1_w = kL1.size(), l2_w = kL2.size(),
                left_w = kExtracto1.size();
    // The length of "changed", the longest of row_kind_words. A longer word there needs a larger
    // value here, since tipo_w - kind.size() is unsigned and would wrap round.
    const std::size_t tipo_w = 7;
    // The widths first, the cells again as each row is written: no row's text is kept twice.
    for (const AlignedRow& r : result.rows) {
        fila_w = std::max(fila_w, std::to_string(r.fila).size());
        l1_w = std::max(l1_w, number_or_blank(r.line1).size());
        l2_w = std::max(l2_w, number_or_blank(r.line2).size());
        // Padding is reckoned from the width that shown reports, not from the size of its text,
        // here and in the rows below.
        left_w = std::max(left_w, shown(r.tabla1).width);
    }
    out << "Tabla: " << shown(result.label).text << "\n\n";
    const std::string gap = "  ";
    out << pad_left(kFila, fila_w) << gap << kTipo << std::string(tipo_w - kTipo.size(), ' ') << gap
        << pad_left(kL1, l1_w) << gap << pad_left(kL2, l2_w) << gap << kExtracto1
        << std::string(left_w - kExtracto1.size(), ' ') << gap << kExtracto2 << '\n';
    // Indexed by the value of RowKind: Same 0, Changed 1, Only1 2, Only2 3. Reordering the enum
    // would put the totals under the wrong names, here and in write_json_listing.
    std::size_t counts[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        const AlignedRow& r = result.rows[i];
        ++counts[static_cast<int>(r.kind)];
        const std::string kind = row_kind_words(r.kind);
        const Shown left = shown(r.tabla1);
        std::string line = pad_left(std::to_string(r.fila), fila_w) + gap + kind +
                           std::string(tipo_w - kind.size(), ' ') + gap +
                           pad_left(number_or_blank(r.line1), l1_w) + gap +
                           pad_left(number_or_blank(r.line2), l2_w) + gap + left.text +
                           std::string(left_w - left.width, ' ') + gap + shown(r.tabla2).text;
        // Trimmed before painting, while the blanks are still the last characters of the line; a
        // row with nothing in column 2 would otherwise end in the padding and the gap.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << painted(line, row_colour(r.kind), color) << '\n';
    }
    out << "\nFilas: " << result.rows.size() << "   same: " << counts[0]
        << "   changed: " << counts[1] << "   only 1: " << counts[2] << "   only 2: " << counts[3]
        << '\n';
}

void write_tsv(std::ostream& out, const AlignedResult& result) {
    out << "fila\ttipo\tlinea1\tlinea2\ttabla1\ttabla2\n";
    for (const AlignedRow& r : result.rows)
        out << r.fila << '\t' << row_kind_token(r.kind) << '\t' << number_or_blank(r.line1) << '\t'
            << number_or_blank(r.line2) << '\t' << tsv_escape(r.tabla1) << '\t'
            << tsv_escape(r.tabla2) << '\n';
}

// The summary's document, its rows with their kinds and line numbers.
void write_json_listing(std::ostream& out, const AlignedResult& result, const Report& head) {
    // summary() yields one row for each aligned row, in the same order, so rows[i] of the document
    // belongs to result.rows[i].
    nlohmann::ordered_json doc = summary_json(result.summary(), head);
    doc["kind"] = "aligned";
    nlohmann::ordered_json& rows = doc["rows"];
    std::size_t counts[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < result.rows.size() && i < rows.size(); ++i) {
        const AlignedRow& r = result.rows[i];
        ++counts[static_cast<int>(r.kind)];
        nlohmann::ordered_json row = {{"fila", r.fila}, {"tipo", row_kind_token(r.kind)}};
        // A missing counterpart is written as json null rather than 0, which could be taken for a
        // line number.
        row["linea1"] = r.line1 == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(r.line1);
        row["linea2"] = r.line2 == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(r.line2);
        // The ordered json keeps keys as they are inserted, so building a new row puts fila, tipo
        // and the line numbers ahead of the keys carried over from the summary's row.
        for (const char* key : {"resaltada", "dif", "tabla1", "tabla2"})
            row[key] = rows[i][key];
        rows[i] = std::move(row);
    }
    nlohmann::ordered_json& totals = doc["totals"];
    totals["same"] = counts[0];
    totals["changed"] = counts[1];
    totals["only1"] = counts[2];
    totals["only2"] = counts[3];
    doc["exit_status"] = head.exit_status;
    write_json(out, doc);
}

} // namespace

const char* row_kind_token(RowKind kind) {
    switch (kind) {
    case RowKind::Same:
        return "same";
    case RowKind::Changed:
        return "changed";
    case RowKind::Only1:
        return "only1";
    case RowKind::Only2:
        return "only2";
    }
    return "";
}

// False for an empty result, as there is no row to differ.
bool AlignedResult::any_different() const {
    return std::any_of(rows.begin(), rows.end(),
                       [](const AlignedRow& r) { return r.kind != RowKind::Same; });
}

namespace {

// The two listings lined up; the texts are copied into the result, so the listings may go.
AlignedResult align_texts(const std::string& label, const std::vector<std::string_view>& one,
                          const std::vector<std::string_view>& two) {
    // If the diff pairs A with A and B with B in the listings {A, B} and {A, C, B}, the rows are
    // 1/1 Same, 0/2 Only2 and 2/3 Same, with fila 1, 2 and 3.
    AlignedResult result;
    result.label = label;
    const LineDiff diff = diff_lines(one, two);
    std::int64_t fila = 0;
    for_each_aligned(diff, [&](const AlignedPair& p) {
        AlignedRow row{++fila, RowKind::Same, 0, 0, {}, {}};
        if (p.a != AlignedPair::npos) {
            // The diff counts from 0; adding 1 leaves 0 free to mean no line on this side.
            row.line1 = static_cast<std::int64_t>(p.a) + 1;
            row.tabla1 = result.texts->copy(one[p.a]);
        }
        if (p.b != AlignedPair::npos) {
            row.line2 = static_cast<std::int64_t>(p.b) + 1;
            // A line the same as its counterpart is kept once.
            row.tabla2 = p.a != AlignedPair::npos && one[p.a] == two[p.b]
                             ? row.tabla1
                             : result.texts->copy(two[p.b]);
        }
        // A pair with both sides present is not always equal: the diff may set two different lines
        // against each other, and comparing the texts tells Changed from Same.
        if (p.a == AlignedPair::npos)
            row.kind = RowKind::Only2;
        else if (p.b == AlignedPair::npos)
            row.kind = RowKind::Only1;
        else
            row.kind = row.tabla1 == row.tabla2 ? RowKind::Same : RowKind::Changed;
        result.rows.push_back(row);
    });
    // The views in the rows stay good when the result is moved, because the arena sits behind a
    // unique_ptr and only the pointer changes hands.
    return result;
}

} // namespace

SummaryResult AlignedResult::summary() const {
    SummaryResult s;
    s.label = label;
    for (const AlignedRow& row : rows) {
        SummaryRecord& record = s.RESUMEN.record();
        record.TABLA1 = row.tabla1;
        record.TABLA2 = row.tabla2;
        s.RESUMEN.append();
        s.rows.push_back({row.fila, row.kind != RowKind::Same, rows_marked_in_report(record),
                          std::string(row.tabla1), std::string(row.tabla2)});
    }
    // A blank counterpart takes up a row too, so both counts are the number of rows: listings of 2
    // and 3 lines that align into 3 rows give 3 and 3.
    s.listed1 = static_cast<std::int64_t>(rows.size());
    s.listed2 = static_cast<std::int64_t>(rows.size());
    return s;
}

// The listed counts are clamped to the table, so a negative count reads no rows and one too large
// stops at the last. With 5 rows, listed1 = 3 and listed2 = 5, column 1 gives 3 lines and column 2
// gives 5; the two rows beyond listed1 are not taken as blank lines of module 1.
AlignedResult align_summary(const SummaryResult& summary) {
    const auto& table = summary.RESUMEN.rows();
    const auto count = static_cast<std::int64_t>(table.size());
    const std::size_t m =
        static_cast<std::size_t>(std::clamp<std::int64_t>(summary.listed1, 0, count));
    const std::size_t n =
        static_cast<std::size_t>(std::clamp<std::int64_t>(summary.listed2, 0, count));
    std::vector<std::string_view> one(m), two(n);
    for (std::size_t i = 0; i < m; ++i)
        one[i] = table[i].TABLA1.clipped();
    for (std::size_t j = 0; j < n; ++j)
        two[j] = table[j].TABLA2.clipped();
    return align_texts(summary.label, one, two);
}

// Follows align_summary, with the same clamping, but takes the texts straight from the compact
// table's columns.
AlignedResult align_listing(const CompactSummaryTable& RESUMEN, const Listing& listing) {
    const auto count = static_cast<std::int64_t>(RESUMEN.size());
    const std::size_t m =
        static_cast<std::size_t>(std::clamp<std::int64_t>(listing.listed1, 0, count));
    const std::size_t n =
        static_cast<std::size_t>(std::clamp<std::int64_t>(listing.listed2, 0, count));
    std::vector<std::string_view> one(m), two(n);
    for (std::size_t i = 0; i < m; ++i)
        one[i] = RESUMEN.tabla1(i);
    for (std::size_t j = 0; j < n; ++j)
        two[j] = RESUMEN.tabla2(j);
    return align_texts(listing.label, one, two);
}

void write_aligned(std::ostream& out, Format format, const AlignedResult& result,
                   const Report& head) {
    // Any format other than Tsv and Json falls back to the text listing, the one writer that uses
    // head.color.
    switch (format) {
    case Format::Tsv:
        write_tsv(out, result);
        break;
    case Format::Json:
        write_json_listing(out, result, head);
        break;
    default:
        write_text(out, result, head.color);
        break;
    }
}

} // namespace cotejo::cli
