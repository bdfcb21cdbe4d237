#pragma once

#include "engine/line_tests.h"
#include "engine/summary_table.h"
#include "engine/table_list.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace cotejo::detail {

// The listings that RESUMIR would make of every table, built from one pass over each module.
// Each table's listing follows its own path through the module: region lines are tested alike
// for every table waiting in the region, and a table leaves that common path only while its
// own block is being listed (or, when its block ran past the region's end, in a region of its
// own until the next region-end line).
class Listings {
public:
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

    enum class Path { Common, Head, Body, Group, OwnRegion };
    enum class Common { Searching, Region, Done };
    enum class Stage { Empty, First, Complete };

    struct Segment { // lines [from, to] tested as region lines on a table's path
        std::int64_t from;
        std::int64_t to;
    };

    struct Table {
        TableLabel label;
        std::string lines1; // module 1's listed lines, each as one length byte and the bytes
        std::size_t last1 = 0;
        std::int64_t m = 0; // lines listed from module 1
        std::int64_t n = 0; // lines listed from module 2
        std::vector<std::int64_t> starts[2]; // listed-line numbers (from 0) of the table-start lines
        std::size_t cursor = 0;              // next module-1 line to face module 2's next line
        std::int64_t matched2 = 0;           // module-2 lines equal to module 1's before the first difference
        std::string tail2;                   // module 2's lines from its first difference on, as lines1
        bool differs = false;                // some row holds two different lines
        std::string differing1;              // the first differing row
        std::string differing2;
        Path path = Path::Common;
        std::int64_t since = -1; // first line of the current region stretch; -1: since the region start
        std::vector<Segment> segments[2];

        std::string_view line1_at(std::size_t offset) const
        {
            return {lines1.data() + offset + 1, static_cast<unsigned char>(lines1[offset])};
        }
    };

    Stage stage = Stage::Empty;
    // Set when the blocks of many tables overlap so that their listings would grow with
    // tables x lines: the listings are dropped and DEPURAR goes table by table instead.
    bool overflow = false;

    void begin(int module);
    void line(const LineView& line);
    bool done() const
    {
        return overflow || (m_common == Common::Done && m_in_block.empty() && m_own_region.empty());
    }
    void end();    // after the last line of a module
    void finish(); // after module 2: rows past module 2's listing face a blank column

    const Table* find(const TableLabel& label) const;
    // The label of the last table-start line that the listing of `label` tests in the region of
    // the module, if any: what RESUMIR leaves in NOMBRE.
    bool last_label_seen(int module, const TableLabel& label, TableLabel& seen) const;

private:
    struct ModuleLog {
        bool has_region = false;
        std::int64_t region_from = 0; // first line after the region start
        std::int64_t common_end = kNever;
        std::vector<std::pair<std::int64_t, TableLabel>> table_starts; // tested as region lines
    };

    std::size_t table_for(const TableLabel& label, bool create);
    void write(std::size_t t, const LineView& line, bool table_start);
    bool in_region(const Table& table) const;
    std::int64_t since(const Table& table) const { return table.since < 0 ? m_log[m_module].region_from : table.since; }

    void give_up();

    // A line is written once for each table whose block holds it: normally about once.
    static constexpr std::int64_t kSpareWrites = 1000000;
    std::int64_t m_lines_read = 0;
    std::int64_t m_writes = 0;

    std::vector<Table> m_tables;
    LabelIndex<std::size_t> m_index;
    ModuleLog m_log[2];
    int m_module = 0;
    std::int64_t m_line = 0;
    Common m_common = Common::Searching;
    std::vector<std::size_t> m_in_block;
    std::vector<std::size_t> m_own_region;
    std::vector<std::size_t> m_ended;
};

} // namespace cotejo::detail
