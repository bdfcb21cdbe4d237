/*
 * Hashes what each table lists in each module, so that two listings can be compared without
 * keeping their lines. A caller runs begin(), then line() for the module's lines in order, then
 * end(). In line(), m_common and the head, body and group vectors decide which tables a line
 * opens, moves on or closes. open_block() notes the running hash, and close_block() turns what was
 * added since into the table's own sum. The vectors hold indexes, since m_tables may grow and move
 * its elements meanwhile.
 */
#include "engine/listings.h"

#include "engine/summary_table.h"

#include <random>

namespace cotejo::detail {

namespace {

std::random_device& random_source() {
    thread_local std::random_device device;
    return device;
}

void move_all(std::vector<std::size_t>& from, std::vector<std::size_t>& to) {
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
}

} // namespace

// By Fermat's little theorem B^(p-2) is B^-1 modulo the prime p, as long as B is not 0.
Listings::Listings(RegionRule rule)
    : m_rule(rule), m_line_hash(random_source()), m_base(LineHash::draw(random_source())),
      m_inverse(mod61::power(m_base, mod61::kPrime - 2)) {}

// The tables' totals are kept, so reading one module twice would append its blocks to the earlier
// listing.
void Listings::begin(int module) {
    m_module = module;
    m_common = region_opens_at_first_line(m_rule) ? Common::Region : Common::Searching;
    m_index = 0;
    m_prefix = 0;
    m_power = 1;
    m_power_inv = 1;
    clear_groups();
}

std::size_t Listings::table_for(const TableLabel& label, bool create) {
    if (const std::size_t* found = m_labels.find(label))
        return *found;
    // An index equal to the table count means no such table.
    if (!create)
        return m_tables.size();
    m_labels.insert(label, m_tables.size());
    m_tables.emplace_back();
    return m_tables.size() - 1;
}

void Listings::take_module(const Listings& other, int module) {
    other.m_labels.for_each([&](const TableLabel& label, std::size_t t) {
        const Table& from = other.m_tables[t];
        Table& to = m_tables[table_for(label, true)];
        to.listed[module] = from.listed[module];
        to.starts[module] = from.starts[module];
        to.hash[module] = from.hash[module];
        to.power[module] = from.power[module];
    });
}

const Listings::Table* Listings::find(const TableLabel& label) const {
    const std::size_t* found = m_labels.find(label);
    return found == nullptr ? nullptr : &m_tables[*found];
}

// The listed line is hashed straight from the module line, which has room for a whole word
// past any listed length.
static_assert(LineHash::kMaxLength >= SummaryColumn::size());
static_assert(ModuleLine::size() >= SummaryColumn::size() + 8);

void Listings::add_line(const LineView& line) {
    const std::size_t n = listed_length(line);
    const char* text = line.data();
    const std::uint64_t h = m_line_hash(n, [&](std::size_t i) {
        std::uint64_t word = LineHash::load_le(text + i);
        // The last word may hold bytes past n: with n = 11 and i = 8 three bytes count, and the
        // mask is 2^24 - 1.
        if (n - i < 8)
            word &= (std::uint64_t{1} << (8 * (n - i))) - 1;
        return upper_word(word);
    });
    m_prefix = mod61::add(m_prefix, mod61::mul(h, m_power));
    m_power = mod61::mul(m_power, m_base);
    m_power_inv = mod61::mul(m_power_inv, m_inverse);
    ++m_index;
}

void Listings::open_block(std::size_t t, std::uint64_t prefix, std::uint64_t inverse,
                          std::int64_t first) {
    Table& table = m_tables[t];
    if (table.path == Table::Path::OwnRegion)
        leave_own_region(t);
    table.path = Table::Path::Block;
    table.block_prefix = prefix;
    table.block_inverse = inverse;
    table.block_first = first;
    ++table.starts[m_module];
    m_head.push_back(t);
}

// The block's lines i = first .. m_index - 1 go to the end of the table's listing.
void Listings::close_block(Table& table) {
    const int k = m_module;
    // Dividing by B^first makes the block's powers start at 0, and table.power then shifts them
    // past the lines already listed. With 3 lines listed and a block of i = 5 to 7, B^5..B^7
    // become B^0..B^2, then B^3..B^5, and listed grows by 8 - 5 to 6.
    const std::uint64_t block =
        mod61::mul(mod61::sub(m_prefix, table.block_prefix), table.block_inverse);
    table.hash[k] = mod61::add(table.hash[k], mod61::mul(block, table.power[k]));
    table.power[k] = mod61::mul(table.power[k], mod61::mul(m_power, table.block_inverse));
    table.listed[k] += m_index - table.block_first;
}

// The last entry fills the gap, so its own_at must follow: taking 4 out of {4, 9, 2} leaves {2,
// 9}, with table 2 now at 0.
void Listings::leave_own_region(std::size_t t) {
    const std::uint32_t at = m_tables[t].own_at;
    const std::size_t last = m_own_region.back();
    m_own_region[at] = last;
    m_tables[last].own_at = at;
    m_own_region.pop_back();
}

void Listings::line(const LineView& line) {
    if (line.passed_over(m_rule))
        return;
    if (m_common == Common::Searching) {
        if (line.region_start())
            m_common = Common::Region;
        return;
    }

    // Region lines are tested before the line moves any block on: a table inside its block
    // reads the line as one of its block, even when the line also ends that block.
    bool region_end = false;
    // One past the size, so it stays out of range even if table_for() adds a table below.
    std::size_t starter = m_tables.size() + 1;
    if (m_common == Common::Region || !m_own_region.empty()) {
        if (line.region_end(m_rule)) {
            region_end = true;
        } else if (const std::size_t at = line.table_start(); at != std::string_view::npos) {
            const std::size_t t = table_for(line.label(at), m_common == Common::Region);
            if (t < m_tables.size()) {
                const Table::Path path = m_tables[t].path;
                if ((path == Table::Path::Common && m_common == Common::Region) ||
                    path == Table::Path::OwnRegion)
                    starter = t;
            }
        }
    }
    const bool starts = starter < m_tables.size();
    if (in_blocks() == 0 && !starts && !region_end)
        return;

    // Taken before add_line() so that a new block includes its start line. Blocks ending here
    // close after it and include the same line.
    const std::uint64_t prefix_before = m_prefix;
    const std::uint64_t inverse_before = m_power_inv;
    const std::int64_t index_before = m_index;
    if (in_blocks() > 0 || starts)
        add_line(line);

    m_ended.clear();
    // The later states are moved first, so one line takes a table at most one state further.
    if (!m_body.empty() || !m_group.empty()) {
        if (line.end()) {
            move_all(m_body, m_ended);
            move_all(m_group, m_ended);
        } else if (!m_body.empty() && line.group_start()) {
            move_all(m_body, m_group);
        }
    }
    if (!m_head.empty() && line.record_start())
        move_all(m_head, m_body);

    // This must come before the ended tables are placed: a block closing on this very line enters
    // its own region and waits for another region end.
    if (region_end) {
        m_common = Common::Done;
        for (std::size_t t : m_own_region)
            m_tables[t].path = Table::Path::Common; // and, the common path being over, done
        m_own_region.clear();
    }

    for (std::size_t t : m_ended) {
        Table& table = m_tables[t];
        close_block(table);
        if (m_common == Common::Region) {
            table.path = Table::Path::Common;
        } else {
            table.path = Table::Path::OwnRegion;
            table.own_at = static_cast<std::uint32_t>(m_own_region.size());
            m_own_region.push_back(t);
        }
    }

    // Opened last, so that its own start line cannot move the new block out of m_head.
    if (starts)
        open_block(starter, prefix_before, inverse_before, index_before);
}

void Listings::clear_groups() {
    m_head.clear();
    m_body.clear();
    m_group.clear();
    m_own_region.clear();
    for (Table& table : m_tables)
        table.path = Table::Path::Common;
}

void Listings::end() {
    for (const std::vector<std::size_t>* group : {&m_head, &m_body, &m_group})
        for (std::size_t t : *group)
            close_block(m_tables[t]);
    clear_groups();
}

} // namespace cotejo::detail
