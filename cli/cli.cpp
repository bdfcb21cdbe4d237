/*
 * Takes one command line from arguments to exit status. run() tries the modes in a fixed order,
 * and the first that applies returns: help and version, a PDF run handed to another program, git's
 * unmerged path, revisions, a solution, two folders, then two single modules. Two modules are
 * shown as git's line diff, a change report, a comparison of their tables, or one table's listing.
 * Results written to out return through finish(), so a failed write turns into kFailure, while
 * messages about trouble go to err.
 */
#include "cli/cli.h"

#include "cli/aligned_listing.h"
#include "cli/change_report.h"
#include "cli/folders.h"
#include "cli/git_driver.h"
#include "cli/git_revisions.h"
#include "cli/listing_rest.h"
#include "cli/module_folder.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/solution.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace cotejo::cli {

namespace {
constexpr const char* kProgram = "cotejotabs-cli";

// A stream keeps its failed state, so a write that failed well before the flush is caught here
// too: a run that found differences, status 1, then returns 2.
int finish(std::ostream& out, std::ostream& err, int status) {
    // A full disk or a closed pipe must not pass for a successful comparison. Nothing runs
    // between the write that failed and here, so errno is still that write's.
    out.flush();
    if (!out) {
        const int why = errno;
        err << kProgram << ": cannot write standard output"
            << (why != 0 ? std::string(": ") + std::strerror(why) : std::string()) << '\n';
        return kFailure;
    }
    return status;
}

// Only Auto looks at the terminal; Always gives color even into a pipe or with NO_COLOR set.
bool use_color(Color color, const Terminal& terminal) {
    switch (color) {
    case Color::Always:
        return true;
    case Color::Never:
        return false;
    case Color::Auto:
        break;
    }
    return terminal.stdout_is_terminal && !terminal.no_color;
}

// git stops at an external diff that exits non-zero, so in its driver mode a difference is
// success too; only trouble fails.
int driver_status(const Options& o, int status) {
    // Under git 1 becomes 0; without git_diff 1 stays 1, and kFailure passes through either way.
    return o.git_diff && status == kDifferent ? kSame : status;
}
// A table's listing ends at its first group's END, as the window's does: say what it left out.
void note_listing_rest(std::ostream& err, const Options& o, const std::string& label) {
    if (o.quiet)
        return;
    // Must stay the same choice as region in run(), or the lines counted here would come from
    // another part of the module than the listing did.
    const RegionRule rule = o.whole_module ? RegionRule::DataSection : RegionRule::Marked;
    const std::int64_t rest[2] = {lines_after_listing(o.module1, label, o.ends, rule),
                                  lines_after_listing(o.module2, label, o.ends, rule)};
    if (rest[0] == 0 && rest[1] == 0)
        return;
    const auto lines = [](std::int64_t n) {
        return std::to_string(n) + (n == 1 ? " line" : " lines");
    };
    // The sentence opens with the first module that has lines left. With rest {0, 3} it says 3
    // lines follow in module 2; with {1, 4} it says 1 line follows in module 1, then adds 4 in
    // module 2.
    const std::int64_t first = rest[0] > 0 ? rest[0] : rest[1];
    err << kProgram << ": the listing stopped at the end of the first group; " << lines(first)
        << " of the declaration " << (first == 1 ? "follows" : "follow") << " it in module "
        << (rest[0] > 0 ? 1 : 2);
    if (rest[0] > 0 && rest[1] > 0)
        err << ", " << rest[1] << " in module 2";
    err << ": --changes compares them\n";
}
} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Hooks& hooks, const Terminal& terminal) {
    errno = 0; // what finish() reads after a failed write is that write's reason alone
    // An empty std::function tests false, so either hook makes --pdf known to both the parser and
    // the help text.
    const bool with_pdf = hooks.pdf || hooks.pdf_program;
    const ParseResult parsed = parse_arguments(args, with_pdf);
    if (!parsed.error.empty()) {
        // Control bytes in the message come out as visible text, ESC as \x1B, so they cannot act
        // on the terminal.
        err << kProgram << ": " << terminal_text(parsed.error) << "\nTry '" << kProgram
            << " --help' for more information.\n";
        return kFailure;
    }
    // A reference into parsed, which lives until run() returns; report below points into its
    // git_diff.
    const Options& o = parsed.options;
    if (o.help) {
        out << help_text(with_pdf);
        return finish(out, err, kSame);
    }
    if (o.version) {
        out << kProgram << ' ' << COTEJO_VERSION << '\n';
        return finish(out, err, kSame);
    }
    // The other program's status is returned as it is, without finish(), since nothing has been
    // written to out yet.
    if (o.pdf && !hooks.pdf)
        return hooks.pdf_program(); // before anything reads a module or stdin
    // For an unmerged path git passes the name alone, so this must come before anything that uses
    // two modules.
    if (o.git_diff && o.git_diff->unmerged) {
        if (!o.quiet)
            write_unmerged(out, o.format, *o.git_diff);
        return finish(out, err, kSame);
    }
    if (o.revisions)
        return finish(out, err, run_revisions(o, out, err, use_color(o.color, terminal)));
    if (o.solution)
        return finish(out, err, run_solution(o, out, err, use_color(o.color, terminal)));
    // Folder mode is not asked for by an option: it needs both paths to be folders and no table. A
    // folder paired with a file goes on to the code below.
    if (!o.git_diff && !o.table && is_folder(o.module1) && is_folder(o.module2))
        return finish(out, err, run_folders(o, out, err, use_color(o.color, terminal)));
    if (o.recursive) {
        err << kProgram << ": --recursive goes with --solution DIR or with two folders\n";
        return kFailure;
    }
    std::string error;
    // A file without the region is no module to compare here: git shows its lines instead.
    if (o.git_diff && !o.whole_module && (lacks_region(o.module1) || lacks_region(o.module2))) {
        std::string old_bytes, new_bytes;
        // The pairs hold pointers, so copying them in the loop still fills old_bytes and
        // new_bytes.
        for (auto [file, bytes] : {std::pair{&o.module1, &old_bytes}, {&o.module2, &new_bytes}}) {
            if (!read_side(*file, *bytes, &error)) {
                error = with_git_names(o, "cannot read '" + terminal_text(*file) + "': " + error);
                err << kProgram << ": " << error << '\n';
                return kFailure;
            }
        }
        as_git_stores(*o.git_diff, old_bytes, new_bytes);
        if (!o.quiet)
            write_git_line_diff(out, *o.git_diff, o.module1, old_bytes, o.module2, new_bytes);
        // The same status whatever the diff shows, since git would stop at a non-zero one.
        return finish(out, err, kSame);
    }

    // kSame only fills the place: each mode below sets exit_status before it passes report to its
    // writer.
    Report report{o.module1, o.module2, kSame, use_color(o.color, terminal),
                  o.git_diff ? &*o.git_diff : nullptr};
    const RegionRule region = o.whole_module ? RegionRule::DataSection : RegionRule::Marked;
    const RunSettings settings{o.ends, region};
    if (o.changes) {
        const ChangeReportOptions options{o.comments, o.ends == LineEnds::crlf_or_lf, region};
        decl::ChangeReport changes;
        if (run_changes(o.module1, o.module2, options, changes, &error) != Trouble::None) {
            err << kProgram << ": " << with_git_names(o, error) << '\n';
            return kFailure;
        }
        // A format other than Json, Tsv and Markdown is written as Text.
        const ChangeFormat format = o.format == Format::Json       ? ChangeFormat::Json
                                    : o.format == Format::Tsv      ? ChangeFormat::Tsv
                                    : o.format == Format::Markdown ? ChangeFormat::Markdown
                                                                   : ChangeFormat::Text;
        // Worked out even when quiet, which drops the text but not the answer.
        report.exit_status = driver_status(o, changes.any(o.comments) ? kDifferent : kSame);
        if (!o.quiet)
            write_changes(out, format, changes, options, report);
        return finish(out, err, report.exit_status);
    }
    if (!o.table) {
        ComparisonResult result;
        if (run_comparison(o.module1, o.module2, settings, result, &error) != Trouble::None) {
            err << kProgram << ": " << with_git_names(o, error) << '\n';
            return kFailure;
        }
        // A table declared in one module alone counts as a difference, and so does an unlisted
        // table whose lines or counts differ.
        report.exit_status = driver_status(o, result.any_different() ? kDifferent : kSame);
        if (!o.quiet)
            write_comparison(out, o.format, result, report);
        return finish(out, err, report.exit_status);
    }

    if (o.align) {
        AlignedResult aligned;
        {
            // RESUMIR's rows as texts alone, dropped once lined up.
            CompactSummaryTable RESUMEN;
            Listing listing;
            if (run_listing(o.module1, o.module2, *o.table, settings, RESUMEN, listing, &error) !=
                Trouble::None) {
                err << kProgram << ": " << error << '\n';
                return kFailure;
            }
            // RESUMEN and listing end with this block, so aligned must not point into either.
            aligned = align_listing(RESUMEN, listing);
        }
        // The PDF is written even when quiet, and before the listing, so a failed export leaves
        // standard output empty.
        if (o.pdf) {
            // SummaryExport holds references, so summary has to outlive the call to hooks.pdf.
            const SummaryResult summary = aligned.summary();
            const SummaryExport data{summary, o.module1, o.module2, *o.pdf};
            if (!hooks.pdf(data, &error)) {
                err << kProgram << ": " << terminal_text(error) << '\n';
                return kFailure;
            }
        }
        report.exit_status = aligned.any_different() ? kDifferent : kSame;
        if (!o.quiet)
            write_aligned(out, o.format, aligned, report);
        note_listing_rest(err, o, aligned.label);
        return finish(out, err, report.exit_status);
    }
    SummaryResult result;
    // A label that neither module declares comes back as UnknownTable, so it ends in status 2 and
    // not in an empty listing.
    if (run_summary(o.module1, o.module2, *o.table, settings, result, &error) != Trouble::None) {
        err << kProgram << ": " << error << '\n';
        return kFailure;
    }
    if (o.pdf) {
        const SummaryExport data{result, o.module1, o.module2, *o.pdf};
        if (!hooks.pdf(data, &error)) {
            err << kProgram << ": " << terminal_text(error) << '\n';
            return kFailure;
        }
    }
    // One highlighted row is enough for status 1; the separate mark run_summary makes for the
    // report does not count here.
    report.exit_status = result.any_highlighted() ? kDifferent : kSame;
    if (!o.quiet)
        write_summary(out, o.format, result, report);
    // Written to err and without effect on the status, so a program reading the listing from
    // standard output does not meet it.
    note_listing_rest(err, o, result.label);
    return finish(out, err, report.exit_status);
}

} // namespace cotejo::cli
