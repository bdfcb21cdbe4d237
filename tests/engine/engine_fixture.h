/*
 * Supplies what the engine tests share: builders for module text, a sink that records progress,
 * and plain structs that make engine results comparable and printable. A Bench ties two in-memory
 * modules to one Analysis. A test runs scans and a purge on it, then reads the outcome back
 * through counts_of, rows_of and the recorded calls.
 */
#pragma once

#include "engine/analysis.h"
#include "engine/line_text_source.h"

#include <ostream>
#include <string>
#include <vector>

namespace cotejo::testing {

// Records every progress call as "1:<ACCION1>", "2:<ACCION2>" or "W".
class RecordingSink : public ProgressSink {
public:
    void refresh_accion1(const ProgressText& text) override { calls.push_back("1:" + text.str()); }
    void refresh_accion2(const ProgressText& text) override { calls.push_back("2:" + text.str()); }
    void refresh_window() override { calls.push_back("W"); }
    // Holds the three kinds of call in order of arrival, so a test can check how texts and window
    // refreshes interleave.
    std::vector<std::string> calls;
};

// Builds a module from lines joined by CR LF (and one after the last).
inline std::string module(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

inline std::string region(std::initializer_list<std::string> lines) {
    std::string bytes = "  MEMBER('app.clw')\r\n!region File Declaration\r\n";
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes + "!endregion\r\n";
}

struct Counts {
    std::string label;
    std::int64_t campos1, grupos1, keys1, campos2, grupos2, keys2;
    std::string mark;
    bool operator==(const Counts&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "{" << c.label << " " << c.campos1 << "," << c.grupos1 << "," << c.keys1 << " / "
               << c.campos2 << "," << c.grupos2 << "," << c.keys2 << " '" << c.mark << "'}";
}

inline std::vector<Counts> counts_of(const TableList& list) {
    std::vector<Counts> out;
    // List entries are numbered from 1 up to and including count().
    for (std::int64_t i = 1; i <= list.count(); ++i) {
        const TableEntry& e = list.at(i);
        // DIFERENTES is read through view and not str, so an unmarked table gives one blank
        // instead of an empty string; expectations write it that way.
        out.push_back({e.NOMBRE.str(), e.CAMPOS1, e.GRUPOS1, e.KEYS1, e.CAMPOS2, e.GRUPOS2, e.KEYS2,
                       std::string(e.DIFERENTES.view())});
    }
    return out;
}

struct Row {
    std::string tabla1;
    std::string tabla2;
    bool operator==(const Row&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "[" << r.tabla1 << " | " << r.tabla2 << "]";
}

inline std::vector<Row> rows_of(const MemorySummaryTable& table) {
    std::vector<Row> out;
    for (const SummaryRecord& r : table.rows())
        out.push_back({r.TABLA1.str(), r.TABLA2.str()});
    return out;
}

// Two modules, the working table and the analysis state, all in memory.
struct Bench {
    Bench(std::string one, std::string two)
        : archivo1(std::move(one)), archivo2(std::move(two)),
          analysis(archivo1, archivo2, resumen, archivo_resumen, sink) {}
    MemoryTextSource archivo1;
    MemoryTextSource archivo2;
    MemorySummaryTable resumen;
    SummaryName archivo_resumen;
    RecordingSink sink;
    // Declared last because it is built from the five members above: they exist before it and are
    // destroyed after it. Moved up, it would receive members not yet constructed.
    Analysis analysis;
};

} // namespace cotejo::testing
