#include "engine/listings.h"

#include <algorithm>

namespace cotejo::detail {

void Listings::begin(int module)
{
    m_module = module;
    m_log[module] = ModuleLog{};
    m_line = 0;
    m_common = Common::Searching;
    m_in_block.clear();
    m_own_region.clear();
    for (Table& table : m_tables) {
        table.path = Path::Common;
        table.since = -1;
        table.segments[module].clear();
        table.starts[module].clear();
    }
}

std::size_t Listings::table_for(const TableLabel& label, bool create)
{
    if (const std::size_t* found = m_index.find(label))
        return *found;
    if (!create)
        return m_tables.size();
    m_index.insert(label, m_tables.size());
    m_tables.emplace_back();
    m_tables.back().label = label;
    return m_tables.size() - 1;
}

const Listings::Table* Listings::find(const TableLabel& label) const
{
    const std::size_t* found = m_index.find(label);
    return found == nullptr ? nullptr : &m_tables[*found];
}

bool Listings::in_region(const Table& table) const
{
    return (table.path == Path::Common && m_common == Common::Region) || table.path == Path::OwnRegion;
}

void Listings::give_up()
{
    overflow = true;
    m_tables = {};
    m_index = {};
    m_log[0] = ModuleLog{};
    m_log[1] = ModuleLog{};
    m_in_block = {};
    m_own_region = {};
}

void Listings::line(const LineView& line)
{
    if (overflow)
        return;
    ++m_line;
    ++m_lines_read;
    ModuleLog& log = m_log[m_module];
    if (m_common == Common::Searching) {
        if (line.region_start()) {
            m_common = Common::Region;
            log.has_region = true;
            log.region_from = m_line + 1;
        }
        return;
    }

    m_ended.clear();
    std::size_t kept = 0;
    for (std::size_t t : m_in_block) {
        Table& table = m_tables[t];
        write(t, line, false);
        bool done = false;
        switch (table.path) {
        case Path::Head:
            if (line.record_start())
                table.path = Path::Body;
            break;
        case Path::Body:
            if (line.end())
                done = true;
            else if (line.group_start())
                table.path = Path::Group;
            break;
        case Path::Group:
            done = line.end();
            break;
        default:
            break;
        }
        if (done)
            m_ended.push_back(t);
        else
            m_in_block[kept++] = t;
    }
    m_in_block.resize(kept);
    m_writes += static_cast<std::int64_t>(m_ended.size() + kept);
    if (m_writes > 4 * m_lines_read + kSpareWrites) {
        give_up();
        return;
    }

    if (m_common == Common::Region || !m_own_region.empty()) {
        if (line.region_end()) {
            if (m_common == Common::Region) {
                m_common = Common::Done;
                log.common_end = m_line;
            }
            for (std::size_t t : m_own_region) {
                Table& table = m_tables[t];
                table.segments[m_module].push_back({table.since, m_line});
                table.path = Path::Common;
                table.since = kNever;
            }
            m_own_region.clear();
        } else if (const std::size_t at = line.table_start(); at != std::string_view::npos) {
            const TableLabel label = line.label(at);
            log.table_starts.emplace_back(m_line, label);
            const std::size_t t = table_for(label, m_common == Common::Region);
            if (t < m_tables.size() && in_region(m_tables[t])) {
                Table& table = m_tables[t];
                if (table.path == Path::OwnRegion)
                    std::erase(m_own_region, t);
                table.segments[m_module].push_back({since(table), m_line});
                table.path = Path::Head;
                m_in_block.push_back(t);
                write(t, line, true);
            }
        }
    }

    for (std::size_t t : m_ended) {
        Table& table = m_tables[t];
        table.since = m_line + 1;
        if (m_common == Common::Region) {
            table.path = Path::Common;
        } else {
            table.path = Path::OwnRegion;
            m_own_region.push_back(t);
        }
    }
}

void Listings::end()
{
    // Close the stretches still open, so that the region each table tested is on record.
    const ModuleLog& log = m_log[m_module];
    for (Table& table : m_tables) {
        if (table.path == Path::OwnRegion)
            table.segments[m_module].push_back({table.since, kNever});
        else if (table.path == Path::Common && table.since != kNever && log.has_region)
            table.segments[m_module].push_back({since(table), log.common_end});
        table.path = Path::Common;
        table.since = kNever;
    }
    m_in_block.clear();
    m_own_region.clear();
}

void Listings::write(std::size_t t, const LineView& raw, bool table_start)
{
    Table& table = m_tables[t];
    const std::size_t size = listed_length(raw);
    if (m_module == 0) {
        if (table_start)
            table.starts[0].push_back(table.m);
        table.last1 = table.lines1.size();
        table.lines1.push_back(static_cast<char>(static_cast<unsigned char>(size)));
        const std::size_t at = table.lines1.size();
        table.lines1.append(raw.data(), size);
        upper_copy(raw.data(), size, table.lines1.data() + at);
        ++table.m;
        return;
    }
    if (table_start)
        table.starts[1].push_back(table.n);
    ++table.n;
    char listed[SummaryColumn::size()];
    upper_copy(raw.data(), size, listed);
    const std::string_view line(listed, size);
    const auto keep = [&] {
        table.tail2.push_back(static_cast<char>(static_cast<unsigned char>(size)));
        table.tail2.append(line);
    };
    if (table.differs) {
        keep();
        return;
    }
    std::string_view facing;
    if (table.cursor < table.lines1.size()) {
        facing = table.line1_at(table.cursor);
        table.cursor += 1 + facing.size();
    }
    if (facing != line) {
        table.differs = true;
        table.differing1 = facing;
        table.differing2 = line;
        keep();
    } else {
        table.matched2 = table.n;
    }
}

void Listings::finish()
{
    for (Table& table : m_tables) {
        while (!table.differs && table.cursor < table.lines1.size()) {
            const std::string_view line = table.line1_at(table.cursor);
            table.cursor += 1 + line.size();
            if (!line.empty()) {
                table.differs = true;
                table.differing1 = line;
                table.differing2.clear();
            }
        }
    }
}

bool Listings::last_label_seen(int module, const TableLabel& label, TableLabel& seen) const
{
    const ModuleLog& log = m_log[module];
    if (!log.has_region)
        return false;
    const Table* table = find(label);
    std::vector<Segment> common_only;
    const std::vector<Segment>* segments = &common_only;
    if (table != nullptr)
        segments = &table->segments[module];
    else
        common_only.push_back({log.region_from, log.common_end});
    for (auto it = log.table_starts.rbegin(); it != log.table_starts.rend(); ++it) {
        const std::int64_t at = it->first;
        for (const Segment& s : *segments) {
            if (s.from <= at && at <= s.to) {
                seen = it->second;
                return true;
            }
        }
    }
    return false;
}

} // namespace cotejo::detail
