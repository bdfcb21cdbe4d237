#include "engine/analysis.h"

#include "engine/line_tests.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// DEPURAR computes every surviving table's summary from one pass over each module, where the
// table-by-table way rereads both modules for every table. Each table's listing follows its
// own path through the module: region lines are tested alike for every table waiting in the
// region, and a table only leaves that common path while its own block is being listed.

namespace cotejo {

namespace {

enum class Path { Common, Head, Body, Group, OwnRegion };
enum class Common { Searching, Region, Done };

struct Listing {
    TableLabel label;
    std::string lines1; // module 1's listed lines, each as one length byte and the bytes
    std::size_t last1 = 0;
    std::int64_t m = 0; // lines listed from module 1
    std::int64_t n = 0; // lines listed from module 2
    std::int64_t starts1 = 0;
    std::int64_t starts2 = 0;
    std::size_t cursor = 0; // next module-1 line to face module 2's next line
    bool differs = false;   // some row holds two different lines
    std::string differing1; // that first differing row
    std::string differing2;
    Path path = Path::Common;

    std::string_view line1_at(std::size_t offset) const
    {
        return {lines1.data() + offset + 1, static_cast<unsigned char>(lines1[offset])};
    }
};

struct ListedEvent {
    bool table_start;
    std::string line;
};

class OnePass {
public:
    OnePass(std::vector<Listing>& tables, std::size_t last) : m_tables(tables), m_last(last)
    {
        for (std::size_t t = 0; t < m_tables.size(); ++t)
            m_index.emplace(std::string(m_tables[t].label.view()), t);
    }

    // Lists module 1 (first) or module 2 for every table; the last table's listing is kept.
    void run(TextSource& module, bool first, std::vector<ListedEvent>& last_listing, bool& saw_label,
             TableLabel& last_label)
    {
        m_first = first;
        m_last_listing = &last_listing;
        for (Listing& table : m_tables)
            table.path = Path::Common;
        Common common = Common::Searching;
        std::vector<std::size_t> in_block;
        std::vector<std::size_t> own_region; // left their block after the common region ended
        std::vector<std::size_t> ended;
        std::string key;

        module.start();
        while (!module.at_end()) {
            if (common == Common::Done && in_block.empty() && own_region.empty())
                break;
            const ModuleLine& raw = module.read_next();
            const LineView line(raw);
            if (common == Common::Searching) {
                if (line.region_start())
                    common = Common::Region;
                continue;
            }

            ended.clear();
            std::size_t kept = 0;
            for (std::size_t t : in_block) {
                Listing& table = m_tables[t];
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
                    ended.push_back(t);
                else
                    in_block[kept++] = t;
            }
            in_block.resize(kept);

            const auto in_region = [&](std::size_t t) {
                const Path path = m_tables[t].path;
                return (path == Path::Common && common == Common::Region) || path == Path::OwnRegion;
            };
            if (common == Common::Region || !own_region.empty()) {
                if (line.region_end()) {
                    common = Common::Done;
                    for (std::size_t t : own_region)
                        m_tables[t].path = Path::Common;
                    own_region.clear();
                } else if (const std::size_t at = line.table_start(); at != std::string_view::npos) {
                    const TableLabel label = line.label(at);
                    if (in_region(m_last)) {
                        saw_label = true;
                        last_label = label;
                    }
                    key.assign(label.view());
                    const auto found = m_index.find(key);
                    if (found != m_index.end() && in_region(found->second)) {
                        const std::size_t t = found->second;
                        if (m_tables[t].path == Path::OwnRegion)
                            std::erase(own_region, t);
                        m_tables[t].path = Path::Head;
                        in_block.push_back(t);
                        write(t, line, true);
                    }
                }
            }

            for (std::size_t t : ended) {
                if (common == Common::Region) {
                    m_tables[t].path = Path::Common;
                } else {
                    m_tables[t].path = Path::OwnRegion;
                    own_region.push_back(t);
                }
            }
        }
    }

    // Rows past module 2's listing face a blank column.
    void finish()
    {
        for (Listing& table : m_tables) {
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

private:
    void write(std::size_t t, const LineView& raw, bool table_start)
    {
        Listing& table = m_tables[t];
        const std::size_t size = listed_length(raw);
        if (m_first) {
            table.last1 = table.lines1.size();
            table.lines1.push_back(static_cast<char>(static_cast<unsigned char>(size)));
            const std::size_t at = table.lines1.size();
            table.lines1.append(raw.data(), size);
            upper_copy(raw.data(), size, table.lines1.data() + at);
            ++table.m;
            table.starts1 += table_start ? 1 : 0;
            if (t == m_last)
                m_last_listing->push_back({table_start, table.lines1.substr(at)});
            return;
        }
        char listed[SummaryColumn::size()];
        upper_copy(raw.data(), size, listed);
        const std::string_view line(listed, size);
        if (t == m_last)
            m_last_listing->push_back({table_start, std::string(line)});
        ++table.n;
        table.starts2 += table_start ? 1 : 0;
        if (table.differs)
            return;
        std::string_view facing;
        if (table.cursor < table.lines1.size()) {
            facing = table.line1_at(table.cursor);
            table.cursor += 1 + facing.size();
        }
        if (facing != line) {
            table.differs = true;
            table.differing1 = facing;
            table.differing2 = line;
        }
    }

    std::vector<Listing>& m_tables;
    std::size_t m_last;
    std::unordered_map<std::string, std::size_t> m_index;
    bool m_first = true;
    std::vector<ListedEvent>* m_last_listing = nullptr;
};

} // namespace

void Analysis::DEPURAR()
{
    purge();
    const std::int64_t count = TABLAS1.count();

    std::vector<Listing> tables;
    std::vector<std::size_t> table_of(static_cast<std::size_t>(count) + 1);
    {
        std::unordered_map<std::string, std::size_t> seen;
        for (std::int64_t i = 1; i <= count; ++i) {
            const TableLabel& label = TABLAS1.at(i).NOMBRE;
            const auto [it, added] = seen.emplace(std::string(label.view()), tables.size());
            if (added) {
                tables.emplace_back();
                tables.back().label = label;
            }
            table_of[static_cast<std::size_t>(i)] = it->second;
        }
    }

    std::vector<ListedEvent> last1;
    std::vector<ListedEvent> last2;
    bool saw1 = false;
    bool saw2 = false;
    TableLabel label1;
    TableLabel label2;
    if (count > 0) {
        OnePass pass(tables, table_of[static_cast<std::size_t>(count)]);
        pass.run(m_archivo1, true, last1, saw1, label1);
        pass.run(m_archivo2, false, last2, saw2, label2);
        pass.finish();
    }

    for (INDICE = 1; INDICE <= count; ++INDICE) {
        TABLAS1.fetch(INDICE);
        m_archivo_resumen = TABLAS1.buffer().NOMBRE.clipped();
        const Listing& table = tables[table_of[static_cast<std::size_t>(INDICE)]];
        bool differs = table.differs;
        if (INDICE < count) {
            // What RESUMIR would report and leave behind, short of the rows themselves.
            ACCION1 = kResumen1;
            m_progress.refresh_accion1(ACCION1);
            for (std::int64_t k = 0; k < table.starts1; ++k) {
                ACCION2 = table.label.view();
                m_progress.refresh_accion2(ACCION2);
            }
            REGISTROS = table.m;
            ACCION1 = kResumen2;
            m_progress.refresh_accion1(ACCION1);
            for (std::int64_t k = 0; k < table.starts2; ++k) {
                ACCION2 = table.label.view();
                m_progress.refresh_accion2(ACCION2);
            }
            PUNTERO = table.n + 1;
            ACCION1 = kFinalizado;
            ACCION2.clear();
            // The row buffer keeps the row at which the reading of the rows stopped.
            if (table.m + table.n > 0) {
                SummaryRecord& row = m_resumen.record();
                if (table.differs) {
                    row.TABLA1 = table.differing1;
                    row.TABLA2 = table.differing2;
                } else {
                    const std::string_view same = table.m == table.n ? table.line1_at(table.last1) : std::string_view();
                    row.TABLA1 = same;
                    row.TABLA2 = same;
                }
            }
        } else {
            // The last table's summary stays in RESUMEN: build it with RESUMIR's own steps.
            const auto replay = [&](const std::vector<ListedEvent>& listing, bool first) {
                for (const ListedEvent& event : listing) {
                    if (event.table_start) {
                        NOMBRE = table.label;
                        ACCION2 = NOMBRE.view();
                        m_progress.refresh_accion2(ACCION2);
                    }
                    if (first)
                        write1(event.line);
                    else
                        write2(event.line);
                }
            };
            m_resumen.empty();
            ACCION1 = kResumen1;
            m_progress.refresh_accion1(ACCION1);
            replay(last1, true);
            REGISTROS = m_resumen.count();
            ACCION1 = kResumen2;
            m_progress.refresh_accion1(ACCION1);
            PUNTERO = 1;
            replay(last2, false);
            ACCION1 = kFinalizado;
            ACCION2.clear();
            if (saw2)
                NOMBRE = label2;
            else if (saw1)
                NOMBRE = label1;
            differs = summary_differs();
        }
        if (differs) {
            TABLAS1.buffer().DIFERENTES = "*";
            TABLAS1.rewrite();
        }
    }
    m_progress.refresh_window();
}

} // namespace cotejo
