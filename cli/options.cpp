#include "cli/options.h"

#include "engine/cp1252.h"

#include <functional>
#include <string_view>

namespace cotejo::cli {

// cli/help.txt, embedded at build time (the man page is made from the same file).
extern const char* const kHelpSource;

namespace {

enum class Value { None, Required, Optional }; // Optional: only as --name=VALUE

// One option: its names, whether it takes a value, and what it does to the options. apply
// gets the value (nullptr when none was given) and answers an error text, empty when fine.
struct OptionSpec {
    std::string_view name;
    std::string_view short_name;
    Value value;
    std::function<std::string(Options&, const std::string*)> apply;
    bool needs_pdf = false;
};

const std::vector<OptionSpec>& option_table() {
    static const std::vector<OptionSpec> table = {
        {"--format", "", Value::Required,
         [](Options& o, const std::string* v) -> std::string {
             if (*v == "text")
                 o.format = Format::Text;
             else if (*v == "tsv")
                 o.format = Format::Tsv;
             else if (*v == "json")
                 o.format = Format::Json;
             else if (*v == "markdown")
                 o.format = Format::Markdown;
             else
                 return "unknown format '" + *v + "' (use text, tsv, json or markdown)";
             return {};
         }},
        {"--table", "", Value::Required,
         [](Options& o, const std::string* v) -> std::string {
             o.table = label_argument(*v);
             return {};
         }},
        {"--align", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.align = true;
             return {};
         }},
        {"--changes", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.changes = true;
             return {};
         }},
        {"--comments", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.comments = true;
             return {};
         }},
        {"--pdf", "", Value::Required,
         [](Options& o, const std::string* v) -> std::string {
             o.pdf = *v;
             return {};
         },
         true},
        {"--whole-module", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.whole_module = true;
             return {};
         }},
        {"--lf", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.ends = LineEnds::crlf_or_lf;
             return {};
         }},
        {"--color", "", Value::Optional,
         [](Options& o, const std::string* v) -> std::string {
             if (!v || *v == "always")
                 o.color = Color::Always;
             else if (*v == "auto")
                 o.color = Color::Auto;
             else if (*v == "never")
                 o.color = Color::Never;
             else
                 return "unknown colour choice '" + *v + "' (use auto, always or never)";
             return {};
         }},
        {"--quiet", "-q", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.quiet = true;
             return {};
         }},
        {"--git-diff", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.git_diff = GitDiff{};
             return {};
         }},
        {"--help", "-h", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.help = true;
             return {};
         }},
        {"--version", "-V", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.version = true;
             return {};
         }},
    };
    return table;
}

const OptionSpec* find_option(std::string_view name, bool allow_pdf) {
    for (const OptionSpec& spec : option_table()) {
        if (spec.needs_pdf && !allow_pdf)
            continue;
        if (name == spec.name || (!spec.short_name.empty() && name == spec.short_name))
            return &spec;
    }
    return nullptr;
}

// The modules of git's external-diff call.
std::string take_git_arguments(Options& o, const std::vector<std::string>& positional) {
    GitDiff& git = *o.git_diff;
    if (positional.size() == 1) {
        git.path = positional[0];
        git.unmerged = true;
        return {};
    }
    if (positional.size() != 7 && positional.size() != 9)
        return "--git-diff needs PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE";
    git.path = positional[0];
    o.module1 = positional[1];
    o.module2 = positional[4];
    return {};
}

std::string filtered_help(bool with_pdf) {
    // "@pdf " lines belong to builds with the report, "@nopdf " lines to the others.
    std::string text;
    std::string_view source = kHelpSource;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        if (line.rfind("@pdf ", 0) == 0) {
            if (!with_pdf)
                continue;
            line.remove_prefix(5);
        } else if (line.rfind("@nopdf ", 0) == 0) {
            if (with_pdf)
                continue;
            line.remove_prefix(7);
        }
        text.append(line);
        text += '\n';
    }
    return text;
}

} // namespace

std::string label_argument(const std::string& arg) {
    std::string cp1252;
    return utf8_to_cp1252(arg, cp1252) ? cp1252 : arg;
}

ParseResult parse_arguments(const std::vector<std::string>& args, bool allow_pdf) {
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
        // "--name VALUE" or "--name=VALUE".
        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const OptionSpec* spec = find_option(name, allow_pdf);
        if (!spec) {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
        if (spec->value == Value::None && value) {
            result.error = "option '" + name + "' takes no value";
            return result;
        }
        if (spec->value == Value::Required && !value) {
            if (i + 1 >= args.size()) {
                result.error = "option '" + name + "' needs a value";
                return result;
            }
            value = args[++i];
        }
        result.error = spec->apply(o, value ? &*value : nullptr);
        if (!result.error.empty())
            return result;
    }

    if (o.help || o.version)
        return result;
    if (o.changes && o.table)
        result.error = "--changes and --table do not go together";
    else if (o.comments && !o.changes)
        result.error = "--comments needs --changes";
    else if (o.align && !o.table)
        result.error = "--align needs --table";
    else if (o.format == Format::Markdown && !o.changes)
        result.error = "--format markdown needs --changes";
    if (!result.error.empty())
        return result;
    if (o.git_diff) {
        result.error = take_git_arguments(o, positional);
        if (result.error.empty() && (o.table || o.pdf))
            result.error = "--git-diff compares whole modules: no --table";
        return result;
    }
    if (positional.size() != 2) {
        result.error = positional.size() < 2 ? "two modules are needed" : "too many arguments";
        return result;
    }
    if (o.pdf && !o.table) {
        result.error = "--pdf needs --table";
        return result;
    }
    o.module1 = positional[0];
    o.module2 = positional[1];
    if (o.module1 == "-" && o.module2 == "-")
        result.error = "standard input can be only one of the modules";
    return result;
}

std::string usage_text(bool with_pdf) {
    const std::string help = filtered_help(with_pdf);
    const std::size_t blank = help.find("\n\n");
    return blank == std::string::npos ? help : help.substr(0, blank + 1);
}

std::string help_text(bool with_pdf) {
    return filtered_help(with_pdf);
}

} // namespace cotejo::cli
