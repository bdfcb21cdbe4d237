// A module compared with itself, or with its copy in the other line ends under --lf, is the
// same in every mode and format: the gate of a build that changed nothing must pass.

#include "../engine/module_generator.h"
#include "cli/cli.h"
#include "comparer_threads.h"
#include "engine/analysis.h"
#include "engine/line_text_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

namespace cotejo::cli {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string lf_copy(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            out += bytes[i];
    return out;
}

// Every label the module declares, whole, as a user would name it to --table; but for the
// labels whose tables the listing never reaches, where the scan reads a "!endregion" inside a
// record as a field and the listing ends the region there: --table refuses those.
std::vector<std::string> labels_of(const std::string& bytes, LineEnds ends, RegionRule rule) {
    MemoryByteSource source(bytes);
    LineTextSource text(source, ends);
    MemorySummaryTable resumen;
    SummaryName name;
    NullProgressSink quiet;
    Analysis scan(text, text, resumen, name, quiet);
    scan.set_region_rule(rule);
    scan.ANALIZAR1();
    std::set<std::string> seen;
    std::vector<std::string> labels;
    auto long_label = scan.long_labels.begin();
    for (std::int64_t n = 1; n <= scan.TABLAS1.count(); ++n) {
        std::string label = scan.TABLAS1.at(n).NOMBRE.str();
        if (long_label != scan.long_labels.end() && long_label->entry == n)
            label = (long_label++)->label;
        if (label.empty() || !seen.insert(label).second)
            continue;
        MemoryByteSource listed(bytes);
        LineTextSource module(listed, ends);
        MemorySummaryTable rows;
        SummaryName wanted(normalise_label(label));
        Analysis summary(module, module, rows, wanted, quiet);
        summary.set_region_rule(rule);
        summary.RESUMIR();
        if (!rows.rows().empty())
            labels.push_back(label);
    }
    return labels;
}

void set_threads(const char* value) {
    test::set_comparer_threads(value);
}

class SelfComparison {
public:
    SelfComparison()
        : m_dir(fs::temp_directory_path() /
                ("cotejo-self-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(m_dir);
    }
    ~SelfComparison() {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    SelfComparison(const SelfComparison&) = delete;
    SelfComparison& operator=(const SelfComparison&) = delete;

    // Every mode on the module against itself, then against its LF copy under --lf; by the
    // data-section rule, with --whole-module.
    void check(const std::string& bytes, const std::string& what,
               RegionRule rule = RegionRule::Marked) {
        const std::string crlf = (m_dir / "module.clw").string();
        const std::string lf = (m_dir / "module-lf.clw").string();
        std::ofstream(crlf, std::ios::binary) << bytes;
        std::ofstream(lf, std::ios::binary) << lf_copy(bytes);
        for (const auto& [one, two, option] :
             {std::tuple{crlf, crlf, ""}, std::tuple{crlf, lf, "--lf"}}) {
            // --lf reads a lone LF as a line end in the module as written too.
            const std::vector<std::string> labels =
                labels_of(bytes, *option != '\0' ? LineEnds::crlf_or_lf : LineEnds::crlf, rule);
            std::vector<std::vector<std::string>> runs = {{},
                                                          {"--format", "tsv"},
                                                          {"--format", "json"},
                                                          {"--changes"},
                                                          {"--changes", "--format", "json"}};
            for (const std::string& label : labels) {
                runs.push_back({"--table", label});
                runs.push_back({"--table", label, "--align"});
            }
            for (std::vector<std::string> args : runs) {
                if (*option != '\0')
                    args.push_back(option);
                if (rule == RegionRule::DataSection)
                    args.push_back("--whole-module");
                args.push_back(one);
                args.push_back(two);
                std::ostringstream out, err;
                const int status = run(args, out, err);
                std::string shown;
                for (const std::string& a : args)
                    shown += " " + a;
                // A region line among LF line ends is refused as trouble without --lf: its
                // own lines would be lost, so no mode reads such a module.
                if (status == 2 && *option == '\0' &&
                    err.str().find("among lines that end in LF alone") != std::string::npos)
                    break;
                ASSERT_EQ(status, 0) << what << ":" << shown << "\n" << out.str() << err.str();
                // Only the note that a listing stopped at its first group may stand there.
                const std::string note = "the listing stopped at the end of the first group";
                if (err.str().find(note) == std::string::npos) {
                    ASSERT_EQ(err.str(), "") << what << ":" << shown;
                }
                ++m_runs;
            }
        }
    }

    int runs() const { return m_runs; }

private:
    fs::path m_dir;
    int m_runs = 0;
};

// Whether the comparer reads the module at all (without a region it refuses it, exit 2).
bool has_region(const std::string& bytes) {
    return bytes.find("!region File Declaration") != std::string::npos;
}

TEST(SelfComparison, SampleModulesAndAliasTables) {
    SelfComparison self;
    const fs::path data = COTEJO_TEST_DATA;
    for (const fs::path& module :
         {fs::path(COTEJO_EXAMPLES) / "modulo_v1.clw", fs::path(COTEJO_EXAMPLES) / "modulo_v2.clw",
          data / "gate_alias_same" / "a.clw", data / "gate_alias_text" / "b.clw",
          data / "summary_label_cut" / "a.clw"}) {
        const std::string bytes = read_bytes(module);
        ASSERT_TRUE(has_region(bytes)) << module;
        for (const char* threads : {"1", "4"}) {
            set_threads(threads);
            self.check(bytes, module.string() + ", threads " + threads);
        }
    }
    set_threads("");
}

// The same under --whole-module: modules of the older layout, with no region, and modules whose
// region the data section runs past.
TEST(SelfComparison, DataSectionsUnderWholeModule) {
    SelfComparison self;
    const fs::path data = COTEJO_TEST_DATA;
    int tables = 0;
    for (const fs::path& module :
         {data / "whole_module_list" / "a.clw", data / "whole_module_list" / "b.clw",
          data / "whole_module_outside" / "b.clw", fs::path(COTEJO_EXAMPLES) / "modulo_v2.clw",
          data / "gate_alias_same" / "a.clw"}) {
        const std::string bytes = read_bytes(module);
        tables +=
            static_cast<int>(labels_of(bytes, LineEnds::crlf, RegionRule::DataSection).size());
        for (const char* threads : {"1", "4"}) {
            set_threads(threads);
            self.check(bytes, module.string() + ", threads " + threads, RegionRule::DataSection);
        }
    }
    set_threads("");
    EXPECT_GT(tables, 20);
}

TEST(SelfComparison, GeneratedPairs) {
    SelfComparison self;
    int modules = 0;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        testing::Generator generator(seed);
        const std::vector<std::string> lines = generator.module1();
        const std::string one = generator.bytes(lines);
        const std::string two = generator.bytes(generator.module2(lines));
        set_threads(seed % 2 == 0 ? "1" : "4");
        for (const std::string& bytes : {one, two}) {
            if (!has_region(bytes))
                continue;
            ++modules;
            self.check(bytes, "seed " + std::to_string(seed));
            if (::testing::Test::HasFatalFailure())
                break;
        }
        if (::testing::Test::HasFatalFailure())
            break;
    }
    set_threads("");
    EXPECT_GT(modules, 170); // nearly every module has its region
}

} // namespace
} // namespace cotejo::cli
