/*
 * Turns the command line into Options or one error text, and produces the help text.
 * parse_arguments first finds where git's own words begin, then sends each argument either to the
 * operands or to take_option, which looks the option up in option_table and runs its apply
 * function. Once all arguments are read, combination_error checks the options against each other,
 * and only then are the operands shared out according to the form chosen: git diff, revisions,
 * solution or two modules. Errors are passed back as strings throughout, an empty one meaning
 * success, and Slips carries hints from the option stage to the message about a surplus operand.
 */
#include "cli/options.h"

#include "engine/cp1252.h"

#include <algorithm>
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
    // When set, lookups pass over the entry unless allow_pdf is true, so the option is then
    // answered as an unknown one.
    bool needs_pdf = false;
    std::string_view value_name = "its value"; // for messages about a value taken by mistake
};

const std::vector<OptionSpec>& option_table() {
    // Built once and not changed afterwards, so the pointers that find_long and find_short return
    // stay valid. The apply functions of Required entries dereference their value without a test:
    // take_option must have found a value, or returned an error, before it calls them.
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
         },
         false, "its LABEL"},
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
         true, "its FILE"},
        {"--solution", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.solution = true;
             return {};
         }},
        {"--verbose", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.verbose = true;
             return {};
         }},
        {"--revisions", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.revisions = true;
             return {};
         }},
        {"--recursive", "", Value::None,
         [](Options& o, const std::string*) -> std::string {
             o.recursive = true;
             return {};
         }},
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
             // A bare --color arrives as nullptr and means always.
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
             // Only marks the form for now; take_git_arguments fills the fields once the operands
             // are known.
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

// A long option by its name or, as GNU tools take them, by an unambiguous start of it; typed
// is the whole argument, for the message.
const OptionSpec* find_long(std::string_view name, std::string_view typed, bool allow_pdf,
                            std::string* error) {
    // An exact name returns at once; shortened names are gathered over the whole table, since a
    // second match makes them ambiguous. "--rev" finds only --revisions, while "--re" also fits
    // --recursive and is refused.
    std::vector<const OptionSpec*> starting;
    for (const OptionSpec& spec : option_table()) {
        if (spec.needs_pdf && !allow_pdf)
            continue;
        if (name == spec.name)
            return &spec;
        // The size test keeps a bare "--", which is what remains of "--=x", from matching every
        // long name.
        if (name.size() > 2 && spec.name.substr(0, name.size()) == name)
            starting.push_back(&spec);
    }
    if (starting.size() == 1)
        return starting[0];
    if (starting.empty()) {
        *error = "unknown option '" + std::string(typed) + "'";
    } else {
        *error = "option '" + std::string(name) + "' is ambiguous: it can be ";
        // The last name is joined with "or" and those before it with commas: "--c" gives
        // "--changes, --comments or --color".
        for (std::size_t k = 0; k < starting.size(); ++k) {
            if (k > 0)
                *error += k + 1 == starting.size() ? " or " : ", ";
            *error += starting[k]->name;
        }
    }
    return nullptr;
}

const OptionSpec* find_short(char letter, bool allow_pdf) {
    for (const OptionSpec& spec : option_table()) {
        if (spec.needs_pdf && !allow_pdf)
            continue;
        // Options without a short form have an empty short_name, so the size must be tested before
        // index 1 is read.
        if (spec.short_name.size() == 2 && spec.short_name[1] == letter)
            return &spec;
    }
    return nullptr;
}

// Tells whether a word taken as a value would have been read as an option, for the hint in Slips.
// The part before "=" is looked up, so "--format=tsv" counts. A shortened name that is ambiguous
// does not, and of a group of short options only the first letter is tested.
bool is_option_word(const std::string& arg, bool allow_pdf) {
    std::string ignored;
    if (arg.rfind("--", 0) == 0 && arg.size() > 2)
        return find_long(arg.substr(0, arg.find('=')), arg, allow_pdf, &ignored) != nullptr;
    return arg.size() >= 2 && arg[0] == '-' && find_short(arg[1], allow_pdf) != nullptr;
}

// The modules of git's external-diff call.
std::string take_git_arguments(Options& o, const std::vector<std::string>& positional) {
    // The caller must have checked that o.git_diff is set. One operand fills only the path and
    // leaves both modules empty; seven fill both sides, and nine add the new path and the rename
    // lines.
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
    git.old_hex = positional[2];
    git.old_mode = positional[3];
    o.module2 = positional[4];
    git.new_hex = positional[5];
    git.new_mode = positional[6];
    if (positional.size() == 9) {
        git.new_path = positional[7];
        git.rename_lines = positional[8];
    }
    return {};
}

// Accepts "." for a missing side, or min to max characters from '0' to highest. highest also
// chooses the alphabet: '9' lets a to f in as well, for hexes, while '7' leaves octal digits
// alone. As a mode, "100644" passes and "100684" fails on its 8.
bool git_word(const std::string& word, std::size_t min, std::size_t max, char highest) {
    if (word == ".")
        return true;
    if (word.size() < min || word.size() > max)
        return false;
    for (const char c : word)
        if (!((c >= '0' && c <= highest) || (highest == '9' && c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Whether args[at..at+7) has the shape of git's seven words: hexes and modes in their places.
bool git_seven_at(const std::vector<std::string>& args, std::size_t at) {
    // Nothing here checks bounds, so the caller must make sure that seven words follow from at on.
    // Words 0, 1 and 4 are paths, which can look like anything, and so are not tested.
    const auto hex = [&](std::size_t k) { return git_word(args[at + k], 1, 64, '9'); };
    const auto mode = [&](std::size_t k) { return git_word(args[at + k], 6, 6, '7'); };
    return hex(2) && mode(3) && hex(5) && mode(6);
}

// Where git's own words begin after --git-diff: they come last (the seven, nine after a
// rename, or the path alone of an unmerged file), and are data whatever they look like, a
// file named "-q.clw" included; options of the configured command may stand before them.
std::size_t git_words_from(const std::vector<std::string>& args) {
    // Returns an index into args, or args.size() when no word is git's. For "--git-diff -q"
    // followed by the seven words, the flag is at 0 and eight words come after it; the last seven
    // have the right shape, so the answer is 2 and -q is still read as an option.
    std::size_t flag = args.size();
    // --git-diff, or a start of it as options may be shortened.
    const std::string_view name = "--git-diff";
    // The search ends at "--", because what follows it is an operand even when it is spelled like
    // the flag.
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i)
        if (args[i].size() > 2 && name.substr(0, args[i].size()) == args[i]) {
            flag = i;
            break;
        }
    if (flag == args.size())
        return args.size();
    const std::size_t after = args.size() - flag - 1;
    // The count is taken from behind the flag, so the words tested can include neither the flag
    // nor anything before it.
    if (after >= 7 && git_seven_at(args, args.size() - 7))
        return args.size() - 7;
    if (after >= 9 && git_seven_at(args, args.size() - 9))
        return args.size() - 9;
    // Without either shape only the last word is taken as data, as for an unmerged path:
    // "--git-diff -q a.clw" gives 2. When nothing follows the flag there is no data, and
    // take_git_arguments then reports the missing words.
    return after >= 1 ? args.size() - 1 : args.size();
}

std::string filtered_help(bool with_pdf) {
    // "@pdf " lines belong to builds with the report, "@nopdf " lines to the others.
    std::string text;
    std::string_view source = kHelpSource;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        // A last line without a newline leaves the source empty, which ends the loop; it still
        // gets a newline in the output.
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

namespace {

// What an operand too many may come from: a word that a bare --color left to the modules, or
// an option that a value option took as its value.
struct Slips {
    // A later bare --color overwrites this word, whereas taken_option keeps the first slip found.
    std::string color_word;
    std::string taken_option; // "--table took '--format' as its LABEL"
};

// One argument that begins with "-": a long option, or one or more short ones ("-qV").
std::string take_option(const std::vector<std::string>& args, std::size_t& i, bool allow_pdf,
                        Options& o, Slips& slips) {
    // Bound before i can move, so arg goes on naming the option after take_value has stepped to
    // the next argument. That step also keeps the caller's loop from reading the value again.
    const std::string& arg = args[i];
    // Fetches the next argument only for a Required option that has no value yet; in other cases
    // it changes nothing and reports no error. The word is taken even when it looks like an
    // option: in "--table --format tsv" the label becomes "--format" and "tsv" ends up among the
    // operands, which is why the slip is recorded.
    const auto take_value = [&](const OptionSpec& spec, std::optional<std::string>& value) {
        if (value || spec.value != Value::Required)
            return std::string();
        if (i + 1 >= args.size())
            return "option '" + std::string(spec.name) + "' needs a value";
        value = args[++i];
        if (is_option_word(*value, allow_pdf) && slips.taken_option.empty())
            slips.taken_option = std::string(spec.name) + " took '" + *value + "' as " +
                                 std::string(spec.value_name);
        return std::string();
    };

    if (arg.rfind("--", 0) == 0) {
        // "--name VALUE" or "--name=VALUE".
        const std::size_t eq = arg.find('=');
        std::optional<std::string> value;
        if (eq != std::string::npos)
            value = arg.substr(eq + 1);
        std::string error;
        const OptionSpec* spec = find_long(arg.substr(0, eq), arg, allow_pdf, &error);
        if (!spec)
            return error;
        // An empty value counts as a value too, so "--quiet=" is refused.
        if (spec->value == Value::None && value)
            return "option '" + std::string(spec->name) + "' takes no value";
        // A bare --color leaves the next word to the modules, even a WHEN.
        if (spec->value == Value::Optional && !value && i + 1 < args.size()) {
            // Applying the next word to a copy shows whether it is a valid WHEN without changing
            // o. The word itself is not consumed: i stays put, and the main loop reads it next.
            Options tried = o;
            if (spec->apply(tried, &args[i + 1]).empty())
                slips.color_word = args[i + 1];
        }
        if (error = take_value(*spec, value); !error.empty())
            return error;
        return spec->apply(o, value ? &*value : nullptr);
    }

    // Letters take effect one by one, so those before a bad letter have already been applied. That
    // is how "-hx" still leads to the help: h sets the flag, x yields an error, and
    // parse_arguments drops the error.
    for (std::size_t k = 1; k < arg.size(); ++k) {
        const OptionSpec* spec = find_short(arg[k], allow_pdf);
        if (!spec)
            return "unknown option '-" + std::string(1, arg[k]) + "'" +
                   (arg.size() > 2 ? " in '" + arg + "'" : "");
        // A value of a short option is the rest of the word or the next argument.
        std::optional<std::string> value;
        if (spec->value == Value::Required && k + 1 < arg.size())
            value = arg.substr(k + 1);
        if (const std::string error = take_value(*spec, value); !error.empty())
            return error;
        if (const std::string error = spec->apply(o, value ? &*value : nullptr); !error.empty())
            return error;
        // The value used up the rest of the word, so no letters are left to read.
        if (value)
            break;
    }
    return {};
}

// Options that belong to one form of the command line each.
std::string combination_error(const Options& o) {
    // The order of the checks decides which message is given, since the first conflict found
    // returns. The solution and revisions forms return from their own blocks, so the checks after
    // them deal only with comparing two modules, git's call included.
    if (o.solution) {
        const char* other = o.table       ? "--table"
                            : o.align     ? "--align"
                            : o.pdf       ? "--pdf"
                            : o.changes   ? "--changes"
                            : o.comments  ? "--comments"
                            : o.git_diff  ? "--git-diff"
                            : o.revisions ? "--revisions"
                                          : nullptr;
        if (other)
            return std::string("--solution checks one version's modules: ") + other +
                   " does not go with it";
        if (o.format == Format::Tsv)
            return "--solution writes text, json or markdown, not tsv";
        return {};
    }
    if (o.revisions) {
        const char* other = o.table       ? "--table"
                            : o.align     ? "--align"
                            : o.pdf       ? "--pdf"
                            : o.git_diff  ? "--git-diff"
                            : o.recursive ? "--recursive (git lists every folder)"
                                          : nullptr;
        if (other)
            return std::string("--revisions compares whole modules: ") + other +
                   " does not go with it";
        if (o.format == Format::Markdown && !o.changes)
            return "--format markdown needs --changes";
        return {};
    }
    if (o.verbose)
        return "--verbose needs --solution";
    // Each pointer names the first option given on its side, for use in the message, or is null
    // when that side is absent.
    const char* listing = o.table ? "--table" : o.align ? "--align" : o.pdf ? "--pdf" : nullptr;
    const char* changes = o.changes                      ? "--changes"
                          : o.comments                   ? "--comments"
                          : o.format == Format::Markdown ? "--format markdown"
                                                         : nullptr;
    // Has to precede the "needs" checks below: "--align --changes" would otherwise be told to add
    // --table, which then clashes with --changes. Here the message says instead that --align goes
    // with --table LABEL and that --changes reports the changes of all tables.
    if (listing && changes)
        return std::string(listing) + " and " + changes + " do not go together: " +
               (o.table ? std::string("--table LABEL shows one table's listing")
                        : std::string(listing) + " goes with --table LABEL") +
               ", " +
               (o.changes ? std::string("--changes reports the changes of all tables")
                          : std::string(changes) + " goes with --changes");
    if (listing && o.git_diff)
        return std::string("--git-diff compares whole modules: ") + listing +
               " does not go with it";
    if (o.comments && !o.changes)
        return "--comments needs --changes";
    if (o.format == Format::Markdown && !o.changes)
        return "--format markdown needs --changes or --solution";
    if ((o.align || o.pdf) && !o.table)
        return std::string(o.align ? "--align" : "--pdf") + " needs --table LABEL";
    return {};
}

} // namespace

ParseResult parse_arguments(const std::vector<std::string>& args, bool allow_pdf) {
    ParseResult result;
    Options& o = result.options;
    std::vector<std::string> positional;
    bool options_done = false;
    std::size_t dashes_at = std::string::npos; // how many operands stood before "--"
    // Must be known before the loop, as git's words may begin with "-" and would be read as
    // options. Without --git-diff it equals args.size(), and the test against it never holds.
    const std::size_t data_from = git_words_from(args);
    Slips slips;

    // After a mistake the rest is still read, for a -h or --help that wins over it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is shorter than two characters and so becomes an operand, the name of
        // standard input.
        if (options_done || i >= data_from || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        // Only the first "--" is a divider; a later one is caught by options_done above and kept
        // as an operand.
        if (arg == "--") {
            options_done = true;
            dashes_at = positional.size();
            continue;
        }
        const std::string error = take_option(args, i, allow_pdf, o, slips);
        if (result.error.empty())
            result.error = error;
    }

    if (o.help) {
        result.error.clear();
        return result;
    }
    // Unlike --help, --version does not clear an earlier mistake. Without one it returns here,
    // before the combinations and operands are checked, so it needs no modules.
    if (!result.error.empty() || o.version)
        return result;
    result.error = combination_error(o);
    if (!result.error.empty())
        return result;
    if (o.git_diff) {
        result.error = take_git_arguments(o, positional);
        return result;
    }
    if (o.revisions) {
        // Without "--", dashes_at is npos and the minimum makes every operand a revision. For
        // "--revisions A B -- src" it is 2, so A and B are the revisions and src is a path.
        const std::size_t revs = std::min(dashes_at, positional.size());
        o.modules.assign(positional.begin(), positional.begin() + revs);
        o.paths.assign(positional.begin() + revs, positional.end());
        if (o.modules.empty() || o.modules.size() > 2)
            result.error = o.modules.empty() ? "--revisions needs REV1 [REV2], or REV1..REV2"
                                             : "extra operand '" + o.modules[2] +
                                                   "': --revisions compares two revisions";
        return result;
    }
    if (o.solution) {
        if (positional.empty())
            result.error = "--solution needs the modules of one version, or their folder";
        o.modules = positional;
        return result;
    }
    if (positional.size() < 2) {
        result.error = "two modules are needed";
        return result;
    }
    if (positional.size() > 2) {
        result.error = "extra operand '" + positional[2] + "'";
        // A slip explains where the surplus came from. In "--color never a b" the operands are
        // never, a and b, so b is one too many and the hint points at "never". An option swallowed
        // as a value is mentioned in preference to the colour word.
        if (!slips.taken_option.empty())
            result.error += ": " + slips.taken_option;
        else if (!slips.color_word.empty())
            result.error += ": --color takes WHEN only after '=' (--color=" + slips.color_word +
                            "); '" + slips.color_word + "' was read as a module";
        else
            result.error += ": two modules are compared";
        return result;
    }
    if (o.pdf && *o.pdf == "-" && !o.quiet) {
        result.error = "--pdf - writes the report to standard output, where the listing goes "
                       "too: add -q";
        return result;
    }
    o.module1 = positional[0];
    o.module2 = positional[1];
    // One stream cannot supply both sides, so at most one of them may be "-".
    if (o.module1 == "-" && o.module2 == "-")
        result.error = "standard input can be only one of the modules";
    return result;
}

std::string help_text(bool with_pdf) {
    return filtered_help(with_pdf);
}

} // namespace cotejo::cli
