#include "cli/comparer.h"

#include "cli/module_file.h"
#include "engine/analysis.h"
#include "engine/cp1252.h"
#include "engine/label_feed.h"
#include "engine/line_tests.h"
#include "engine/line_text_source.h"
#include "engine/listings.h"
#include "engine/module_checks.h"
#include "engine/summary_rules.h"
#include "platform/processors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

namespace cotejo::cli {

namespace {

std::string quoted(const std::string& path) {
    return "'" + terminal_text(path) + "'";
}

std::string failure(const std::string& path, const std::string& why) {
    return "cannot read module " + quoted(path) + ": " + why;
}

} // namespace

Trouble open_module(ModuleFile& file, const std::string& path, const RunSettings& settings,
                    std::string* error) {
    std::string why;
    if (!file.holds() && !file.open(path, &why)) {
        if (error)
            *error = file.too_large()
                         ? "module " + quoted(path) + " is larger than " + size_words(file.bound())
                         : failure(path, why);
        return Trouble::Unreadable;
    }
    if (file.no_module())
        return Trouble::None;
    if (settings.ends == LineEnds::crlf && lines_end_in_lf_alone(file)) {
        if (error)
            *error = "module " + quoted(path) +
                     " was read as a single line: its lines end in LF alone "
                     "(--lf reads a lone LF as a line end too)";
        return Trouble::LfLineEnds;
    }
    if (settings.region == RegionRule::DataSection)
        return Trouble::None;
    RegionLine region = RegionLine::Found;
    if (settings.ends == LineEnds::crlf) {
        region = find_region_line(file);
    } else {
        LineTextSource text(file, settings.ends);
        region = declares_region(text) ? RegionLine::Found : RegionLine::Missing;
    }
    if (region == RegionLine::AmongLfEnds && !file.failed()) {
        if (error)
            *error = "module " + quoted(path) +
                     " has its \"!region File Declaration\" line among lines that end in LF "
                     "alone (--lf reads a lone LF as a line end too)";
        return Trouble::LfLineEnds;
    }
    if (region == RegionLine::Missing && !file.failed()) {
        if (error)
            *error = "module " + quoted(path) +
                     " has no line containing \"!region File Declaration\" (Clarion 6 modules "
                     "have no region: --whole-module compares the FILE structures of the data "
                     "section instead)";
        return Trouble::NoRegion;
    }
    return module_read_whole(file, path, error);
}

// A read error reads as the end of the module, so the result would be silently short.
Trouble module_read_whole(const ModuleFile& file, const std::string& path, std::string* error) {
    if (!file.failed())
        return Trouble::None;
    if (error)
        *error = failure(path, file.error());
    return Trouble::Unreadable;
}

namespace {

// One module opened read-only, as the engine's text source.
struct Module {
    ModuleFile file;
    std::unique_ptr<LineTextSource> text;
    std::string path;

    Trouble open(const std::string& name, const RunSettings& settings, std::string* error,
                 const std::string* held = nullptr) {
        path = name;
        if (held)
            file.hold(*held);
        const Trouble t = open_module(file, path, settings, error);
        if (t == Trouble::None)
            text = std::make_unique<LineTextSource>(file, settings.ends);
        return t;
    }

    Trouble read_whole(std::string* error) const { return module_read_whole(file, path, error); }
};

struct Modules {
    Module one;
    Module two;

    Trouble open(const std::string& module1, const std::string& module2,
                 const RunSettings& settings, std::string* error,
                 const std::string* held1 = nullptr, const std::string* held2 = nullptr) {
        if (const Trouble t = one.open(module1, settings, error, held1); t != Trouble::None)
            return t;
        return two.open(module2, settings, error, held2);
    }
    Trouble read_whole(std::string* error) const {
        if (const Trouble t = one.read_whole(error); t != Trouble::None)
            return t;
        return two.read_whole(error);
    }
};

// Labels, each once, in the order first inserted (equal labels are the same blank-padded
// bytes). The table holds 4-byte places in that order, not labels: 30,000 labels take about
// 0.9 MB, where a table of the labels themselves would take 2 MB.
class LabelSet {
public:
    bool insert(const TableLabel& label) { // true when it was not there yet
        if (m_labels.size() + 1 > m_slots.size() / 4 * 3)
            rehash(m_slots.empty() ? 64 : m_slots.size() * 2);
        for (std::size_t i = LabelHash{}(label)&m_mask;; i = (i + 1) & m_mask) {
            if (m_slots[i] == 0) {
                m_labels.push_back(label);
                m_slots[i] = static_cast<std::uint32_t>(m_labels.size());
                return true;
            }
            if (LabelEqual{}(m_labels[m_slots[i] - 1], label))
                return false;
        }
    }
    bool contains(const TableLabel& label) const {
        if (m_slots.empty())
            return false;
        for (std::size_t i = LabelHash{}(label)&m_mask;; i = (i + 1) & m_mask) {
            if (m_slots[i] == 0)
                return false;
            if (LabelEqual{}(m_labels[m_slots[i] - 1], label))
                return true;
        }
    }
    void reserve(std::size_t n) {
        m_labels.reserve(n);
        std::size_t slots = m_slots.empty() ? 64 : m_slots.size();
        while (n > slots / 4 * 3)
            slots *= 2;
        if (slots > m_slots.size())
            rehash(slots);
    }
    const std::vector<TableLabel>& labels() const { return m_labels; }

private:
    void rehash(std::size_t slots) {
        m_slots.assign(slots, 0);
        m_mask = slots - 1;
        for (std::size_t k = 0; k < m_labels.size(); ++k)
            for (std::size_t i = LabelHash{}(m_labels[k]) & m_mask;; i = (i + 1) & m_mask)
                if (m_slots[i] == 0) {
                    m_slots[i] = static_cast<std::uint32_t>(k + 1);
                    break;
                }
    }

    std::vector<TableLabel> m_labels;
    std::vector<std::uint32_t> m_slots; // a place in m_labels plus 1; 0 is a free slot
    std::size_t m_mask = 0;
};

// What the printed list needs of the scans alone, made while the listings may still be
// gathered: each module's labels, and the rows of the entries the purge keeps, in list order.
// Their marks come from the listings once these are complete; the list itself is never
// purged, so the entries the purge would drop stay where they are.
struct ScannedLists {
    LabelSet in1, in2;              // each module's labels
    std::vector<std::int64_t> kept; // entries of the list the purge keeps
    std::vector<ComparisonRow> rows;
    std::vector<TableLabel> repeated; // labels a module declares more than once

    void of_module2_alone(const TableList& alone) {
        in2.reserve(static_cast<std::size_t>(alone.count()));
        for (std::int64_t n = 1; n <= alone.count(); ++n)
            if (!in2.insert(alone.at(n).NOMBRE))
                repeated.push_back(alone.at(n).NOMBRE);
    }

    void of_list(const TableList& list) {
        const auto count = static_cast<std::size_t>(list.count());
        in1.reserve(count);
        rows.reserve(count);
        kept.reserve(count);
        for (std::int64_t n = 1; n <= list.count(); ++n) {
            const TableEntry& e = list.at(n);
            const bool first = in1.insert(e.NOMBRE);
            if (!first)
                repeated.push_back(e.NOMBRE);
            if (!Analysis::purged(e)) {
                kept.push_back(n);
                rows.push_back({e.NOMBRE.str(), e.CAMPOS1, e.GRUPOS1, e.KEYS1, e.CAMPOS2, e.GRUPOS2,
                                e.KEYS2, false, false});
            }
        }
    }

    // Each row marked as DEPURAR would mark its entry.
    void mark(const Analysis& analysis) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].diferentes = analysis.listed_differs(analysis.TABLAS1.at(kept[i]).NOMBRE);
    }
};

Counts counts_of(const TableEntry& one, const TableEntry& two) { // each as module 1's counts
    return {one.CAMPOS1, one.GRUPOS1, one.KEYS1, two.CAMPOS1, two.GRUPOS1, two.KEYS1};
}

// Tables matched by whole label and place among the tables of that label, where the stored
// labels do not tell them apart: a stored label that a module declares more than once, or
// that cuts some table's label. Only those tables are looked at; every other stored label
// stands for one table in each module, and matching by it is matching by whole label.
class WholeLabels {
public:
    struct Table {
        std::int64_t entry;
        std::string_view label;   // whole: into the scan's list or its long labels
        std::int64_t partner = 0; // the other module's entry, 0 when it has none
        bool first = false;       // the first entry of its stored label in its module
    };

    // one: module 1's scan (its list never purged); two: module 2 scanned alone. Both must
    // outlive this.
    WholeLabels(const Analysis& one, const Analysis& two, const std::vector<TableLabel>& repeated) {
        for (const TableLabel& label : repeated)
            m_shared.insert(label);
        for (const Analysis* a : {&one, &two})
            for (const Analysis::LongLabel& l : a->long_labels)
                m_shared.insert(a->TABLAS1.at(l.entry).NOMBRE);
        if (m_shared.labels().empty())
            return;
        gather(one, m_tables1);
        gather(two, m_tables2);
        match();
        for (const auto* tables : {&m_tables1, &m_tables2})
            for (const Table& t : *tables)
                note_group(t);
    }

    // The sets of whole labels that share a stored label, each in declaration order.
    std::vector<std::vector<std::string>> taken_for_one() const {
        std::vector<std::vector<std::string>> sets;
        for (const auto& labels : m_groups)
            if (labels.size() > 1)
                sets.emplace_back(labels.begin(), labels.end());
        return sets;
    }

    // Walks a module's entries in order: for entry n, its matched table, or nullptr when its
    // stored label is one table's in each module.
    class Walk {
    public:
        explicit Walk(const std::vector<Table>& tables) : m_tables(tables) {}
        const Table* at(std::int64_t n) {
            while (m_next < m_tables.size() && m_tables[m_next].entry < n)
                ++m_next;
            return m_next < m_tables.size() && m_tables[m_next].entry == n ? &m_tables[m_next]
                                                                           : nullptr;
        }

    private:
        const std::vector<Table>& m_tables;
        std::size_t m_next = 0;
    };

    Walk walk1() const { return Walk(m_tables1); }
    Walk walk2() const { return Walk(m_tables2); }

private:
    void gather(const Analysis& a, std::vector<Table>& tables) {
        auto long_label = a.long_labels.begin();
        LabelSet met;
        for (std::int64_t n = 1; n <= a.TABLAS1.count(); ++n) {
            const TableLabel& label = a.TABLAS1.at(n).NOMBRE;
            if (!m_shared.contains(label))
                continue;
            while (long_label != a.long_labels.end() && long_label->entry < n)
                ++long_label;
            const bool cut = long_label != a.long_labels.end() && long_label->entry == n;
            tables.push_back({n, cut ? std::string_view(long_label->label) : label.clipped(), 0,
                              met.insert(label)});
        }
    }

    // The k-th table of a whole label in module 1 with the k-th of that label in module 2:
    // both sorted by label, equal labels in declaration order, then walked side by side.
    void match() {
        const auto by_label = [](std::vector<Table>& tables) {
            std::vector<std::size_t> order(tables.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
                return tables[x].label < tables[y].label;
            });
            return order;
        };
        const std::vector<std::size_t> one = by_label(m_tables1);
        const std::vector<std::size_t> two = by_label(m_tables2);
        for (std::size_t i = 0, j = 0; i < one.size() && j < two.size();) {
            Table& a = m_tables1[one[i]];
            Table& b = m_tables2[two[j]];
            if (a.label < b.label) {
                ++i;
            } else if (b.label < a.label) {
                ++j;
            } else {
                a.partner = b.entry;
                b.partner = a.entry;
                ++i;
                ++j;
            }
        }
    }

    void note_group(const Table& t) {
        const TableLabel stored(t.label);
        const std::size_t group = m_group_of.insert(stored, m_groups.size());
        if (group == m_groups.size())
            m_groups.emplace_back();
        if (m_grouped.insert(t.label).second)
            m_groups[group].push_back(t.label);
    }

    LabelSet m_shared;
    std::vector<Table> m_tables1, m_tables2;
    LabelIndex<std::size_t> m_group_of;
    std::vector<std::vector<std::string_view>> m_groups;
    std::unordered_set<std::string_view> m_grouped;
};

// A module's lines as they are read, shown to the listings too while these still need them.
class ListingTap : public TextSource {
public:
    ListingTap(TextSource& module, detail::Listings& listings, int index)
        : m_module(module), m_listings(listings), m_index(index) {}

    void start() override {
        m_module.start();
        m_listings.begin(m_index);
    }
    bool at_end() override { return m_module.at_end(); }
    const ModuleLine& read_next() override {
        const ModuleLine& raw = m_module.read_next();
        if (!m_listings.done())
            m_listings.line(LineView(raw, m_module.filled()));
        return raw;
    }
    std::size_t filled() const override { return m_module.filled(); }

    // The lines the listings still need past where the reading stopped, then their end.
    void finish() {
        while (!m_listings.done() && !m_module.at_end())
            read_next();
        m_listings.end();
    }

private:
    TextSource& m_module;
    detail::Listings& m_listings;
    const int m_index;
};

// Work on a thread of its own, or right away when the system gives no thread; join() hands
// on what it threw (out of memory, say).
class Background {
public:
    explicit Background(std::function<void()> work) : m_work(std::move(work)) {
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            run();
        }
    }
    ~Background() {
        if (m_thread.joinable())
            m_thread.join();
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    void join() {
        if (m_thread.joinable())
            m_thread.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void run() {
        try {
            m_work();
        } catch (...) {
            m_failure = std::current_exception();
        }
    }

    std::function<void()> m_work;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace

bool ComparisonResult::any_different() const {
    if (!only_in_module1.empty() || !only_in_module2.empty())
        return true;
    for (const auto& row : rows)
        if (row.diferentes || row.counts_differ)
            return true;
    for (const auto& table : unlisted)
        if (table.diferentes || table.counts.differ())
            return true;
    return false;
}

bool SummaryResult::any_highlighted() const {
    for (const auto& row : rows)
        if (row.resaltada)
            return true;
    return false;
}

std::string normalise_label(const std::string& label) {
    TableLabel stored(upper(label));
    return stored.str();
}

std::string_view report_text(std::string_view column) {
    return without_comment(column);
}

bool rows_highlighted(const SummaryRecord& row) {
    return lines_differ(row.TABLA1.view(), row.TABLA2.view());
}

bool rows_marked_in_report(const SummaryRecord& row) {
    return lines_differ_without_comments(row.TABLA1.view(), row.TABLA2.view());
}

std::string terminal_text(std::string_view bytes) {
    std::string out;
    const auto escape = [&](unsigned char b) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
    };
    for (std::size_t at = 0; at < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = utf8_sequence_length(bytes, at);
        // U+0080 to U+009F are C1 controls: a terminal may take U+009B for an escape.
        const bool c1 =
            length == 2 && b == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0;
        if (length == 0 || b < 0x20 || b == 0x7F || c1) {
            for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i)
                escape(static_cast<unsigned char>(bytes[at + i]));
            at += length == 0 ? 1 : length;
            continue;
        }
        out.append(bytes.substr(at, length));
        at += length;
    }
    return out;
}

namespace {

// The modules by name, or by the bytes held for them.
Trouble compare_tables_of(const std::string& module1, const std::string& module2,
                          const std::string* held1, const std::string* held2,
                          const RunSettings& settings, ComparisonResult& result,
                          std::string* error) {
    Modules modules;
    if (const Trouble t = modules.open(module1, module2, settings, error, held1, held2);
        t != Trouble::None)
        return t;
    MemorySummaryTable RESUMEN;
    SummaryName ARCHIVO_RESUMEN;
    NullProgressSink progress;
    // The window's scans, whose list is never purged: the rows leave out what DEPURAR would.
    Analysis analysis(*modules.one.text, *modules.two.text, RESUMEN, ARCHIVO_RESUMEN, progress);
    analysis.set_region_rule(settings.region);
    // What module 2 declares, as the scanner reads it alone.
    MemorySummaryTable scratch;
    SummaryName scratch_name;
    NullProgressSink progress2;
    // With four processors or more, each module's listings go to a thread of their own, each
    // with a reader of its own, and the scan of module 1 to a third, while this one runs both
    // scans of module 2 in one read alongside it; with fewer the scans run one after the other,
    // module 2's one read serving both of its scans.
    const std::unique_ptr<ModuleReader> reader1 = modules.one.file.another_reader();
    const std::unique_ptr<ModuleReader> reader2 = modules.two.file.another_reader();
    // Four threads on fewer processors only take turns, and need more memory than one.
    // COTEJO_THREADS=1 or 4 lets the tests run either way on any machine.
    const char* threads = std::getenv("COTEJO_THREADS");
    const std::string_view forced = threads != nullptr ? threads : "";
    const bool parallel = reader1 && reader2 && forced != "1" && !settings.one_thread &&
                          (forced == "4" || platform::usable_processors() >= 4);
    auto listings = std::make_unique<detail::Listings>(settings.region);
    std::optional<detail::Listings> listings2;
    std::optional<LineTextSource> text1, text2;
    std::optional<ListingTap> tap1, tap2;
    if (parallel) {
        listings2.emplace(*listings); // the same hash keys
        text1.emplace(*reader1, settings.ends);
        text2.emplace(*reader2, settings.ends);
        tap1.emplace(*text1, *listings, 0);
        tap2.emplace(*text2, *listings2, 1);
    }
    Analysis second(*modules.two.text, *modules.two.text, scratch, scratch_name, progress2);
    second.set_region_rule(settings.region);
    second.gather_listings(false); // only scanned
    ScannedLists lists;
    if (parallel) {
        Background one([&] {
            tap1->start();
            tap1->finish();
        });
        Background two([&] {
            tap2->start();
            tap2->finish();
        });
        // The scan of module 2 follows the scan of module 1 as it tells the labels; should
        // the system give no thread, the scan of module 1 has run through before this starts.
        analysis.gather_listings(false);
        LabelFeed feed;
        Background first([&] { analysis.ANALIZAR1(feed); });
        analysis.ANALIZAR2_alongside(feed, &second);
        // What needs only the scans is made while the listings' threads may still run.
        lists.of_module2_alone(second.TABLAS1);
        first.join();
        analysis.settle_alongside();
        lists.of_list(analysis.TABLAS1);
        one.join();
        two.join();
        listings->take_module(*listings2, 1);
        listings2.reset();
        listings->stage = detail::Listings::Stage::Complete;
        analysis.adopt_listings(std::move(listings));
    } else {
        analysis.ANALIZAR1();
        analysis.ANALIZAR2(second);
        lists.of_module2_alone(second.TABLAS1);
        lists.of_list(analysis.TABLAS1);
    }
    if (const Trouble t = modules.read_whole(error); t != Trouble::None)
        return t;
    if (parallel) {
        for (const auto& [reader, path] :
             {std::pair{reader1.get(), &module1}, std::pair{reader2.get(), &module2}}) {
            if (reader->failed()) {
                if (error)
                    *error = failure(*path, reader->error());
                return Trouble::Unreadable;
            }
        }
    }

    lists.mark(analysis);
    const WholeLabels whole(analysis, second, lists.repeated);
    const TableList& list1 = analysis.TABLAS1;
    const TableList& list2 = second.TABLAS1;
    result = {};
    result.rows = std::move(lists.rows);
    auto row_tables = whole.walk1();
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        ComparisonRow& row = result.rows[i];
        const WholeLabels::Table* t = row_tables.at(lists.kept[i]);
        row.counts_differ =
            t == nullptr
                ? row.counts().differ()
                : t->partner != 0 && counts_of(list1.at(t->entry), list2.at(t->partner)).differ();
    }
    const LabelSet& in1 = lists.in1;
    const LabelSet& in2 = lists.in2;
    auto tables1 = whole.walk1();
    for (std::int64_t n = 1; n <= list1.count(); ++n) {
        const TableEntry& e = list1.at(n);
        const WholeLabels::Table* t = tables1.at(n);
        if (t == nullptr ? !in2.contains(e.NOMBRE) : t->partner == 0) {
            result.only_in_module1.push_back(t != nullptr ? std::string(t->label) : e.NOMBRE.str());
        } else if (Analysis::purged(e)) {
            // Both declare it and the list leaves it out: compared all the same.
            const bool whole_counts = t != nullptr;
            result.unlisted.push_back(
                {whole_counts ? std::string(t->label) : e.NOMBRE.str(),
                 whole_counts
                     ? counts_of(e, list2.at(t->partner))
                     : Counts{e.CAMPOS1, e.GRUPOS1, e.KEYS1, e.CAMPOS2, e.GRUPOS2, e.KEYS2},
                 analysis.listed_differs(e.NOMBRE), whole_counts && !t->first});
        }
    }
    auto tables2 = whole.walk2();
    for (std::int64_t n = 1; n <= list2.count(); ++n) {
        const TableEntry& e = list2.at(n);
        const WholeLabels::Table* t = tables2.at(n);
        if (t == nullptr ? !in1.contains(e.NOMBRE) : t->partner == 0)
            result.only_in_module2.push_back(t != nullptr ? std::string(t->label) : e.NOMBRE.str());
    }
    result.taken_for_one = whole.taken_for_one();
    return Trouble::None;
}

} // namespace

Trouble run_comparison(const std::string& module1, const std::string& module2,
                       const RunSettings& settings, ComparisonResult& result, std::string* error) {
    return compare_tables_of(module1, module2, nullptr, nullptr, settings, result, error);
}

Trouble run_comparison(const HeldModule& one, const HeldModule& two, const RunSettings& settings,
                       ComparisonResult& result, std::string* error) {
    return compare_tables_of(one.name, two.name, &one.bytes, &two.bytes, settings, result, error);
}

Trouble run_listing(const std::string& module1, const std::string& module2,
                    const std::string& label, const RunSettings& settings, SummaryTable& RESUMEN,
                    Listing& listing, std::string* error) {
    Modules modules;
    if (const Trouble t = modules.open(module1, module2, settings, error); t != Trouble::None)
        return t;
    SummaryName ARCHIVO_RESUMEN(normalise_label(label));
    NullProgressSink progress;
    RESUMEN.empty();
    Analysis analysis(*modules.one.text, *modules.two.text, RESUMEN, ARCHIVO_RESUMEN, progress);
    analysis.set_region_rule(settings.region);
    analysis.RESUMIR();
    if (const Trouble t = modules.read_whole(error); t != Trouble::None)
        return t;

    listing.label = std::string(ARCHIVO_RESUMEN.clipped());
    listing.listed1 = analysis.REGISTROS;
    listing.listed2 = analysis.PUNTERO - 1;
    if (RESUMEN.count() == 0) {
        if (error)
            *error = "table '" + terminal_text(cp1252_to_utf8(listing.label)) +
                     "' is declared in neither module";
        return Trouble::UnknownTable;
    }
    return Trouble::None;
}

Trouble run_summary(const std::string& module1, const std::string& module2,
                    const std::string& label, const RunSettings& settings, SummaryResult& result,
                    std::string* error) {
    Listing listing;
    const Trouble t =
        run_listing(module1, module2, label, settings, result.RESUMEN, listing, error);
    result.label = listing.label;
    result.listed1 = listing.listed1;
    result.listed2 = listing.listed2;
    if (t != Trouble::None)
        return t;
    result.rows.clear();
    std::int64_t fila = 0;
    for (const SummaryRecord& row : result.RESUMEN.rows()) {
        result.rows.push_back({++fila, rows_highlighted(row), rows_marked_in_report(row),
                               row.TABLA1.str(), row.TABLA2.str()});
    }
    return Trouble::None;
}

} // namespace cotejo::cli
