#include "engine/analysis.h"

#include "engine/line_tests.h"
#include "engine/listings.h"

#include <stdexcept>

namespace cotejo {

void Analysis::adopt_listings(std::unique_ptr<detail::Listings> listings) {
    m_listings = std::move(listings);
}

// The marks come from the listings gathered while the modules were scanned (or, when the scan
// did not gather them, from one more pass over each module), where the table-by-table way
// rereads both modules for every table. Only the tables whose rows outlast the run are really
// summarised: the last one, whose summary stays in RESUMEN, and, when that one lists nothing,
// the last one before it that lists something, whose rows leave the row buffer as it ends.
void Analysis::DEPURAR() {
    if (!m_listings || m_listings->stage != detail::Listings::Stage::Complete) {
        m_listings = std::make_unique<detail::Listings>(m_rule);
        if (TABLAS1.count() > 0) {
            TextSource* modules[2] = {&m_archivo1, &m_archivo2};
            for (int module = 0; module < 2; ++module) {
                m_listings->begin(module);
                modules[module]->start();
                while (!m_listings->done() && !modules[module]->at_end()) {
                    const ModuleLine& raw = modules[module]->read_next();
                    m_listings->line(LineView(raw, modules[module]->filled()));
                }
                m_listings->end();
            }
        }
        m_listings->stage = detail::Listings::Stage::Complete;
    }
    const detail::Listings& listings = *m_listings;
    const detail::Listings::Table nowhere;
    purge();
    const std::int64_t count = TABLAS1.count();
    const auto table_at = [&](std::int64_t i) -> const detail::Listings::Table& {
        const detail::Listings::Table* found = listings.find(TABLAS1.at(i).NOMBRE);
        return found != nullptr ? *found : nowhere;
    };

    std::int64_t last_rows = 0; // the table before the last whose rows the buffer keeps
    if (count > 0 && table_at(count).empty()) {
        for (std::int64_t i = count - 1; i >= 1 && last_rows == 0; --i)
            if (!table_at(i).empty())
                last_rows = i;
    }

    for (INDICE = 1; INDICE <= count; ++INDICE) {
        TABLAS1.fetch(INDICE);
        const bool summarise = INDICE == count || INDICE == last_rows;
        summarise_entry(summarise ? nullptr : &listings);
    }
    m_listings.reset();
    m_progress.refresh_window();
}

bool Analysis::listed_differs(const TableLabel& label) const {
    if (!m_listings || m_listings->stage != detail::Listings::Stage::Complete)
        throw std::logic_error("listed_differs: no listings gathered");
    const detail::Listings::Table* found = m_listings->find(label);
    return found != nullptr && found->differs();
}

void Analysis::summarise_entry(const detail::Listings* listings, bool side_by_side) {
    const TableLabel label = TABLAS1.buffer().NOMBRE;
    m_archivo_resumen = label.clipped();
    bool differs = false;
    if (listings == nullptr) {
        differs = summary_differs(summarise(side_by_side));
    } else {
        static const detail::Listings::Table nowhere;
        const detail::Listings::Table* found = listings->find(label);
        const detail::Listings::Table& table = found != nullptr ? *found : nowhere;
        summary_module(kResumen1);
        for (std::int64_t k = 0; k < table.starts[0]; ++k)
            summary_table(label.view());
        REGISTROS = table.listed[0];
        summary_module(kResumen2);
        for (std::int64_t k = 0; k < table.starts[1]; ++k)
            summary_table(label.view());
        PUNTERO = table.listed[1] + 1;
        summary_done();
        differs = table.differs();
    }
    if (differs) {
        TABLAS1.buffer().DIFERENTES = "*";
        TABLAS1.rewrite();
    }
}

} // namespace cotejo
