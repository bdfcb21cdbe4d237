// Storage faults of the working table, staged through the file layer's write seam: what the
// user sees, what the analysis lists, and what is left on disk.
#include "dictionary_files.h"

#include "platform/row_store.h"
#include "platform/write_fault.h"

#include <cerrno>
#include <string>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace cotejo::test {
namespace {

// AAA with one field and ZZZ with `fields` fields; `odd` names the field declared otherwise.
std::string module(int fields, int odd) {
    std::string text = "!region File Declaration\r\n"
                       "AAA                  FILE,DRIVER('TOPSPEED'),PRE(AAA)\r\n"
                       "Record                   RECORD,PRE()\r\n"
                       "Uno                         LONG\r\n"
                       "                         END\r\n"
                       "                     END\r\n"
                       "ZZZ                  FILE,DRIVER('TOPSPEED'),PRE(ZZZ)\r\n"
                       "Record                   RECORD,PRE()\r\n";
    for (int i = 1; i <= fields; ++i)
        text +=
            "F" + std::to_string(i) +
            (i == odd ? "                        SHORT\r\n" : "                        LONG\r\n");
    return text + "                         END\r\n                     END\r\n!endregion\r\n";
}

constexpr int kFields = 1000;
constexpr int kOdd = 900;
constexpr std::int64_t kZzzRows = kFields + 3; // FILE, RECORD, the fields, END

enum class Stage { Analysis, Summary, Close };

struct FaultCase {
    const char* name;
    Stage stage;
    const char* table;      // summarised after the analysis, for the Summary and Close stages
    std::uint64_t after;    // bytes written before the fault
    int error;              // errno
    const char* error_text; // as %ErrorText shows it
};

// RESUMEN writes 64 KiB windows of 218 rows after its header; the analysis writes only the
// last table's summary.
const std::uint64_t kWindow = 218 * SummaryFileObject::kRowSize;
const std::uint64_t kHeader =
    platform::RowStore(SummaryFileObject::kLayoutName, SummaryFileObject::kRowSize).header().size();

const FaultCase kFaults[] = {
    {"DiskFullDuringTheAnalysis", Stage::Analysis, "", 64 * 1024, ENOSPC, "Disk Full (112)"},
    {"IoErrorOnARowWrite", Stage::Analysis, "", 0, EIO, "General Failure (31)"},
    // Past the first four windows: the rows are written once each, so the fifth and last
    // window fails, at the close.
    {"DiskFullWhenModule2TurnsToTheFirstRows", Stage::Analysis, "", kHeader + 4 * kWindow, ENOSPC,
     "Disk Full (112)"},
    {"DiskFullDuringTheSummary", Stage::Summary, "ZZZ", 1000, ENOSPC, "Disk Full (112)"},
    {"DiskFullWhenTheLastRowsAreWritten", Stage::Close, "AAA", 0, ENOSPC, "Disk Full (112)"},
};

class SummaryFault : public DictionaryFiles, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override {
        DictionaryFiles::SetUp();
        write_file("uno.clw", module(kFields, 0));
        write_file("dos.clw", module(kFields, kOdd));
        globals.NOMBREARCHIVO1 = "uno.clw";
        globals.NOMBREARCHIVO2 = "dos.clw";
        ASSERT_EQ(dictionary.RELATE_ARCHIVO1().open(), 0);
        ASSERT_EQ(dictionary.RELATE_ARCHIVO2().open(), 0);
        ASSERT_EQ(dictionary.RELATE_RESUMEN().open(), 0);
    }
    void TearDown() override { platform::stop_failing_writes(); }

    NullProgressSink sink;
};

TEST_P(SummaryFault, IsShownOnceAndTheResultStaysRight) {
    const FaultCase& fault = GetParam();
    SummaryFileObject& resumen = dictionary.ACCESS_RESUMEN();
    Analysis analysis(dictionary.ACCESS_ARCHIVO1(), dictionary.ACCESS_ARCHIVO2(), resumen,
                      globals.ARCHIVO_RESUMEN, sink);
    if (fault.stage == Stage::Analysis)
        platform::fail_writes_after(fault.after, fault.error);
    analysis.run_comparison();
    ASSERT_EQ(analysis.TABLAS1.count(), 2);
    EXPECT_EQ(analysis.TABLAS1.at(1).DIFERENTES.str(), "");
    EXPECT_EQ(analysis.TABLAS1.at(2).DIFERENTES.str(), "*") << "ZZZ differs in field 900";

    std::int64_t rows = kZzzRows;
    if (fault.stage != Stage::Analysis) {
        EXPECT_TRUE(presenter.shown.empty());
        platform::fail_writes_after(fault.after, fault.error);
        globals.ARCHIVO_RESUMEN = fault.table;
        analysis.RESUMIR();
        rows = std::string(fault.table) == "AAA" ? 4 : kZzzRows;
    }
    if (fault.stage == Stage::Close) {
        EXPECT_TRUE(presenter.shown.empty()) << "four rows wait in the window";
        EXPECT_FALSE(resumen.in_memory());
    }

    // The table reads back the summary as it was built, fault or not.
    ASSERT_EQ(resumen.count(), rows);
    if (rows == kZzzRows) {
        ASSERT_TRUE(resumen.fetch(kOdd + 2));
        EXPECT_NE(resumen.record().TABLA1.str(), resumen.record().TABLA2.str());
        ASSERT_TRUE(resumen.fetch(kZzzRows));
        EXPECT_EQ(resumen.record().TABLA2.str(), "                         END");
    }

    dictionary.RELATE_RESUMEN().close();
    ASSERT_EQ(captions(), std::vector<std::string>{"File Write Error"});
    EXPECT_EQ(presenter.shown[0].text, std::string("Error: (") + fault.error_text +
                                           ") writing RESUMEN.\nThe rows of this run are kept "
                                           "in memory; RESUMEN is left empty.");
    // No partial summary stays behind to pass for a whole one.
    const platform::RowStore layout(SummaryFileObject::kLayoutName, SummaryFileObject::kRowSize);
    EXPECT_EQ(read_file("RESUMEN.dat"), layout.header());

    // The next open uses the file again.
    platform::stop_failing_writes();
    ASSERT_EQ(dictionary.RELATE_RESUMEN().open(), 0);
    EXPECT_EQ(resumen.count(), 0);
    resumen.record().TABLA1 = "otra vez";
    resumen.append();
    EXPECT_FALSE(resumen.in_memory());
    dictionary.RELATE_RESUMEN().close();
    EXPECT_EQ(read_file("RESUMEN.dat").size(),
              layout.header().size() + SummaryFileObject::kRowSize);
}

INSTANTIATE_TEST_SUITE_P(Faults, SummaryFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails while a row is being appended carries the table's rows over to memory;
// the row at hand is the one stored, not the last row carried over.
TEST_F(DictionaryFiles, TheRowAtHandIsStoredWhenItsWriteFails) {
    ASSERT_EQ(dictionary.RELATE_RESUMEN().open(), 0);
    SummaryFileObject& resumen = dictionary.ACCESS_RESUMEN();
    resumen.empty();
    for (int n = 1; n <= 300; ++n) {
        resumen.record().TABLA1 = "row " + std::to_string(n);
        resumen.record().TABLA2.clear();
        resumen.append();
    }
    // Back to the first window and changed there, so the next append must write it first.
    ASSERT_TRUE(resumen.fetch(1));
    resumen.record().TABLA2 = "rewritten";
    resumen.rewrite();
    {
        platform::WriteFaultScope full(0, ENOSPC);
        resumen.record().TABLA1 = "new row";
        resumen.record().TABLA2.clear();
        resumen.append();
    }
    EXPECT_TRUE(resumen.in_memory());
    ASSERT_EQ(resumen.count(), 301);
    ASSERT_TRUE(resumen.fetch(301));
    EXPECT_EQ(resumen.record().TABLA1.str(), "new row");
    ASSERT_TRUE(resumen.fetch(1));
    EXPECT_EQ(resumen.record().TABLA2.str(), "rewritten");
    ASSERT_TRUE(resumen.fetch(300));
    EXPECT_EQ(resumen.record().TABLA1.str(), "row 300");
    dictionary.RELATE_RESUMEN().close();
    EXPECT_EQ(captions(), std::vector<std::string>{"File Write Error"});
}

TEST_F(DictionaryFiles, DiskFullWhenTheSummaryTableIsCreatedIsFatal) {
    platform::WriteFaultScope full(0, ENOSPC);
    EXPECT_THROW(dictionary.RELATE_RESUMEN().open(), Terminated);
    ASSERT_EQ(captions(), (std::vector<std::string>{"File Creation Error", "Halt"}));
    EXPECT_EQ(presenter.shown[0].text, "Error: (Disk Full (112)) creating RESUMEN."
                                       "  Press OK to end this application");
    EXPECT_FALSE(std::filesystem::exists("RESUMEN.dat"));
}

#ifdef __linux__
// The same fault on a real full disk: a 64 KiB file system as the working folder.
TEST_F(DictionaryFiles, RealFullDiskDuringTheAnalysis) {
    const std::filesystem::path disk = dir() / "disk";
    std::filesystem::create_directory(disk);
    if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    struct Unmount {
        std::filesystem::path at;
        std::filesystem::path back;
        ~Unmount() {
            std::filesystem::current_path(back);
            ::umount2(at.c_str(), MNT_DETACH);
        }
    } unmount{disk, dir()};
    write_file(dir() / "uno.clw", module(kFields, 0));
    write_file(dir() / "dos.clw", module(kFields, kOdd));
    globals.NOMBREARCHIVO1 = (dir() / "uno.clw").string();
    globals.NOMBREARCHIVO2 = (dir() / "dos.clw").string();
    std::filesystem::current_path(disk);
    ASSERT_EQ(dictionary.RELATE_ARCHIVO1().open(), 0);
    ASSERT_EQ(dictionary.RELATE_ARCHIVO2().open(), 0);
    ASSERT_EQ(dictionary.RELATE_RESUMEN().open(), 0);

    NullProgressSink sink;
    Analysis analysis(dictionary.ACCESS_ARCHIVO1(), dictionary.ACCESS_ARCHIVO2(),
                      dictionary.ACCESS_RESUMEN(), globals.ARCHIVO_RESUMEN, sink);
    analysis.run_comparison();
    ASSERT_EQ(analysis.TABLAS1.count(), 2);
    EXPECT_EQ(analysis.TABLAS1.at(2).DIFERENTES.str(), "*");
    EXPECT_EQ(dictionary.ACCESS_RESUMEN().count(), kZzzRows);
    dictionary.RELATE_RESUMEN().close();
    ASSERT_EQ(captions(), std::vector<std::string>{"File Write Error"});
    EXPECT_EQ(presenter.shown[0].text.rfind("Error: (Disk Full (112)) writing RESUMEN.", 0), 0u);
    const platform::RowStore layout(SummaryFileObject::kLayoutName, SummaryFileObject::kRowSize);
    EXPECT_EQ(read_file(disk / "RESUMEN.dat"), layout.header());
}
#endif

} // namespace
} // namespace cotejo::test
