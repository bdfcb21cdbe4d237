#include "cli/options.h"

namespace cotejo::cli {

namespace {

bool parse_format(const std::string& value, Format& format)
{
    if (value == "text")
        format = Format::Text;
    else if (value == "tsv")
        format = Format::Tsv;
    else if (value == "json")
        format = Format::Json;
    else if (value == "markdown")
        format = Format::Markdown;
    else
        return false;
    return true;
}

} // namespace

ParseResult parse_arguments(const std::vector<std::string>& args, bool allow_pdf)
{
    ParseResult result;
    Options& o = result.options;
    std::vector<std::string> positional;
    bool options_done = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_done || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version" || arg == "-V") {
            o.version = true;
            continue;
        }
        if (arg == "--changes" || arg == "--comments" || arg == "--align") {
            (arg == "--changes" ? o.changes : arg == "--comments" ? o.comments : o.align) = true;
            continue;
        }

        // Options with a value: "--name VALUE" or "--name=VALUE".
        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool known = name == "--format" || name == "--table" || (allow_pdf && name == "--pdf");
        if (!known) {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                result.error = "option '" + name + "' needs a value";
                return result;
            }
            value = args[++i];
        }
        if (name == "--format") {
            if (!parse_format(*value, o.format)) {
                result.error = "unknown format '" + *value + "' (use text, tsv, json or markdown)";
                return result;
            }
        } else if (name == "--table") {
            o.table = *value;
        } else {
            o.pdf = *value;
        }
    }

    if (o.help || o.version)
        return result;
    if (positional.size() != 2) {
        result.error = positional.size() < 2 ? "two modules are needed" : "too many arguments";
        return result;
    }
    if (o.pdf && !o.table) {
        result.error = "--pdf needs --table";
        return result;
    }
    if (o.changes && o.table) {
        result.error = "--changes and --table do not go together";
        return result;
    }
    if (o.comments && !o.changes) {
        result.error = "--comments needs --changes";
        return result;
    }
    if (o.align && !o.table) {
        result.error = "--align needs --table";
        return result;
    }
    if (o.format == Format::Markdown && !o.changes) {
        result.error = "--format markdown needs --changes";
        return result;
    }
    o.module1 = positional[0];
    o.module2 = positional[1];
    return result;
}

std::string usage_text(bool with_pdf)
{
    std::string text =
        "Usage:\n"
        "  cotejotabs-cli [--format text|tsv|json] MODULE1 MODULE2\n"
        "  cotejotabs-cli [--format text|tsv|json] --table LABEL MODULE1 MODULE2\n";
    if (with_pdf)
        text += "  cotejotabs-cli --table LABEL --pdf FILE MODULE1 MODULE2\n";
    return text;
}

std::string help_text(bool with_pdf)
{
    std::string text = usage_text(with_pdf);
    text +=
        "  cotejotabs-cli [--format FORMAT] --table LABEL --align MODULE1 MODULE2\n"
        "  cotejotabs-cli [--format FORMAT] --changes [--comments] MODULE1 MODULE2\n"
        "\n"
        "Compares the table declarations (FILE structures) in the \"!region File Declaration\"\n"
        "of two versions of a Clarion global module.\n"
        "\n"
        "Without --table, lists the tables of MODULE1 that MODULE2 declares too, with the\n"
        "field, group member and key line counts of each module, and marks with * the tables\n"
        "whose declarations differ. With --table, prints the side-by-side listing of table\n"
        "LABEL (a-z upper-cased, cut to 20 characters) and marks the rows that differ.\n"
        "With --align, the two listings are lined up by a line diff instead of row by row:\n"
        "an inserted or deleted line faces a blank, and each row says whether it is the same,\n"
        "changed, or only in module 1 or 2.\n"
        "\n"
        "With --changes, parses the declarations and reports what changed, table by table:\n"
        "tables added and dropped; fields added, removed, retyped, with other attributes or\n"
        "moved; keys, memos and blobs added, removed or changed; table attributes. Labels,\n"
        "keywords and spacing are compared without regard to case and blanks; comments only\n"
        "with --comments.\n"
        "\n"
        "Options:\n"
        "  --format FORMAT  text (default, for people), tsv (byte-exact, for tools), json, or\n"
        "                   markdown (--changes only)\n"
        "  --table LABEL    show the side-by-side listing of one table\n"
        "  --align          with --table, line the two listings up by a line diff\n"
        "  --changes        report the changes in the declarations, field by field\n"
        "  --comments       with --changes, list the comment-only changes too\n";
    if (with_pdf)
        text += "  --pdf FILE       with --table, also print the listing as a report to FILE\n";
    text +=
        "  -h, --help       show this help and exit\n"
        "  -V, --version    show the version and exit\n"
        "\n"
        + std::string(with_pdf ? "Nothing is written to disk but the --pdf report.\n"
                               : "Nothing is written to disk.\n") +
        "\n"
        "Exit status: 0 when nothing differs, 1 when something differs, 2 on bad usage or an\n"
        "unreadable module. For --changes, something differs when a declaration changed, or\n"
        "with --comments a comment.\n";
    return text;
}

} // namespace cotejo::cli
