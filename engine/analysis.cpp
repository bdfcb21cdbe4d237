#include "engine/analysis.h"

#include "engine/line_tests.h"
#include "engine/listings.h"
#include "engine/summary_rules.h"

#include <optional>
#include <string>
#include <vector>

namespace cotejo {

namespace {

constexpr std::string_view kAnalisis1 = "ANALISIS ARCHIVO 1";
constexpr std::string_view kAnalisis2 = "ANALISIS ARCHIVO 2";

enum class ScanState { Searching, Region, Keys, Fields, Group, Done };
enum class ListState { Searching, Region, Head, Body, Group };

// The counting of one module, one function per state: each takes a line met in that state and
// gives the state for the next line. The first module appends the entries of TABLAS1; the
// second fills in its counts on the entries found by label.
class Scanner {
public:
    Scanner(Analysis& analysis, ProgressSink& progress, bool first)
        : m_analysis(analysis), m_progress(progress), m_entry(analysis.TABLAS1.buffer()),
          m_first(first), m_keys(first ? &TableEntry::KEYS1 : &TableEntry::KEYS2),
          m_fields(first ? &TableEntry::CAMPOS1 : &TableEntry::CAMPOS2),
          m_members(first ? &TableEntry::GRUPOS1 : &TableEntry::GRUPOS2) {
        if (!first) {
            const TableList& list = analysis.TABLAS1;
            for (std::int64_t i = 1; i <= list.count(); ++i)
                m_first_at.insert(list.at(i).NOMBRE, i); // the first entry of a label wins
        }
    }

    ScanState next(ScanState state, const LineView& line) {
        switch (state) {
        case ScanState::Searching:
            return searching(line);
        case ScanState::Region:
            return region(line);
        case ScanState::Keys:
            return keys(line);
        case ScanState::Fields:
            return fields(line);
        case ScanState::Group:
            return group(line);
        case ScanState::Done:
            break;
        }
        return ScanState::Done;
    }

    // A module that ends inside a table still stores it, with the counts reached so far.
    void finish(ScanState state) {
        if (state == ScanState::Keys) {
            m_entry.*m_fields = 0;
            m_entry.*m_members = 0;
            store();
        } else if (state == ScanState::Fields || state == ScanState::Group) {
            store();
        }
    }

private:
    static ScanState searching(const LineView& line) {
        return line.region_start() ? ScanState::Region : ScanState::Searching;
    }

    ScanState region(const LineView& line) {
        if (line.region_end())
            return ScanState::Done;
        const std::size_t at = line.table_start();
        if (at == std::string_view::npos)
            return ScanState::Region;
        Analysis& a = m_analysis;
        if (m_first) {
            m_entry.NOMBRE = line.label(at);
            a.ACCION2 = m_entry.NOMBRE.view();
        } else {
            a.NOMBRE = line.label(at);
            a.ACCION2 = a.NOMBRE.view();
        }
        m_progress.refresh_accion2(a.ACCION2);
        if (!m_first) {
            // The first entry in list order with this label, found through an index; the
            // buffer, INDICE and FOUND end as the entry-by-entry search leaves them.
            a.FOUND = 0;
            if (const std::int64_t* found = m_first_at.find(a.NOMBRE)) {
                a.INDICE = *found;
                a.TABLAS1.fetch(a.INDICE);
                a.FOUND = 1;
            } else {
                a.INDICE = a.TABLAS1.count() + 1;
                a.TABLAS1.fetch(a.TABLAS1.count());
            }
            if (a.FOUND == 0)
                return ScanState::Region; // not in the list: its lines are read as region lines
        }
        m_entry.*m_keys = 0;
        return ScanState::Keys;
    }

    ScanState keys(const LineView& line) {
        if (line.record_start()) {
            m_entry.*m_fields = 0;
            m_entry.*m_members = 0;
            return ScanState::Fields;
        }
        if (line.key())
            ++(m_entry.*m_keys);
        return ScanState::Keys;
    }

    ScanState fields(const LineView& line) {
        if (line.end()) {
            store();
            return ScanState::Region;
        }
        if (line.group_start())
            return ScanState::Group;
        ++(m_entry.*m_fields);
        return ScanState::Fields;
    }

    ScanState group(const LineView& line) {
        if (line.end())
            return ScanState::Fields;
        ++(m_entry.*m_members);
        return ScanState::Group;
    }

    void store() {
        if (m_first) {
            m_entry.DIFERENTES.clear();
            m_analysis.TABLAS1.append();
        } else {
            m_analysis.TABLAS1.rewrite();
        }
    }

    Analysis& m_analysis;
    ProgressSink& m_progress;
    TableEntry& m_entry;
    const bool m_first;
    std::int64_t TableEntry::*const m_keys;
    std::int64_t TableEntry::*const m_fields;
    std::int64_t TableEntry::*const m_members;
    LabelIndex<std::int64_t> m_first_at;
};

} // namespace

Analysis::Analysis(TextSource& ARCHIVO1, TextSource& ARCHIVO2, SummaryTable& RESUMEN,
                   SummaryName& ARCHIVO_RESUMEN, ProgressSink& progress)
    : m_archivo1(ARCHIVO1), m_archivo2(ARCHIVO2), m_resumen(RESUMEN),
      m_archivo_resumen(ARCHIVO_RESUMEN), m_progress(progress) {}

Analysis::~Analysis() = default;

void Analysis::ANALIZAR1() {
    ACCION1 = kAnalisis1;
    m_progress.refresh_accion1(ACCION1);
    m_archivo1.start();
    scan(Which::First);
}

void Analysis::ANALIZAR2() {
    m_archivo2.start();
    ACCION1 = kAnalisis2;
    m_progress.refresh_accion1(ACCION1);
    scan(Which::Second);
}

void Analysis::ANALIZAR2(Analysis& alone) {
    m_archivo2.start();
    alone.start_alone_scan();
    ACCION1 = kAnalisis2;
    m_progress.refresh_accion1(ACCION1);
    scan(Which::Second, &alone);
}

// ANALIZAR1's steps before it reads a line, for a scan that another one's read feeds.
void Analysis::start_alone_scan() {
    ACCION1 = kAnalisis1;
    m_progress.refresh_accion1(ACCION1);
    m_listings.reset();
}

void Analysis::scan(Which which, Analysis* alone) {
    const bool first = which == Which::First;
    TextSource& module = first ? m_archivo1 : m_archivo2;

    detail::Listings* listings = nullptr;
    if (first) {
        m_listings = m_gather_listings ? std::make_unique<detail::Listings>() : nullptr;
        listings = m_listings.get();
    } else if (m_listings && m_listings->stage == detail::Listings::Stage::First) {
        listings = m_listings.get();
    } else {
        m_listings.reset();
    }
    if (listings != nullptr)
        listings->begin(first ? 0 : 1);

    Scanner scanner(*this, m_progress, first);
    ScanState state = ScanState::Searching;
    // The other scan of the same lines, as ANALIZAR1 of the module alone: it stops at its own
    // region end.
    std::optional<Scanner> other;
    ScanState other_state = ScanState::Done;
    if (alone != nullptr) {
        other.emplace(*alone, alone->m_progress, true);
        other_state = ScanState::Searching;
    }
    while (!module.at_end()) {
        const bool listing = listings != nullptr && !listings->done();
        const bool mine = state != ScanState::Done || listing;
        if (!mine && other_state == ScanState::Done)
            break;
        const ModuleLine& raw = module.read_next();
        const LineView line(raw, module.filled());
        if (mine) {
            if (listing)
                listings->line(line);
            state = scanner.next(state, line);
        }
        if (other_state != ScanState::Done)
            other_state = other->next(other_state, line);
    }
    scanner.finish(state);
    if (other)
        other->finish(other_state);
    if (listings != nullptr) {
        listings->end();
        listings->stage =
            first ? detail::Listings::Stage::First : detail::Listings::Stage::Complete;
    }
}

template <class OnStart, class OnLine>
void Analysis::list_module(TextSource& module, OnStart&& on_start, OnLine&& on_line) {
    char listed[SummaryColumn::size()];
    const auto write = [&](const LineView& line) {
        on_line(std::string_view(listed, listed_line(line, listed)));
    };

    module.start();
    ListState state = ListState::Searching;
    while (!module.at_end()) {
        const ModuleLine& raw = module.read_next();
        const LineView line(raw, module.filled());
        switch (state) {
        case ListState::Searching:
            if (line.region_start())
                state = ListState::Region;
            break;
        case ListState::Region: {
            if (line.region_end())
                return;
            const std::size_t at = line.table_start();
            if (at == std::string_view::npos)
                break;
            NOMBRE = line.label(at);
            if (!same_text(NOMBRE.view(), m_archivo_resumen.view()))
                break;
            on_start();
            write(line);
            state = ListState::Head;
            break;
        }
        case ListState::Head:
            write(line);
            if (line.record_start())
                state = ListState::Body;
            break;
        case ListState::Body:
            write(line);
            if (line.end())
                state = ListState::Region;
            else if (line.group_start())
                state = ListState::Group;
            break;
        case ListState::Group:
            write(line);
            if (line.end())
                state = ListState::Region; // the listing ends with the first group block
            break;
        }
    }
}

void Analysis::write1(std::string_view listed) {
    SummaryRecord& row = m_resumen.record();
    row.TABLA1 = listed;
    row.TABLA2.clear();
    m_resumen.append();
}

void Analysis::write2(std::string_view listed) {
    SummaryRecord& row = m_resumen.record();
    if (PUNTERO > REGISTROS) {
        row.TABLA1.clear();
        row.TABLA2 = listed;
        m_resumen.append();
    } else {
        m_resumen.fetch(PUNTERO);
        row.TABLA2 = listed;
        m_resumen.rewrite();
    }
    ++PUNTERO;
}

void Analysis::summary_module(std::string_view accion1) {
    ACCION1 = accion1;
    m_progress.refresh_accion1(ACCION1);
}

void Analysis::summary_table(std::string_view label) {
    ACCION2 = label;
    m_progress.refresh_accion2(ACCION2);
}

void Analysis::summary_done() {
    ACCION1 = kFinalizado;
    ACCION2.clear();
}

void Analysis::RESUMIR() {
    const auto on_start = [&] { summary_table(NOMBRE.view()); };
    m_resumen.empty();
    summary_module(kResumen1);
    list_module(m_archivo1, on_start, [&](std::string_view listed) { write1(listed); });
    REGISTROS = m_resumen.count();
    summary_module(kResumen2);
    PUNTERO = 1;
    list_module(m_archivo2, on_start, [&](std::string_view listed) { write2(listed); });
    summary_done();
}

// From the last entry to the first, so that the positions still to be visited stay put.
void Analysis::purge() {
    TABLAS1.remove_from_last([](const TableEntry& entry) { return entry.CAMPOS2 == 0; });
    INDICE = 0;
}

bool Analysis::summary_differs() {
    const SummaryRecord& row = m_resumen.record();
    m_resumen.start();
    while (!m_resumen.at_end()) {
        if (!m_resumen.read_next())
            break;
        if (lines_differ(row.TABLA1.view(), row.TABLA2.view()))
            return true;
    }
    return false;
}

void Analysis::DEPURAR_POR_TABLA() {
    purge();
    const std::int64_t count = TABLAS1.count();
    for (INDICE = 1; INDICE <= count; ++INDICE) {
        TABLAS1.fetch(INDICE);
        summarise_entry(nullptr);
    }
    m_progress.refresh_window();
}

void Analysis::run_comparison() {
    ANALIZAR1();
    ANALIZAR2();
    DEPURAR();
    m_progress.refresh_window();
}

} // namespace cotejo
