#pragma once

#include "engine/keyed_hash.h"
#include "engine/line_tests.h"
#include "engine/table_list.h"

#include <cstdint>
#include <vector>

namespace cotejo::detail {

// What RESUMIR would make of every table, gathered in one pass over each module: for each
// table and module the number of listed lines, of table-start lines among them, and a keyed
// hash of the listing. A listing is a run of blocks, each a stretch of consecutive lines, so
// the module keeps one running prefix hash and a table only notes where its blocks begin and
// end: no line is kept, and no line is handled once per table that lists it.
//
// Each table's listing follows its own path through the module: region lines are tested alike
// for every table waiting in the region, and a table leaves that common path only while its
// own block is being listed (or, when its block ran past the region's end, in a region of its
// own until the next region-end line). The tables inside blocks are kept in one group per
// state, since a line moves a whole group at once.
class Listings {
public:
    enum class Stage { Empty, First, Complete };

    struct Table {
        std::int64_t listed[2] = {0, 0}; // lines listed from each module
        std::int64_t starts[2] = {0, 0}; // table-start lines among them
        // Sum over the listing of hash(line k) * B^k: blank lines hash to 0, so two listings
        // hash alike when they are equal once the shorter is padded with blank rows.
        std::uint64_t hash[2] = {0, 0};
        std::uint64_t power[2] = {1, 1}; // B^listed

        bool differs() const { return hash[0] != hash[1]; }
        bool empty() const { return listed[0] == 0 && listed[1] == 0; }

    private:
        friend class Listings;
        enum class Path : std::uint8_t { Common, Block, OwnRegion };
        Path path = Path::Common;
        std::uint32_t own_at = 0;        // its place in m_own_region
        std::uint64_t block_prefix = 0;  // the module's prefix hash where the open block began
        std::uint64_t block_inverse = 1; // B^-i for the index i of that block's first line
        std::int64_t block_first = 0;
    };

    explicit Listings(RegionRule rule = RegionRule::Marked);

    Stage stage = Stage::Empty;

    void begin(int module);
    void line(const LineView& line);
    bool done() const {
        return m_common == Common::Done && in_blocks() == 0 && m_own_region.empty();
    }
    void end(); // after the last line of a module: open blocks end there

    const Table* find(const TableLabel& label) const;

    // Listings of one module gathered apart, by a copy of this object made before any line (so
    // with the same hash keys), become this object's listings of that module.
    void take_module(const Listings& other, int module);

private:
    enum class Common { Searching, Region, Done };

    std::size_t in_blocks() const { return m_head.size() + m_body.size() + m_group.size(); }
    std::size_t table_for(const TableLabel& label, bool create);
    void add_line(const LineView& line);
    void open_block(std::size_t t, std::uint64_t prefix, std::uint64_t inverse, std::int64_t first);
    void close_block(Table& table);
    void leave_own_region(std::size_t t);
    void clear_groups(); // no table in a block or its own region, every path Common again

    RegionRule m_rule;
    LineHash m_line_hash;
    std::uint64_t m_base;    // B
    std::uint64_t m_inverse; // B^-1

    // The module's lines that some block holds, numbered i = 0, 1, ... in module order.
    std::int64_t m_index = 0;
    std::uint64_t m_prefix = 0;    // sum of hash(line i) * B^i so far
    std::uint64_t m_power = 1;     // B^m_index
    std::uint64_t m_power_inv = 1; // B^-m_index

    std::vector<Table> m_tables;
    LabelIndex<std::size_t> m_labels;
    int m_module = 0;
    Common m_common = Common::Searching;
    std::vector<std::size_t> m_head;  // in a block, before its record line
    std::vector<std::size_t> m_body;  // in a block, past its record line
    std::vector<std::size_t> m_group; // in a block, inside its first group
    std::vector<std::size_t> m_ended;
    std::vector<std::size_t> m_own_region;
};

} // namespace cotejo::detail
