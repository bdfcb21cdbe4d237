/*
 * Counts the declaration lines of a table that lie beyond the END where its listing stops. The
 * module is read twice: first line by line, as the listing does, to note where matching tables
 * start and stop, then by the declaration parser, which sees each table whole. Line numbers join
 * the two passes, so both must number lines from the start of the module, with the same line ends
 * and region rule.
 */
#include "cli/listing_rest.h"

#include "cli/module_file.h"
#include "engine/declarations/declarations.h"
#include "engine/line_tests.h"
#include "engine/line_text_source.h"

#include <utility>
#include <vector>

namespace cotejo::cli {

std::int64_t lines_after_listing(const std::string& module, const std::string& label, LineEnds ends,
                                 RegionRule rule) {
    // Standard input cannot be opened for a second reading, so it answers 0 like a module that
    // fails to open.
    ModuleFile file;
    if (module == ModuleFile::kStandardInput || !file.open(module, nullptr) || file.no_module())
        return 0;
    // The listing's own steps, with the line numbers of each table-start line whose listing
    // ended at a group's END, and of that END.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> stopped;
    {
        LineTextSource text(file, ends);
        text.start();
        std::uint32_t number = 0;
        const auto next = [&]() -> const ModuleLine* {
            if (text.at_end())
                return nullptr;
            // Counts passed-over lines too, so that it stays the line's number in the module.
            ++number;
            return &text.read_next();
        };
        const ModuleLine* raw = nullptr;
        bool in_region = region_opens_at_first_line(rule);
        while (!in_region && (raw = next()) != nullptr)
            in_region = LineView(*raw, text.filled()).region_start();
        while (in_region && (raw = next()) != nullptr) {
            const LineView line(*raw, text.filled());
            if (line.passed_over(rule))
                continue;
            if (line.region_end(rule))
                break;
            const std::size_t at = line.table_start();
            if (at == std::string_view::npos || line.label(at).str() != label)
                continue;
            const std::uint32_t start = number;
            // If the module ends before a record starts, raw is null and the loop below does not
            // run.
            while ((raw = next()) != nullptr && !LineView(*raw, text.filled()).record_start()) {
            }
            bool in_group = false;
            while (raw != nullptr && (raw = next()) != nullptr) {
                const LineView body(*raw, text.filled());
                if (body.end()) {
                    if (in_group)
                        stopped.emplace_back(start, number);
                    break;
                }
                in_group = in_group || body.group_start();
            }
        }
    }
    if (stopped.empty() || !file.seek(0))
        return 0;
    const decl::Module parsed = decl::parse_module(file, {ends == LineEnds::crlf_or_lf, rule});
    if (file.failed())
        return 0;
    // What the parser finds past that END, but the ENDs that close the structures.
    std::int64_t lines = 0;
    for (const auto& [start, end] : stopped) {
        for (const decl::Table& table : parsed.tables) {
            // Matched by line, not label, so tables that share a label stay apart.
            if (table.head.line != start)
                continue;
            for (const decl::Field& field : table.fields)
                lines += field.decl.line > end ? 1 : 0;
            for (const auto* notes : {&table.others, &table.comments})
                for (const decl::Note& note : *notes)
                    lines += note.line > end ? 1 : 0;
        }
    }
    return lines;
}

} // namespace cotejo::cli
