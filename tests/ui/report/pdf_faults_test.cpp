// cotejotabs-cli --pdf against storage faults and awkward names, run in this process so that
// the file layer's write seam can stage a full disk: what the user sees, what is left on disk
// and the exit status.
#include "cli/cli.h"
#include "platform/write_fault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on every platform, so two reads can be compared exactly.
// A file that cannot be opened reads as an empty string, not as an error.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What the --pdf name leads to when the run starts. Only Fresh and LinkToModule2 have something
// set up in the test body; the two Module1 values rely on the a.clw copied by SetUp.
enum class Target { Fresh, Module1, Module1OtherSpelling, LinkToModule2 };

struct PdfCase {
    const char* name;
    std::string pdf; // the name given to --pdf, in the folder of the modules
    Target target;
    int fault; // errno of the staged write fault; 0: none
    int status;
    std::string error; // stderr after "cotejotabs-cli: "; {} for nothing
};

// In the error texts, {pdf} stands for the full path that the test builds at run time. Status 2
// goes with a refused or failed report; the one case that succeeds expects 1 and an empty stderr.
const PdfCase kCases[] = {
    {"DiskFullWhileThePdfIsWritten", "r.pdf", Target::Fresh, ENOSPC, 2,
     "cannot write report '{pdf}': No space left on device"},
    {"IoErrorWhileThePdfIsWritten", "r.pdf", Target::Fresh, EIO, 2,
     "cannot write report '{pdf}': Input/output error"},
    {"NameThatIsNotUtf8", "r\xff\xfe.pdf", Target::Fresh, 0, 1, {}},
    {"NamesModule1", "a.clw", Target::Module1, 0, 2,
     "cannot write report '{pdf}': it is one of the modules compared"},
    {"NamesModule1OtherSpelling", "./sub/../a.clw", Target::Module1OtherSpelling, 0, 2,
     "cannot write report '{pdf}': it is one of the modules compared"},
    {"NamesModule2ThroughALink", "link.pdf", Target::LinkToModule2, 0, 2,
     "cannot write report '{pdf}': it is one of the modules compared"},
};

class PdfFault : public ::testing::TestWithParam<PdfCase> {
protected:
    void SetUp() override {
        // The case name keeps the folders of different cases apart, and the seed is added to it.
        m_dir = fs::temp_directory_path() /
                ("cotejo-pdf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + GetParam().name);
        // Clears what an interrupted earlier run may have left, because copy_file fails when its
        // destination already exists.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "sub");
        const fs::path data = COTEJO_TEST_DATA;
        fs::copy_file(data / "summary_rows/a.clw", m_dir / "a.clw");
        fs::copy_file(data / "summary_rows/b.clw", m_dir / "b.clw");
    }
    void TearDown() override {
        // Repeated here because an exception in the body would skip the test's own call and leave
        // the fault staged for the next case.
        cotejo::platform::stop_failing_writes();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Names in the top folder alone, without descending: enough to notice a stray temporary file
    // beside the report.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path m_dir;
};

TEST_P(PdfFault, LeavesWhatStoodThereOrTheWholeReport) {
    const PdfCase& c = GetParam();
    const std::string pdf = (m_dir / c.pdf).string();
    const std::string module1 = read(m_dir / "a.clw");
    const std::string module2 = read(m_dir / "b.clw");
    const std::string old = "an older report that must survive";
    if (c.target == Target::LinkToModule2)
        fs::create_symlink(m_dir / "b.clw", pdf);
    else if (c.target == Target::Fresh)
        write(pdf, old);
    // Taken after the link or the older report is in place, so an unchanged set means that the run
    // neither added nor removed a name.
    const std::set<std::string> before = entries();
    if (c.fault != 0)
        cotejo::platform::fail_writes_after(1000, c.fault);

    std::ostringstream out;
    std::ostringstream err;
    const int status = cotejo::cli::run({"--table", "facturas", "--pdf", pdf,
                                         (m_dir / "a.clw").string(), (m_dir / "b.clw").string()},
                                        out, err, cotejo::cli::installed_hooks());
    // Lifted before the checks, so that the fault lasts no longer than the run under test.
    cotejo::platform::stop_failing_writes();

    EXPECT_EQ(status, c.status);
    std::string expected;
    if (!c.error.empty()) {
        expected = "cotejotabs-cli: " + c.error + "\n";
        // 5 is the length of "{pdf}". An error text without that mark would make replace throw,
        // since find would return npos.
        expected.replace(expected.find("{pdf}"), 5, pdf);
    }
    EXPECT_EQ(err.str(), expected);
    EXPECT_EQ(out.str().empty(), status == 2) << "the listing is printed only after the report";
    EXPECT_EQ(entries(), before) << "no temporary file, no file under another name";
    EXPECT_EQ(read(m_dir / "a.clw"), module1);
    EXPECT_EQ(read(m_dir / "b.clw"), module2);
    // In the other cases the PDF name leads to a module, whose bytes have already been compared
    // above.
    if (c.target == Target::Fresh) {
        const std::string now = read(pdf);
        if (status == 2)
            EXPECT_EQ(now, old);
        else
            EXPECT_EQ(now.rfind("%PDF-", 0), 0u)
                << "the whole report under the very bytes asked for";
    }
}

// The case name becomes the last part of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PdfFault, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --pdf through a link writes the file the link leads to, whether it exists yet or not, and
// keeps the link: a live link, a dangling one, a chain of links whose last one dangles.
TEST(PdfThroughLinks, WritesTheLinksTargetAndKeepsTheLink) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // name, what it points to
        bool target_exists;
    };
    const Case cases[] = {
        {"live", {{"link.pdf", "reports/r.pdf"}}, true},
        {"dangling", {{"link.pdf", "reports/r.pdf"}}, false},
        {"chain", {{"link.pdf", "second.pdf"}, {"second.pdf", "reports/r.pdf"}}, false},
        {"absolute", {{"link.pdf", "{dir}/reports/r.pdf"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir =
            fs::temp_directory_path() / ("cotejo-pdf-links-" + std::string(c.name));
        fs::remove_all(dir);
        fs::create_directories(dir / "reports");
        const fs::path data = COTEJO_TEST_DATA;
        if (c.target_exists)
            write(dir / "reports/r.pdf", "an older report");
        // The links are made in the order listed. In "chain", link.pdf is created before
        // second.pdf exists, which is allowed because creating a symbolic link does not check its
        // target.
        for (const auto& [name, to] : c.links) {
            // A relative target is stored as it is and resolves against the folder of the link,
            // here dir. Only the "absolute" case has the 5 characters of {dir} replaced by the
            // real folder.
            std::string target = to;
            if (target.rfind("{dir}", 0) == 0)
                target.replace(0, 5, dir.string());
            fs::create_symlink(target, dir / name);
        }
        std::ostringstream out;
        std::ostringstream err;
        const int status = cotejo::cli::run(
            {"--table", "facturas", "--pdf", (dir / "link.pdf").string(),
             (data / "summary_rows/a.clw").string(), (data / "summary_rows/b.clw").string()},
            out, err, cotejo::cli::installed_hooks());
        // As in the fault cases, 1 is the status of this comparison when its report was written.
        EXPECT_EQ(status, 1) << err.str();
        for (const auto& [name, to] : c.links)
            EXPECT_TRUE(fs::is_symlink(dir / name)) << name << " is still a link";
        EXPECT_EQ(read(dir / "reports/r.pdf").rfind("%PDF-", 0), 0u);
        std::set<std::string> names;
        // The target's own folder is listed, since a temporary file for the report could be left
        // there and not beside the link.
        for (const auto& entry : fs::directory_iterator(dir / "reports"))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, std::set<std::string>{"r.pdf"}) << "no temporary file is left";
        fs::remove_all(dir);
    }
}

} // namespace
