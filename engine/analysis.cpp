#include "engine/analysis.h"

#include "engine/label_feed.h"
#include "engine/line_tests.h"
#include "engine/listings.h"
#include "engine/summary_rules.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace cotejo {

namespace detail {

// What ANALIZAR2 run alongside ANALIZAR1 does to TABLAS1 and the working variables, kept aside
// until both have ended: of every entry only the counts last stored count, and of the lookups
// only the last.
//
// A label module 1 has not told yet may still come, so the scan goes on as if it were found:
// as long as the table's lines hold no region end and no table start, the lines that would
// have been read as region lines do nothing there, and both ways meet again in the region
// once the table is stored. Its counts wait under the label until module 1 has ended. Only at
// such a line does the scan wait for the answer; then it goes on either way from that line.
struct Alongside {
    struct Stored {
        std::int64_t keys = 0, fields = 0, members = 0;
        std::int64_t order = 0; // 0: never stored
    };
    struct Waiting {
        TableLabel label;
        Stored counts;
    };
    static constexpr std::int64_t kUnknown = -1;
    // Then the scan waits for module 1 to tell more labels: 1024 entries take about 56 KB.
    static constexpr std::size_t kMostWaiting = 1024;

    explicit Alongside(LabelFeed& feed) : feed(feed) {}

    // The first entry with this label, 0 when there is none; when waiting is not allowed,
    // kUnknown while module 1 may still tell it.
    std::int64_t look_up(const TableLabel& label, bool wait = true) {
        for (;;) {
            if (const std::int64_t* found = first_at.find(label))
                return *found;
            if (closed)
                return 0;
            const std::int64_t told = wait ? feed.wait_beyond(seen, closed) : feed.told(closed);
            if (!wait && told == seen && !closed)
                return kUnknown;
            take(told);
        }
    }

    void take(std::int64_t told) {
        while (seen < told) {
            ++seen;
            first_at.insert(feed.label(seen), seen); // the first entry of a label wins
        }
    }

    void store() {
        const Stored counts{entry.KEYS2, entry.CAMPOS2, entry.GRUPOS2, ++stores};
        if (index == kUnknown && waiting.size() >= kMostWaiting) {
            make_room();
            index = look_up(nombre, false);
        }
        if (index == kUnknown) {
            waiting.push_back({nombre, counts});
            return;
        }
        put(index, counts);
    }

    // The counts go to the entry unless a later store reached it first; index 0 is no entry: the
    // table was not in the list after all, and its lines were region lines that did nothing.
    void put(std::int64_t at, const Stored& counts) {
        if (at == 0)
            return;
        const auto slot = static_cast<std::size_t>(at - 1);
        if (stored.size() <= slot)
            stored.resize(slot + 1);
        if (stored[slot].order < counts.order)
            stored[slot] = counts;
    }

    // The list is full: module 1 is behind, or some labels are its own. Waiting for half a
    // list's worth of labels more at a time settles the entries they name, and keeps the cost
    // of going over the list to a few lookups per label; a label module 1 never tells holds its
    // place until module 1 has ended.
    void make_room() {
        while (waiting.size() >= kMostWaiting && !closed) {
            take(feed.wait_beyond(seen + static_cast<std::int64_t>(kMostWaiting / 2) - 1, closed));
            std::erase_if(waiting, [&](const Waiting& w) {
                const std::int64_t* found = first_at.find(w.label);
                if (found == nullptr && !closed)
                    return false;
                put(found != nullptr ? *found : 0, w.counts);
                return true;
            });
        }
    }

    // Once module 1 has ended: the waiting counts go to their entries, the later store winning.
    void settle() {
        for (const Waiting& w : waiting)
            put(look_up(w.label), w.counts);
        waiting.clear();
        if (index == kUnknown)
            index = look_up(nombre);
    }

    LabelFeed& feed;
    LabelIndex<std::int64_t> first_at;
    std::int64_t seen = 0;
    bool closed = false;
    TableEntry entry;          // the scan's own buffer
    std::deque<Stored> stored; // by entry, from 1; grows without copying
    std::vector<Waiting> waiting;
    std::int64_t stores = 0;
    bool looked_up = false;
    std::int64_t index = 0; // of the last lookup: 0 when it found nothing
    TableLabel nombre;
};

} // namespace detail

namespace {

constexpr std::string_view kAnalisis1 = "ANALISIS ARCHIVO 1";
constexpr std::string_view kAnalisis2 = "ANALISIS ARCHIVO 2";

enum class ScanState { Searching, Region, Keys, Fields, Group, Done };
enum class ListState { Searching, Region, Head, Body, Group };

ScanState first_scan_state(RegionRule rule) {
    return region_opens_at_first_line(rule) ? ScanState::Region : ScanState::Searching;
}

// The counting of one module, one function per state: each takes a line met in that state and
// gives the state for the next line. The first module appends the entries of TABLAS1; the
// second fills in its counts on the entries found by label.
class Scanner {
public:
    Scanner(Analysis& analysis, ProgressSink& progress, bool first)
        : m_analysis(analysis), m_progress(progress), m_entry(analysis.TABLAS1.buffer()),
          m_rule(analysis.region_rule()), m_first(first),
          m_keys(first ? &TableEntry::KEYS1 : &TableEntry::KEYS2),
          m_fields(first ? &TableEntry::CAMPOS1 : &TableEntry::CAMPOS2),
          m_members(first ? &TableEntry::GRUPOS1 : &TableEntry::GRUPOS2) {
        if (!first) {
            const TableList& list = analysis.TABLAS1;
            m_first_at.reserve(static_cast<std::size_t>(list.count()));
            for (std::int64_t i = 1; i <= list.count(); ++i)
                m_first_at.insert(list.at(i).NOMBRE, i); // the first entry of a label wins
        }
    }

    // The first module's scan, telling feed each label it appends.
    Scanner(Analysis& analysis, ProgressSink& progress, LabelFeed& feed)
        : Scanner(analysis, progress, true) {
        m_feed = &feed;
    }

    // The second module's scan alongside the first: TABLAS1 and the working variables are left
    // alone, what it does goes to alongside.
    Scanner(Analysis& analysis, ProgressSink& progress, detail::Alongside& alongside)
        : m_analysis(analysis), m_progress(progress), m_entry(alongside.entry),
          m_rule(analysis.region_rule()), m_first(false), m_keys(&TableEntry::KEYS2),
          m_fields(&TableEntry::CAMPOS2), m_members(&TableEntry::GRUPOS2), m_alongside(&alongside) {
    }

    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    ScanState next(ScanState state, const LineView& line) {
        if (line.passed_over(m_rule))
            return state;
        if (m_alongside != nullptr && m_alongside->index == detail::Alongside::kUnknown &&
            state != ScanState::Region && state != ScanState::Searching &&
            (line.region_end(m_rule) || line.table_start() != std::string_view::npos)) {
            // Read as a region line, this one would do something: the label decides.
            m_alongside->index = m_alongside->look_up(m_alongside->nombre);
            if (m_alongside->index == 0)
                state = ScanState::Region;
        }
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
        if (line.region_end(m_rule))
            return ScanState::Done;
        const std::size_t at = line.table_start();
        if (at == std::string_view::npos)
            return ScanState::Region;
        Analysis& a = m_analysis;
        if (m_alongside != nullptr) {
            detail::Alongside& aside = *m_alongside;
            aside.nombre = line.label(at);
            aside.looked_up = true;
            aside.index = aside.look_up(aside.nombre, false);
            if (aside.index == 0)
                return ScanState::Region;
            m_entry.*m_keys = 0;
            return ScanState::Keys;
        }
        if (m_first) {
            m_entry.NOMBRE = line.label(at);
            m_long_label = line.long_label(at);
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
            if (!m_long_label.empty())
                m_analysis.long_labels.push_back(
                    {m_analysis.TABLAS1.count(), std::move(m_long_label)});
            m_long_label.clear();
            if (m_feed != nullptr)
                m_feed->publish(m_entry.NOMBRE);
        } else if (m_alongside != nullptr) {
            m_alongside->store();
        } else {
            m_analysis.TABLAS1.rewrite();
        }
    }

    Analysis& m_analysis;
    ProgressSink& m_progress;
    TableEntry& m_entry;
    const RegionRule m_rule;
    const bool m_first;
    std::int64_t TableEntry::*const m_keys;
    std::int64_t TableEntry::*const m_fields;
    std::int64_t TableEntry::*const m_members;
    LabelIndex<std::int64_t> m_first_at;
    LabelFeed* m_feed = nullptr;
    detail::Alongside* m_alongside = nullptr;
    std::string m_long_label; // of the table in hand, when NOMBRE cuts it
};

// The scan of module 2 alone, as ANALIZAR1 of it, fed the lines another scan reads: it stops at
// its own region end. Without an analysis to fill it does nothing.
class AloneScan {
public:
    AloneScan(Analysis* alone, ProgressSink* progress) {
        if (alone != nullptr) {
            m_scanner.emplace(*alone, *progress, true);
            m_state = first_scan_state(alone->region_rule());
        }
    }
    bool done() const { return m_state == ScanState::Done; }
    void next(const LineView& line) {
        if (!done())
            m_state = m_scanner->next(m_state, line);
    }
    void finish() {
        if (m_scanner)
            m_scanner->finish(m_state);
    }

private:
    std::optional<Scanner> m_scanner;
    ScanState m_state = ScanState::Done;
};

// RESUMIR's listing of one module: the lines of the requested table, one at a time, so that
// the two modules can be listed side by side and every row of RESUMEN written once.
class Lister {
public:
    Lister(TextSource& module, std::string_view wanted, RegionRule rule)
        : m_module(module), m_wanted(wanted), m_rule(rule),
          m_state(region_opens_at_first_line(rule) ? ListState::Region : ListState::Searching) {
        module.start();
    }

    // The next listed line, upper-cased into the 150 characters of out and blank-padded; false
    // once the listing has ended. started tells a table-start line of the requested table.
    bool next(char* out, bool& started) {
        started = false;
        while (!m_done && !m_module.at_end()) {
            const ModuleLine& raw = m_module.read_next();
            const LineView line(raw, m_module.filled());
            if (line.passed_over(m_rule))
                continue;
            switch (m_state) {
            case ListState::Searching:
                if (line.region_start())
                    m_state = ListState::Region;
                continue;
            case ListState::Region: {
                if (line.region_end(m_rule)) {
                    m_done = true;
                    continue;
                }
                const std::size_t at = line.table_start();
                if (at == std::string_view::npos)
                    continue;
                m_label = line.label(at);
                m_labelled = true;
                if (!same_text(m_label.view(), m_wanted))
                    continue;
                started = true;
                m_state = ListState::Head;
                break;
            }
            case ListState::Head:
                if (line.record_start())
                    m_state = ListState::Body;
                break;
            case ListState::Body:
                if (line.end())
                    m_state = ListState::Region;
                else if (line.group_start())
                    m_state = ListState::Group;
                break;
            case ListState::Group:
                if (line.end())
                    m_state = ListState::Region; // the listing ends with the first group block
                break;
            }
            // Past its text the line is blank, so its first 150 characters upper-cased are the
            // listed line already padded; a short line needs only its first blocks of sixteen.
            constexpr std::size_t kWidth = SummaryColumn::size();
            const std::size_t blocks = (line.length() + 15) / 16 * 16;
            if (blocks < kWidth) {
                std::memset(out, ' ', kWidth);
                upper_copy(raw.data(), blocks, out);
            } else {
                upper_copy(raw.data(), kWidth, out);
            }
            return true;
        }
        m_done = true;
        return false;
    }

    // The label of the last table-start line met in the region, as NOMBRE holds it.
    bool labelled() const { return m_labelled; }
    const TableLabel& label() const { return m_label; }

private:
    TextSource& m_module;
    std::string_view m_wanted;
    const RegionRule m_rule;
    ListState m_state;
    bool m_done = false;
    bool m_labelled = false;
    TableLabel m_label;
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

void Analysis::ANALIZAR1(LabelFeed& feed) {
    struct Closing { // the scan of module 2 waits for the end of the labels, failure or not
        LabelFeed& feed;
        ~Closing() { feed.close(); }
    } closing{feed};
    ACCION1 = kAnalisis1;
    m_progress.refresh_accion1(ACCION1);
    m_archivo1.start();
    scan(Which::First, nullptr, &feed);
}

void Analysis::ANALIZAR2_alongside(LabelFeed& feed, Analysis* alone) {
    m_alongside = std::make_unique<detail::Alongside>(feed);
    m_archivo2.start();
    if (alone != nullptr)
        alone->start_alone_scan();
    Scanner scanner(*this, m_progress, *m_alongside);
    ScanState state = first_scan_state(m_rule);
    AloneScan other(alone, alone != nullptr ? &alone->m_progress : nullptr);
    while (!m_archivo2.at_end()) {
        if (state == ScanState::Done && other.done())
            break;
        const ModuleLine& raw = m_archivo2.read_next();
        const LineView line(raw, m_archivo2.filled());
        if (state != ScanState::Done)
            state = scanner.next(state, line);
        other.next(line);
    }
    scanner.finish(state);
    other.finish();
}

// Each entry's counts as the last rewrite left them, then the last lookup's fetch: the last
// fetch is of the entry that lookup found, or of the last entry, and nothing rewrote after it
// but the rewrite that ends every table found.
void Analysis::settle_alongside() {
    m_listings.reset();
    ACCION1 = kAnalisis2;
    if (!m_alongside)
        return;
    detail::Alongside& aside = *m_alongside;
    aside.settle();
    TableEntry& buffer = TABLAS1.buffer();
    for (std::size_t i = 0; i < aside.stored.size(); ++i) {
        const detail::Alongside::Stored& s = aside.stored[i];
        if (s.order == 0)
            continue;
        TABLAS1.fetch(static_cast<std::int64_t>(i) + 1);
        buffer.KEYS2 = s.keys;
        buffer.CAMPOS2 = s.fields;
        buffer.GRUPOS2 = s.members;
        TABLAS1.rewrite();
    }
    if (aside.looked_up) {
        NOMBRE = aside.nombre;
        ACCION2 = NOMBRE.view();
        FOUND = aside.index > 0 ? 1 : 0;
        INDICE = aside.index > 0 ? aside.index : TABLAS1.count() + 1;
        TABLAS1.fetch(aside.index > 0 ? aside.index : TABLAS1.count());
    }
    m_alongside.reset();
}

// ANALIZAR1's steps before it reads a line, for a scan that another one's read feeds.
void Analysis::start_alone_scan() {
    ACCION1 = kAnalisis1;
    m_progress.refresh_accion1(ACCION1);
    m_listings.reset();
    long_labels.clear();
}

void Analysis::scan(Which which, Analysis* alone, LabelFeed* feed) {
    const bool first = which == Which::First;
    TextSource& module = first ? m_archivo1 : m_archivo2;

    detail::Listings* listings = nullptr;
    if (first) {
        long_labels.clear();
        m_listings = m_gather_listings ? std::make_unique<detail::Listings>(m_rule) : nullptr;
        listings = m_listings.get();
    } else if (m_listings && m_listings->stage == detail::Listings::Stage::First) {
        listings = m_listings.get();
    } else {
        m_listings.reset();
    }
    if (listings != nullptr)
        listings->begin(first ? 0 : 1);

    std::optional<Scanner> scanning;
    if (feed != nullptr)
        scanning.emplace(*this, m_progress, *feed);
    else
        scanning.emplace(*this, m_progress, first);
    Scanner& scanner = *scanning;
    ScanState state = first_scan_state(m_rule);
    AloneScan other(alone, alone != nullptr ? &alone->m_progress : nullptr);
    while (!module.at_end()) {
        const bool listing = listings != nullptr && !listings->done();
        const bool mine = state != ScanState::Done || listing;
        if (!mine && other.done())
            break;
        const ModuleLine& raw = module.read_next();
        const LineView line(raw, module.filled());
        if (mine) {
            if (listing)
                listings->line(line);
            state = scanner.next(state, line);
        }
        other.next(line);
    }
    scanner.finish(state);
    other.finish();
    if (listings != nullptr) {
        listings->end();
        listings->stage =
            first ? detail::Listings::Stage::First : detail::Listings::Stage::Complete;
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
    summarise(true);
}

// The two modules are listed side by side, so that every row is appended once and whole. The
// progress calls, the working variables and the row buffer come out as listing one module and
// then the other leaves them: module 2's table-start lines are told once module 1 has ended.
std::int64_t Analysis::summarise(bool side_by_side) {
    m_resumen.empty();
    summary_module(kResumen1);
    if (!side_by_side || &m_archivo1 == &m_archivo2) { // one source is read at one place
        summarise_in_turn();
        return -1;
    }
    const std::string_view wanted = m_archivo_resumen.view();
    Lister one(m_archivo1, wanted, m_rule);
    Lister two(m_archivo2, wanted, m_rule);
    SummaryRecord& row = m_resumen.record();
    bool open1 = true;
    bool open2 = true;
    std::int64_t listed1 = 0;
    std::int64_t listed2 = 0;
    std::int64_t starts_waiting = 0; // module 2's, until module 1 has ended
    TableLabel waiting_label;
    std::int64_t first_differing = 0;
    while (open1 || open2) {
        bool has1 = false;
        bool has2 = false;
        bool started = false;
        if (open1) {
            has1 = one.next(row.TABLA1.data(), started);
            if (started)
                summary_table(one.label().view());
            if (has1) {
                ++listed1;
            } else {
                open1 = false;
                REGISTROS = listed1;
                summary_module(kResumen2);
                for (; starts_waiting > 0; --starts_waiting)
                    summary_table(waiting_label.view());
            }
        }
        if (open2) {
            has2 = two.next(row.TABLA2.data(), started);
            if (started && open1) {
                ++starts_waiting;
                waiting_label = two.label();
            } else if (started) {
                summary_table(two.label().view());
            }
            if (has2)
                ++listed2;
            else
                open2 = false;
        }
        if (!has1 && !has2)
            continue;
        if (!has1)
            row.TABLA1.clear();
        if (!has2)
            row.TABLA2.clear();
        const std::int64_t number = std::max(listed1, listed2);
        if (first_differing == 0 && lines_differ(row.TABLA1.view(), row.TABLA2.view()))
            first_differing = number;
        m_resumen.append();
    }
    PUNTERO = listed2 + 1;
    if (two.labelled())
        NOMBRE = two.label();
    else if (one.labelled())
        NOMBRE = one.label();
    // Module 2 fetched and rewrote the rows module 1 had appended: the row last fetched, and
    // the buffer holding its last row, stay as that leaves them.
    if (listed1 >= 1 && listed2 >= 1) {
        if (listed2 <= listed1) {
            m_resumen.fetch(listed2);
        } else {
            const SummaryRecord last = row;
            m_resumen.fetch(listed1);
            row = last;
        }
    }
    summary_done();
    return first_differing;
}

void Analysis::summarise_in_turn() {
    const std::string_view wanted = m_archivo_resumen.view();
    char listed[SummaryColumn::size()];
    const std::string_view line(listed, sizeof listed);
    const auto list = [&](TextSource& module, void (Analysis::*write)(std::string_view)) {
        bool started = false;
        Lister lister(module, wanted, m_rule);
        while (lister.next(listed, started)) {
            if (started)
                summary_table(lister.label().view());
            (this->*write)(line);
        }
        if (lister.labelled())
            NOMBRE = lister.label();
    };
    list(m_archivo1, &Analysis::write1);
    REGISTROS = m_resumen.count();
    summary_module(kResumen2);
    PUNTERO = 1;
    list(m_archivo2, &Analysis::write2);
    summary_done();
}

// From the last entry to the first, so that the positions still to be visited stay put.
void Analysis::purge() {
    TABLAS1.remove_from_last(purged);
    INDICE = 0;
}

// Reading the rows from the first up to the first that differs: the summary found that row as
// it appended the rows, so only the buffer is left as the reading would leave it.
bool Analysis::summary_differs(std::int64_t first_differing) {
    if (first_differing >= 0) {
        const std::int64_t stop = first_differing > 0 ? first_differing : m_resumen.count();
        if (stop > 0)
            m_resumen.fetch(stop);
        return first_differing > 0;
    }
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
        summarise_entry(nullptr, false);
    }
    m_progress.refresh_window();
}

void Analysis::start_over() {
    TABLAS1.clear();
    NOMBRE.clear();
    INDICE = 0;
    FOUND = 0;
    REGISTROS = 0;
    PUNTERO = 0;
    ACCION1.clear();
    ACCION2.clear();
    m_listings.reset();
    m_alongside.reset();
}

void Analysis::run_comparison() {
    ANALIZAR1();
    ANALIZAR2();
    DEPURAR();
    m_progress.refresh_window();
}

} // namespace cotejo
