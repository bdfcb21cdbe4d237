#include "cli/cli.h"

#include "cli/aligned_listing.h"
#include "cli/change_report.h"
#include "cli/options.h"
#include "cli/output.h"

namespace cotejo::cli {

namespace {
constexpr const char* kProgram = "cotejotabs-cli";

int finish(std::ostream& out, std::ostream& err, int status)
{
    // A full disk or a closed pipe must not pass for a successful comparison.
    out.flush();
    if (!out) {
        err << kProgram << ": cannot write the output\n";
        return kFailure;
    }
    return status;
}
} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const Hooks& hooks)
{
    const bool with_pdf = static_cast<bool>(hooks.pdf);
    const ParseResult parsed = parse_arguments(args, with_pdf);
    if (!parsed.error.empty()) {
        err << kProgram << ": " << parsed.error << "\n\n"
            << usage_text(with_pdf) << "Try '" << kProgram << " --help' for more information.\n";
        return kFailure;
    }
    const Options& o = parsed.options;
    if (o.help) {
        out << help_text(with_pdf);
        return finish(out, err, kSame);
    }
    if (o.version) {
        out << kProgram << ' ' << COTEJO_VERSION << '\n';
        return finish(out, err, kSame);
    }

    std::string error;
    if (o.changes) {
        const ChangeReportOptions options{o.comments, false};
        decl::ChangeReport report;
        if (!run_changes(o.module1, o.module2, options, report, &error)) {
            err << kProgram << ": " << error << '\n';
            return kFailure;
        }
        const ChangeFormat format = o.format == Format::Json       ? ChangeFormat::Json
                                    : o.format == Format::Tsv      ? ChangeFormat::Tsv
                                    : o.format == Format::Markdown ? ChangeFormat::Markdown
                                                                   : ChangeFormat::Text;
        write_changes(out, format, report, options);
        return finish(out, err, report.any(o.comments) ? kDifferent : kSame);
    }
    if (!o.table) {
        ComparisonResult result;
        if (!run_comparison(o.module1, o.module2, result, &error)) {
            err << kProgram << ": " << error << '\n';
            return kFailure;
        }
        write_comparison(out, o.format, result);
        return finish(out, err, result.any_different() ? kDifferent : kSame);
    }

    SummaryResult result;
    if (!run_summary(o.module1, o.module2, *o.table, result, &error)) {
        err << kProgram << ": " << error << '\n';
        return kFailure;
    }
    if (o.align) {
        const AlignedResult aligned = align_summary(result);
        if (o.pdf) {
            const SummaryExport data{aligned.summary, o.module1, o.module2, *o.pdf};
            if (!hooks.pdf(data, &error)) {
                err << kProgram << ": " << error << '\n';
                return kFailure;
            }
        }
        write_aligned(out, o.format, aligned);
        return finish(out, err, aligned.any_different() ? kDifferent : kSame);
    }
    if (o.pdf) {
        const SummaryExport data{result, o.module1, o.module2, *o.pdf};
        if (!hooks.pdf(data, &error)) {
            err << kProgram << ": " << error << '\n';
            return kFailure;
        }
    }
    write_summary(out, o.format, result);
    return finish(out, err, result.any_highlighted() ? kDifferent : kSame);
}

} // namespace cotejo::cli
