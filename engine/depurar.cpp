#include "engine/analysis.h"

#include "engine/line_tests.h"
#include "engine/listings.h"

#include <string>
#include <vector>

namespace cotejo {

// The marks come from the listings gathered while the modules were scanned (or, when the scan
// did not gather them, from one more pass over each module), where the table-by-table way
// rereads both modules for every table. What RESUMIR would leave behind is set as it goes.
void Analysis::DEPURAR()
{
    if (!m_listings || m_listings->stage != detail::Listings::Stage::Complete) {
        m_listings = std::make_unique<detail::Listings>();
        if (TABLAS1.count() > 0) {
            TextSource* modules[2] = {&m_archivo1, &m_archivo2};
            for (int module = 0; module < 2; ++module) {
                m_listings->begin(module);
                modules[module]->start();
                while (!m_listings->done() && !modules[module]->at_end())
                {
                    const ModuleLine& raw = modules[module]->read_next();
                    m_listings->line(LineView(raw, modules[module]->filled()));
                }
                m_listings->end();
            }
            m_listings->finish();
        }
        m_listings->stage = detail::Listings::Stage::Complete;
    }
    if (m_listings->overflow) {
        m_listings.reset();
        DEPURAR_POR_TABLA();
        return;
    }
    const detail::Listings& listings = *m_listings;
    const detail::Listings::Table nowhere;
    purge();
    const std::int64_t count = TABLAS1.count();

    for (INDICE = 1; INDICE <= count; ++INDICE) {
        TABLAS1.fetch(INDICE);
        const TableLabel label = TABLAS1.buffer().NOMBRE;
        m_archivo_resumen = label.clipped();
        const detail::Listings::Table* found = listings.find(label);
        const detail::Listings::Table& table = found != nullptr ? *found : nowhere;
        bool differs = table.differs;
        if (INDICE < count) {
            ACCION1 = kResumen1;
            m_progress.refresh_accion1(ACCION1);
            for (std::size_t k = 0; k < table.starts[0].size(); ++k) {
                ACCION2 = label.view();
                m_progress.refresh_accion2(ACCION2);
            }
            REGISTROS = table.m;
            ACCION1 = kResumen2;
            m_progress.refresh_accion1(ACCION1);
            for (std::size_t k = 0; k < table.starts[1].size(); ++k) {
                ACCION2 = label.view();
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
                    const std::string_view same =
                        table.m == table.n ? table.line1_at(table.last1) : std::string_view();
                    row.TABLA1 = same;
                    row.TABLA2 = same;
                }
            }
        } else {
            // The last table's summary stays in RESUMEN: build it with RESUMIR's own steps.
            std::vector<std::string_view> lines1;
            for (std::size_t at = 0; at < table.lines1.size(); at += 1 + table.line1_at(at).size())
                lines1.push_back(table.line1_at(at));
            const auto starts_at = [&](int module, std::size_t& next, std::int64_t r) {
                const std::vector<std::int64_t>& starts = table.starts[module];
                if (next < starts.size() && starts[next] == r) {
                    ++next;
                    NOMBRE = label;
                    ACCION2 = NOMBRE.view();
                    m_progress.refresh_accion2(ACCION2);
                }
            };
            m_resumen.empty();
            ACCION1 = kResumen1;
            m_progress.refresh_accion1(ACCION1);
            std::size_t next = 0;
            for (std::int64_t r = 0; r < table.m; ++r) {
                starts_at(0, next, r);
                write1(lines1[static_cast<std::size_t>(r)]);
            }
            REGISTROS = m_resumen.count();
            ACCION1 = kResumen2;
            m_progress.refresh_accion1(ACCION1);
            PUNTERO = 1;
            next = 0;
            std::size_t tail_at = 0;
            for (std::int64_t r = 0; r < table.n; ++r) {
                starts_at(1, next, r);
                // Lines that matched past module 1's end were blank.
                std::string_view line;
                if (r >= table.matched2) {
                    line = std::string_view(table.tail2.data() + tail_at + 1,
                                            static_cast<unsigned char>(table.tail2[tail_at]));
                    tail_at += 1 + line.size();
                } else if (r < table.m) {
                    line = lines1[static_cast<std::size_t>(r)];
                }
                write2(line);
            }
            ACCION1 = kFinalizado;
            ACCION2.clear();
            TableLabel seen;
            if (listings.last_label_seen(1, label, seen) || listings.last_label_seen(0, label, seen))
                NOMBRE = seen;
            differs = summary_differs();
        }
        if (differs) {
            TABLAS1.buffer().DIFERENTES = "*";
            TABLAS1.rewrite();
        }
    }
    m_listings.reset();
    m_progress.refresh_window();
}

} // namespace cotejo
