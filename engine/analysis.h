#pragma once

#include "engine/progress_sink.h"
#include "engine/region_rule.h"
#include "engine/summary_table.h"
#include "engine/table_list.h"
#include "engine/text_source.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cotejo {

class LabelFeed;

namespace detail {
class Listings;
struct Alongside;
} // namespace detail

using SummaryName = FixedText<100>; // ARCHIVO_RESUMEN

// The working state of the analysis window procedure and its engine routines.
class Analysis {
public:
    Analysis(TextSource& ARCHIVO1, TextSource& ARCHIVO2, SummaryTable& RESUMEN,
             SummaryName& ARCHIVO_RESUMEN, ProgressSink& progress);
    ~Analysis();
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    void ANALIZAR1();
    void ANALIZAR2();
    // ANALIZAR1 telling feed the label of every entry it appends, then closing it, failed or not.
    void ANALIZAR1(LabelFeed& feed);
    // ANALIZAR2 on a thread of its own while ANALIZAR1(feed) runs on another: it reads module 2
    // only (a source apart from module 1's, even for the same file), takes module 1's labels
    // from feed, refreshes no progress and gathers no listings.
    // Once both have ended, settle_alongside() leaves TABLAS1, its buffer and the working
    // variables as ANALIZAR2 would have left them.
    // With alone, it also does in the same read what ANALIZAR2(alone) does for alone.
    void ANALIZAR2_alongside(LabelFeed& feed, Analysis* alone = nullptr);
    void settle_alongside();
    // ANALIZAR2, and in the same read of module 2 what alone.ANALIZAR1() would make of it, when
    // alone reads this module 2 as its first module and gathers no listings.
    void ANALIZAR2(Analysis& alone);
    void RESUMIR();
    void DEPURAR(); // purge, then marks from the listings ANALIZAR1 and ANALIZAR2 gathered
    // The entries the purge drops: those module 2 counts no field for.
    static bool purged(const TableEntry& entry) { return entry.CAMPOS2 == 0; }
    void DEPURAR_POR_TABLA(); // the same, running RESUMIR table by table: the reference
    void run_comparison();    // ANALIZAR1, ANALIZAR2, DEPURAR, then the whole window refreshed
    // TABLAS1 empty and the working variables blank or 0, as when the window opened, for a run
    // over the same modules again.
    void start_over();
    // Off where DEPURAR will not follow the scans: they then gather no listings for it (and
    // DEPURAR, if it runs all the same, reads the modules once more).
    void gather_listings(bool gather) { m_gather_listings = gather; }
    // Where the scans and RESUMIR find each module's region: Marked unless set otherwise.
    void set_region_rule(RegionRule rule) { m_rule = rule; }
    RegionRule region_rule() const { return m_rule; }
    // While the scans' listings are held (from the end of ANALIZAR2, or adopt_listings, until
    // DEPURAR frees them): the mark RESUMIR would give the table with this label, found
    // without reading the modules again. The comparer marks its whole list this way.
    bool listed_differs(const TableLabel& label) const;
    // Listings of both modules gathered apart from the scans (stage Complete), for DEPURAR.
    void adopt_listings(std::unique_ptr<detail::Listings> listings);

    // The whole label of every entry ANALIZAR1 appended whose label NOMBRE cuts, in entry
    // order: the comparer tells tables apart by whole labels.
    struct LongLabel {
        std::int64_t entry;
        std::string label; // upper-cased, trailing blanks removed
    };
    std::vector<LongLabel> long_labels;

    TableList TABLAS1;
    TableLabel NOMBRE;
    std::int64_t INDICE = 0;
    std::uint8_t FOUND = 0;
    std::int64_t REGISTROS = 0;
    std::int64_t PUNTERO = 0;
    ProgressText ACCION1;
    ProgressText ACCION2;

private:
    enum class Which { First, Second };
    void scan(Which which, Analysis* alone = nullptr, LabelFeed* feed = nullptr);
    void start_alone_scan();
    // RESUMIR; the number of its first row whose two lines differ, 0 when none does, -1 when
    // the rows were not looked at. Not side by side, the modules are listed one after the
    // other, appending module 1's rows and then fetching and rewriting them for module 2.
    std::int64_t summarise(bool side_by_side);
    void summarise_in_turn();
    void write1(std::string_view listed);
    void write2(std::string_view listed);
    void purge();
    bool summary_differs(std::int64_t first_differing); // RESUMEN read for the mark
    // RESUMIR's steps, as it shows them.
    void summary_module(std::string_view accion1);
    void summary_table(std::string_view label);
    void summary_done();
    // The purge's step for the entry in the buffer: RESUMIR for its table, then its mark. Without
    // listings RESUMIR runs; with them, the table's listing gives the progress, REGISTROS and
    // PUNTERO that RESUMIR would leave, and the mark, and RESUMEN is left alone.
    // The table-by-table reference summarises with the modules listed in turn.
    void summarise_entry(const detail::Listings* listings, bool side_by_side = true);

    static constexpr std::string_view kResumen1 = "RESUMEN 1";
    static constexpr std::string_view kResumen2 = "RESUMEN 2";
    static constexpr std::string_view kFinalizado = "PROCESO FINALIZADO";

    TextSource& m_archivo1;
    TextSource& m_archivo2;
    SummaryTable& m_resumen;
    SummaryName& m_archivo_resumen;
    ProgressSink& m_progress;
    // Every table's listing, gathered while ANALIZAR1 and ANALIZAR2 read the modules, so that
    // DEPURAR need not read them again.
    std::unique_ptr<detail::Listings> m_listings;
    std::unique_ptr<detail::Alongside> m_alongside; // ANALIZAR2_alongside's outcome
    bool m_gather_listings = true;
    RegionRule m_rule = RegionRule::Marked;
};

} // namespace cotejo
