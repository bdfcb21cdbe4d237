/*
 * Turns two folders, or pairs a caller has already made, into one exit status, one summary and a
 * report for each changed module. The folders' listings are merged into pairs, worker threads
 * compare the pairs, and the calling thread then adds up the statuses and prints. Each worker
 * writes only into the pair whose index it drew, so the shared counter is the sole thing the
 * threads contend for. Nothing is printed until the threads have been joined, which keeps the
 * output in the pairs' order however long each comparison takes. A pair's status serves as input
 * too: Same on entry means still to be compared.
 */
#include "cli/folders.h"

#include "cli/change_report.h"
#include "cli/cli.h"
#include "cli/comparer.h"
#include "cli/git_driver.h"
#include "cli/module_folder.h"
#include "cli/output.h"
#include "engine/line_text_source.h"
#include "engine/module_checks.h"
#include "platform/processors.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string_view>
#include <thread>

namespace cotejo::cli {

namespace {

using Status = PairStatus;

// These words go into every output format, so a change here alters the JSON and TSV as well as the
// text. The text summary also pads the words for Same and Changed to 10 columns, and a longer word
// there would make that subtraction wrap.
const char* status_word(Status s) {
    switch (s) {
    case Status::Same:
        return "same";
    case Status::Changed:
        return "changed";
    case Status::Added:
        return "added";
    case Status::Removed:
        return "removed";
    case Status::NoRegion:
        return "no region";
    case Status::Trouble:
        return "trouble";
    }
    return "";
}

// A merge of two lists, which finds the partners only if both are already in ascending pairing_key
// order. Keys a, c against b, c give a as Removed, b as Added and c as one pair to compare.
std::vector<ModulePair> pair_modules(const std::vector<FolderModule>& one,
                                     const std::vector<FolderModule>& two) {
    std::vector<ModulePair> pairs;
    std::size_t i = 0, j = 0;
    while (i < one.size() || j < two.size()) {
        // Negative takes from the first list, positive from the second and zero from both. An
        // exhausted list is tested first, so it is never indexed and the rest of the other list is
        // taken as it stands.
        const int order = i == one.size() ? 1
                          : j == two.size()
                              ? -1
                              : pairing_key(one[i].relative).compare(pairing_key(two[j].relative));
        ModulePair p;
        if (order <= 0) {
            p.relative = one[i].relative;
            p.path1 = one[i++].path;
        }
        if (order >= 0) {
            // When both versions have the module, the first folder's spelling names the pair, even
            // if the second spells it differently under the same key.
            if (p.relative.empty())
                p.relative = two[j].relative;
            p.path2 = two[j++].path;
        }
        // With both paths present the status stays at its default, Same, which is what lets
        // compare_pair take the pair up.
        p.status = p.path1.empty() ? Status::Added : p.path2.empty() ? Status::Removed : p.status;
        pairs.push_back(std::move(p));
    }
    return pairs;
}

// An entry with an empty label is left out of the count, though r.any may still find the module
// changed. A table where only comments changed counts only when comments were asked for.
std::size_t changed_tables(const decl::ChangeReport& r, bool with_comments) {
    std::size_t n = 0;
    for (const decl::TableChanges& t : r.tables)
        if (!t.label.empty() && (!t.changes.empty() || (with_comments && !t.comments.empty())))
            ++n;
    return n;
}

// True only when neither side declares the region. Either line ending is accepted here whatever
// the options say, because the question is only whether the declaration exists.
bool lacks_region_bytes(const std::string& one, const std::string& two) {
    for (const std::string* bytes : {&one, &two}) {
        MemoryByteSource source(*bytes);
        LineTextSource text(source, LineEnds::crlf_or_lf);
        if (declares_region(text))
            return false;
    }
    return true;
}

void compare_pair(ModulePair& p, const Options& o, bool color, unsigned workers) {
    if (p.status != Status::Same) // added, removed, or trouble found before
        return;
    const RegionRule region = o.whole_module ? RegionRule::DataSection : RegionRule::Marked;
    // The head goes into the report itself, so its exit status has to be set from the result
    // before the report is written below.
    Report head{p.path1, p.path2, kSame, color, nullptr};
    std::ostringstream out;
    Trouble trouble = Trouble::None;
    if (o.changes) {
        const ChangeReportOptions options{o.comments, o.ends == LineEnds::crlf_or_lf, region};
        decl::ChangeReport r;
        trouble = p.held ? run_changes(HeldModule{p.path1, p.bytes1}, HeldModule{p.path2, p.bytes2},
                                       options, r, &p.error)
                         : run_changes(p.path1, p.path2, options, r, &p.error);
        if (trouble == Trouble::None) {
            p.status = r.any(o.comments) ? Status::Changed : Status::Same;
            p.changed = changed_tables(r, o.comments);
            p.added = r.added.size();
            p.dropped = r.dropped.size();
            head.exit_status = p.status == Status::Changed ? kDifferent : kSame;
            const ChangeFormat format = o.format == Format::Json       ? ChangeFormat::Json
                                        : o.format == Format::Tsv      ? ChangeFormat::Tsv
                                        : o.format == Format::Markdown ? ChangeFormat::Markdown
                                                                       : ChangeFormat::Text;
            // An unchanged module writes nothing, and its empty report is what makes the printing
            // loops pass over it.
            if (p.status == Status::Changed)
                write_changes(out, format, r, options, head);
        }
    } else {
        ComparisonResult r;
        // The last field is one_thread: with several pairs running side by side, each comparison
        // is told not to start threads of its own.
        const RunSettings settings{o.ends, region, workers > 1};
        trouble = p.held ? run_comparison(HeldModule{p.path1, p.bytes1},
                                          HeldModule{p.path2, p.bytes2}, settings, r, &p.error)
                         : run_comparison(p.path1, p.path2, settings, r, &p.error);
        if (trouble == Trouble::None) {
            // The status can be Changed while the changed count is 0: a table found only in module
            // 2 gives 0 changed, 1 added, 0 dropped.
            p.status = r.any_different() ? Status::Changed : Status::Same;
            // A row counts once even if it is both marked and differs in its counts. Unlisted
            // tables are added to the same total, so the summary can show more changed tables than
            // the list has marks.
            for (const ComparisonRow& row : r.rows)
                p.changed += row.diferentes || row.counts_differ ? 1 : 0;
            for (const UnlistedTable& t : r.unlisted)
                p.changed += t.diferentes || t.counts.differ() ? 1 : 0;
            p.added = r.only_in_module2.size();
            p.dropped = r.only_in_module1.size();
            head.exit_status = p.status == Status::Changed ? kDifferent : kSame;
            if (p.status == Status::Changed && o.format == Format::Json)
                p.json = comparison_json(r, head);
            else if (p.status == Status::Changed)
                write_comparison(out, o.format, r, head);
        }
    }
    // Procedure modules declare no tables: nothing to compare on either side.
    if (trouble == Trouble::NoRegion && (p.held ? lacks_region_bytes(p.bytes1, p.bytes2)
                                                : lacks_region(p.path1) && lacks_region(p.path2))) {
        // Reached only if both sides lack the region; if just one does, the pair remains Trouble
        // and its message is kept. The error is cleared because the JSON output prints any error
        // text that is not empty.
        p.status = Status::NoRegion;
        p.error.clear();
        return;
    }
    if (trouble != Trouble::None) {
        p.status = Status::Trouble;
        return;
    }
    // The change report exists only as written text, so for JSON it is parsed back to be nested in
    // the common document as an object rather than a string. The table list has filled p.json
    // directly by now, and its stream is empty.
    if (o.format == Format::Json && o.changes && p.status == Status::Changed)
        p.json = nlohmann::ordered_json::parse(out.str());
    else
        p.report = out.str();
}

// Each pair on one of the processors the process may use; the results keep their places.
// COTEJO_THREADS=1 or 4, as for the table list, lets the tests run either way on any machine.
void compare_all(std::vector<ModulePair>& pairs, const Options& o, bool color) {
    const char* forced = std::getenv("COTEJO_THREADS");
    const unsigned wanted = forced && std::string_view(forced) == "1" ? 1u
                            : forced && std::string_view(forced) == "4"
                                ? 4u
                                : platform::usable_processors();
    // No more workers than pairs, and at least one even if there are no pairs. Three pairs on
    // eight processors give 3 workers: two new threads and the calling one.
    const unsigned workers = std::max(1u, std::min<unsigned>(wanted, unsigned(pairs.size())));
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands each index to a single worker, so the pairs need no lock.
        // With 2 pairs, the draws 0 and 1 are compared and any worker that draws 2 or more stops.
        for (std::size_t k; (k = next++) < pairs.size();) {
            // An exception that left a thread's function would end the whole process. Caught here,
            // it costs only its own pair, and the worker goes on to the next.
            try {
                compare_pair(pairs[k], o, color, workers);
            } catch (const std::exception& e) {
                pairs[k].status = Status::Trouble;
                pairs[k].error =
                    std::string("cannot compare '") + pairs[k].relative + "': " + e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread is a worker too.
    for (unsigned t = 1; t < workers; ++t)
        threads.emplace_back(work);
    work();
    // The threads hold references to this function's locals and write into the pairs, so they must
    // finish before it returns and the results are read.
    for (std::thread& t : threads)
        t.join();
}

// Puts the module's name before each line, so that the rows of many reports can share one table.
// With skip_header, the text "h", "x" and the column m give only the line m, TAB, x. A last line
// without a line end gains one.
std::string prefixed(const std::string& text, const std::string& column, bool skip_header) {
    std::string out;
    std::size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        if (!(first && skip_header))
            out += tsv_escape(column) + '\t' + line + '\n';
        first = false;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// Without a line end, find gives npos and substr returns the whole text.
std::string header_of(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Padding goes by the width shown() reports, not by the byte count of the name. The first column
// is at least as wide as "module", which keeps width - 6 from wrapping. The status and changed
// columns take 10 each, matching the heading's 6 letters, 7 blanks and 7 letters; the last two
// take 8 each.
void write_summary_text(std::ostream& out, const std::vector<ModulePair>& pairs) {
    std::size_t width = std::string("module").size();
    for (const ModulePair& p : pairs)
        width = std::max(width, shown(p.relative).width);
    out << "module" << std::string(width - 6 + 2, ' ') << "status       changed   added dropped\n";
    for (const ModulePair& p : pairs) {
        const Shown name = shown(p.relative);
        const std::string status = status_word(p.status);
        out << name.text << std::string(width - name.width + 2, ' ') << status;
        if (p.status == Status::Same || p.status == Status::Changed)
            out << std::string(10 - status.size(), ' ') << pad_left(std::to_string(p.changed), 10)
                << pad_left(std::to_string(p.added), 8) << pad_left(std::to_string(p.dropped), 8);
        out << '\n';
    }
}

} // namespace

int run_folders(const Options& o, std::ostream& out, std::ostream& err, bool color) {
    constexpr const char* kProgram = "cotejotabs-cli: ";
    std::vector<FolderModule> one, two;
    std::string error;
    // The second folder is not listed if the first fails, so error holds the message of the one
    // that stopped the run.
    if (!list_modules(o.module1, o.recursive, one, &error) ||
        !list_modules(o.module2, o.recursive, two, &error)) {
        err << kProgram << error << '\n';
        return kFailure;
    }
    // Nothing to compare is more likely a slip (the modules lie further down) than an answer.
    if (one.empty() && two.empty()) {
        err << kProgram << "no .clw module in '" << terminal_text(o.module1) << "' nor in '"
            << terminal_text(o.module2) << "'"
            << (o.recursive ? "" : " (--recursive looks below them too)") << '\n';
        return kFailure;
    }
    std::vector<ModulePair> pairs = pair_modules(one, two);
    return compare_module_pairs(pairs, o, "folders", o.module1, o.module2, out, err, color);
}

int compare_module_pairs(std::vector<ModulePair>& pairs, const Options& o, const char* kind,
                         const std::string& side1, const std::string& side2, std::ostream& out,
                         std::ostream& err, bool color) {
    constexpr const char* kProgram = "cotejotabs-cli: ";
    // Colour codes belong in text output alone; in the other formats they would become part of the
    // data.
    compare_all(pairs, o, color && o.format == Format::Text);

    // Trouble outranks a difference, whichever comes first. Changed, Trouble, Added gives
    // kDifferent, then kFailure, and the last test leaves kFailure alone because status is no
    // longer kSame. A pair without a region counts as no difference.
    int status = kSame;
    for (const ModulePair& p : pairs) {
        if (p.status == Status::Trouble) {
            status = kFailure;
            err << kProgram << p.error << '\n';
        } else if (p.status != Status::Same && p.status != Status::NoRegion && status == kSame) {
            status = kDifferent;
        }
    }
    // Quiet drops the summary and reports only; the error lines have already gone out above.
    if (o.quiet)
        return status;

    switch (o.format) {
    case Format::Text:
        write_summary_text(out, pairs);
        for (const ModulePair& p : pairs)
            if (!p.report.empty())
                out << "\n== " << shown(p.relative).text << " ==\n\n" << p.report;
        break;
    case Format::Markdown:
        out << "### Modules\n\n| Module | Status | Tables changed | Added | Dropped |\n"
            << "|---|---|---|---|---|\n";
        for (const ModulePair& p : pairs)
            out << "| " << markdown_path(p.relative) << " | " << status_word(p.status) << " | "
                << p.changed << " | " << p.added << " | " << p.dropped << " |\n";
        for (const ModulePair& p : pairs)
            if (!p.report.empty())
                out << "\n## " << markdown_path(p.relative) << "\n\n" << p.report;
        break;
    case Format::Tsv: {
        // The header comes from the first report that has text, and each report's own header is
        // then dropped, so it appears once. The "#module" lines follow all the rows and cover
        // every pair, including those without a report.
        bool header = false;
        for (const ModulePair& p : pairs) {
            if (p.report.empty())
                continue;
            if (!header)
                out << "module\t" << header_of(p.report) << '\n';
            header = true;
            out << prefixed(p.report, p.relative, true);
        }
        for (const ModulePair& p : pairs)
            out << "#module\t" << tsv_escape(p.relative) << '\t' << status_word(p.status) << '\t'
                << p.changed << '\t' << p.added << '\t' << p.dropped << '\n';
        break;
    }
    case Format::Json: {
        // Built after the loop above, so the head carries the status over all modules, while each
        // nested report keeps the status of its own pair.
        Report head{side1, side2, status, false, nullptr};
        nlohmann::ordered_json doc = json_head(kind, head);
        nlohmann::ordered_json modules = nlohmann::ordered_json::array();
        for (const ModulePair& p : pairs) {
            nlohmann::ordered_json m = {{"module", p.relative},
                                        {"status", status_word(p.status)},
                                        {"tables_changed", p.changed},
                                        {"tables_added", p.added},
                                        {"tables_dropped", p.dropped}};
            if (!p.error.empty())
                m["error"] = p.error;
            if (!p.json.is_null())
                m["report"] = p.json;
            modules.push_back(std::move(m));
        }
        doc["modules"] = std::move(modules);
        doc["exit_status"] = status;
        write_json(out, doc);
        break;
    }
    }
    return status;
}

} // namespace cotejo::cli
