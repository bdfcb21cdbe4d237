/*
 * Walks FileObject's open steps and then the dictionary's real files. A scripted file answers each
 * physical open and create from a queue, so refusals, missing files and failed creations can be
 * staged and the modes asked compared. The DictionaryFiles tests use real files in a temporary
 * directory, where a second handle, store or process holds a file to provoke the same refusals.
 * They also cover nested opens, the summary table's rows across a restart, and its in-memory rows
 * when only reading is allowed.
 */
#include "app/dictionary.h"
#include "app/error_service.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <deque>

#include <cstdlib>

#include "child_process.h"
#include "dictionary_files.h"

namespace cotejo {
namespace {

using platform::OpenStatus;
using test::DictionaryFiles;
using test::Terminated;

// A file object whose storage answers from a script, to walk every branch of the open steps.
class ScriptedFile : public FileObject {
public:
    // The fixed name is what the boxes must mention; no such file is touched, as the three
    // physical steps below are overridden.
    ScriptedFile(ErrorService& errors, std::uint8_t mode)
        : FileObject(errors, mode, [] { return std::string("guion.clw"); }) {}
    // Answers for physical opens, used up from the front.
    std::deque<OpenStatus> opens;
    std::deque<OpenStatus> creates;
    std::vector<std::uint8_t> modes; // asked of each open
    int create_calls = 0;
    int close_calls = 0;

protected:
    // The mode is noted before the answer is taken, so refused attempts show up in the list as
    // well.
    OpenStatus physical_open(const std::string&, std::uint8_t mode) override {
        modes.push_back(mode);
        return take(opens);
    }
    OpenStatus physical_create(const std::string&) override {
        ++create_calls;
        return take(creates);
    }
    void physical_close() override { ++close_calls; }

private:
    // An exhausted queue answers Other. An attempt the case did not foresee therefore ends as an
    // access error instead of reading from an empty queue.
    static OpenStatus take(std::deque<OpenStatus>& q) {
        if (q.empty())
            return OpenStatus::Other;
        const OpenStatus s = q.front();
        q.pop_front();
        return s;
    }
};

// The storage's answers for one call of open, and what that call must ask, show and end with.
struct OpenCase {
    const char* name;
    std::uint8_t mode;
    // When false, a missing file goes straight to the access error and no creation is tried.
    bool create;
    std::vector<OpenStatus> opens;
    // Its length is also the number of create calls expected, so an empty list means that creation
    // must not be tried.
    std::vector<OpenStatus> creates;
    // Shows the retries. DeniedLowersToReadOnly expects 0x42, 0x42, 0x40: a refused open is
    // repeated once in the same mode, and after the second refusal the notice is shown and the
    // mode drops to read-only.
    std::vector<std::uint8_t> modes_asked;
    std::vector<std::string> captions; // every box shown, in order
    bool opened;                       // else the program ends
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenAlgorithm : public ::testing::TestWithParam<OpenCase> {};

// Plays one script against a fresh file object and compares the modes asked, the creations and the
// boxes.
TEST_P(OpenAlgorithm, AnswersEachStorageAnswer) {
    const OpenCase& c = GetParam();
    RecordingPresenter presenter;
    ErrorService errors(presenter, test::throw_terminated);
    ScriptedFile file(errors, c.mode);
    file.CREATE = c.create;
    file.opens.assign(c.opens.begin(), c.opens.end());
    file.creates.assign(c.creates.begin(), c.creates.end());
    if (c.opened) {
        EXPECT_EQ(file.open(), 0);
        EXPECT_TRUE(file.used());
    } else {
        EXPECT_THROW(file.open(), Terminated);
        // A fatal end must leave the open count at zero, or a later open would count up without
        // reaching the storage.
        EXPECT_FALSE(file.used());
    }
    EXPECT_EQ(file.modes, c.modes_asked);
    EXPECT_EQ(file.create_calls, static_cast<int>(c.creates.size()));
    std::vector<std::string> captions;
    for (const auto& shown : presenter.shown)
        captions.push_back(shown.caption);
    EXPECT_EQ(captions, c.captions);
    for (const auto& shown : presenter.shown) {
        // The Halt box is exempt because it carries only the entry's title; the other boxes must
        // name the file.
        if (shown.caption != "Halt") {
            EXPECT_NE(shown.text.find("guion.clw"), std::string::npos) << shown.text;
        }
    }
}

constexpr auto Ok = OpenStatus::Ok;
constexpr auto Denied = OpenStatus::AccessDenied;
constexpr auto NotFound = OpenStatus::NotFound;
constexpr auto Invalid = OpenStatus::InvalidLayout;
constexpr auto Other = OpenStatus::Other;

// Denied and NotFound are the answers that lead to another attempt; InvalidLayout and Other end
// the program after one open. A successful creation is followed by a new open in the same mode.
// That cannot go on without end: CreatedButStillMissing allows two opens and two creations before
// the access error. A file already in mode 0x40 has nothing to drop to, so ReadOnlyModeRefused
// ends after two refusals without the Access Denied notice.
INSTANTIATE_TEST_SUITE_P(
    Steps, OpenAlgorithm,
    ::testing::Values(
        OpenCase{"Success", 0x42, true, {Ok}, {}, {0x42}, {}, true},
        OpenCase{"DeniedThenRepeatSucceeds", 0x22, true, {Denied, Ok}, {}, {0x22, 0x22}, {}, true},
        OpenCase{"DeniedLowersToReadOnly",
                 0x42,
                 true,
                 {Denied, Denied, Ok},
                 {},
                 {0x42, 0x42, 0x40},
                 {"Access Denied"},
                 true},
        OpenCase{"ReadOnlyRefusedToo",
                 0x22,
                 true,
                 {Denied, Denied, Denied, Denied},
                 {},
                 {0x22, 0x22, 0x20, 0x20},
                 {"Access Denied", "File Access Error", "Halt"},
                 false},
        OpenCase{"ReadOnlyModeRefused",
                 0x40,
                 true,
                 {Denied, Denied},
                 {},
                 {0x40, 0x40},
                 {"File Access Error", "Halt"},
                 false},
        OpenCase{"NotFoundCreated", 0x42, true, {NotFound, Ok}, {Ok}, {0x42, 0x42}, {}, true},
        OpenCase{"CreationFails",
                 0x42,
                 true,
                 {NotFound},
                 {Other},
                 {0x42},
                 {"File Creation Error", "Halt"},
                 false},
        OpenCase{"NotFoundWithoutCreate",
                 0x42,
                 false,
                 {NotFound},
                 {},
                 {0x42},
                 {"File Access Error", "Halt"},
                 false},
        OpenCase{
            "InvalidLayout", 0x22, true, {Invalid}, {}, {0x22}, {"Invalid File", "Halt"}, false},
        OpenCase{
            "OtherFailure", 0x42, true, {Other}, {}, {0x42}, {"File Access Error", "Halt"}, false},
        OpenCase{"CreatedButStillMissing",
                 0x42,
                 true,
                 {NotFound, NotFound},
                 {Ok, Ok},
                 {0x42, 0x42},
                 {"File Access Error", "Halt"},
                 false},
        OpenCase{"CreatedThenDenied",
                 0x42,
                 true,
                 {NotFound, Denied, Denied},
                 {Ok},
                 {0x42, 0x42, 0x42},
                 {"Access Denied", "File Access Error", "Halt"},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileObject, OpensAndClosesNest) {
    RecordingPresenter presenter;
    ErrorService errors(presenter, test::throw_terminated);
    ScriptedFile file(errors, 0x22);
    // Two answers serve four successful opens, because only an open that finds the count at zero
    // reaches the storage. A further physical open would draw Other and fail.
    file.opens = {Ok, Ok};
    file.close(); // never below 0
    EXPECT_EQ(file.open_count(), 0);
    EXPECT_EQ(file.open(), 0);
    EXPECT_EQ(file.open(), 0);
    EXPECT_EQ(file.open(), 0);
    EXPECT_EQ(file.modes.size(), 1u);
    // Three opens less two closes leave a count of 1, so the file must stay open and no physical
    // close may have happened.
    file.close();
    file.close();
    EXPECT_TRUE(file.used());
    EXPECT_EQ(file.close_calls, 0);
    file.close();
    EXPECT_FALSE(file.used());
    EXPECT_EQ(file.close_calls, 1);
    // One close too many: the count stays at 0 and the storage is not closed a second time.
    file.close();
    EXPECT_EQ(file.open_count(), 0);
    EXPECT_EQ(file.close_calls, 1);
    EXPECT_EQ(file.open(), 0); // opens physically again
    EXPECT_EQ(file.modes.size(), 2u);
}

TEST_F(DictionaryFiles, ModuleOpensUnderItsCurrentName) {
    // The tab checks expansion on reading: at the start of a line it becomes eight spaces, while
    // the line ends are stripped.
    write_file("uno.clw", "  MAP\r\n\tEND\r\n");
    globals.NOMBREARCHIVO1 = (dir() / "uno.clw").string();
    EXPECT_EQ(dictionary.ACCESS_ARCHIVO1().name(), (dir() / "uno.clw").string());
    EXPECT_EQ(dictionary.RELATE_ARCHIVO1().open(), 0);
    EXPECT_TRUE(dictionary.ACCESS_ARCHIVO1().used());
    EXPECT_EQ(lines(dictionary.ACCESS_ARCHIVO1()),
              (std::vector<std::string>{"  MAP", "        END"}));
    EXPECT_TRUE(presenter.shown.empty());
    // Messages use this name without an extension; the file on disk is RESUMEN.dat.
    EXPECT_EQ(dictionary.ACCESS_RESUMEN().name(), "RESUMEN");
    EXPECT_EQ(dictionary.ACCESS_AYUDA().name(), "ayuda.txt");
    EXPECT_EQ(dictionary.ACCESS_ARCHIVO1().OPENMODE(), 0x42);
    EXPECT_EQ(dictionary.ACCESS_ARCHIVO2().OPENMODE(), 0x42);
    EXPECT_EQ(dictionary.ACCESS_RESUMEN().OPENMODE(), 0x22);
    EXPECT_EQ(dictionary.ACCESS_AYUDA().OPENMODE(), 0x42);
}

// None of the three files exists, and each open must create its file without asking or telling the
// user.
TEST_F(DictionaryFiles, MissingFilesAreCreatedEmpty) {
    globals.NOMBREARCHIVO2 = "nuevo.clw";
    EXPECT_EQ(dictionary.RELATE_ARCHIVO2().open(), 0);
    EXPECT_TRUE(lines(dictionary.ACCESS_ARCHIVO2()).empty());
    EXPECT_EQ(dictionary.RELATE_AYUDA().open(), 0);
    EXPECT_EQ(dictionary.RELATE_RESUMEN().open(), 0);
    EXPECT_EQ(dictionary.ACCESS_RESUMEN().count(), 0);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(std::filesystem::exists("nuevo.clw"));
    EXPECT_TRUE(std::filesystem::exists("ayuda.txt"));
    EXPECT_TRUE(std::filesystem::exists("RESUMEN.dat"));
}

// A missing folder, unlike a missing file, must not end as a creation error: the box is File
// Access Error and carries Path Not Found.
TEST_F(DictionaryFiles, MissingFolderIsAnAccessError) {
    globals.NOMBREARCHIVO1 = (dir() / "no_hay" / "uno.clw").string();
    EXPECT_THROW(dictionary.RELATE_ARCHIVO1().open(), Terminated);
    ASSERT_EQ(captions(), (std::vector<std::string>{"File Access Error", "Halt"}));
    EXPECT_EQ(presenter.shown[0].text, "File " + globals.NOMBREARCHIVO1.str() +
                                           " could not be opened.  Error: Path Not Found (3)."
                                           "  Press OK to end this application");
}

// The globals start blank, so no name is set here. The two spaces after "File" in the expected
// text are where the empty name went.
TEST_F(DictionaryFiles, BlankModuleNameIsAnAccessError) {
    EXPECT_THROW(dictionary.RELATE_ARCHIVO1().open(), Terminated);
    ASSERT_EQ(captions(), (std::vector<std::string>{"File Access Error", "Halt"}));
    EXPECT_EQ(presenter.shown[0].text, "File  could not be opened.  Error: Invalid Name (123)."
                                       "  Press OK to end this application");
}

TEST_F(DictionaryFiles, WriteAccessRefusedOpensReadOnlyWithOneNotice) {
    write_file("uno.clw", "A\r\n");
    platform::SharedFile holder;
    // Held open for writing, the file refuses a second writer but still lets a reader in, so 0x42
    // fails and 0x40 succeeds.
    ASSERT_EQ(holder.open("uno.clw", 0x22), OpenStatus::Ok);
    globals.NOMBREARCHIVO1 = "uno.clw";
    TextFileObject& file = dictionary.ACCESS_ARCHIVO1();
    EXPECT_EQ(file.open(), 0);
    EXPECT_EQ(file.OPENMODE(), 0x40);
    ASSERT_EQ(captions(), std::vector<std::string>{"Access Denied"});
    EXPECT_EQ(presenter.shown[0].text,
              "Could not get write access to uno.clw so trying read-only.");
    EXPECT_EQ(presenter.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(lines(file), std::vector<std::string>{"A"});
    file.close();
    // With the holder gone, write access could be had again. The next open must still ask for
    // 0x40, because the lowered mode stays with the file object after a close.
    holder.close();
    EXPECT_EQ(file.open(), 0); // stays read only, without a notice
    EXPECT_EQ(file.OPENMODE(), 0x40);
    EXPECT_EQ(presenter.shown.size(), 1u);
    // Read only with deny none: another writer denying nothing is let in.
    platform::SharedFile writer;
    EXPECT_EQ(writer.open("uno.clw", 0x42), OpenStatus::Ok);
}

TEST_F(DictionaryFiles, ReadOnlyRefusedTooIsFatal) {
    // Opened and closed once only to create the table, so that the holder below has a valid file
    // to open.
    ASSERT_EQ(dictionary.RELATE_RESUMEN().open(), 0);
    dictionary.RELATE_RESUMEN().close();
    platform::RowStore holder(SummaryFileObject::kLayoutName, SummaryFileObject::kRowSize);
    // A holder in mode 0x22 refuses the table both ways: first as 0x22, then as the lowered 0x20.
    // The program therefore ends after the notice.
    ASSERT_EQ(holder.open("RESUMEN.dat", 0x22), OpenStatus::Ok);
    EXPECT_THROW(dictionary.RELATE_RESUMEN().open(), Terminated);
    ASSERT_EQ(captions(), (std::vector<std::string>{"Access Denied", "File Access Error", "Halt"}));
    EXPECT_EQ(presenter.shown[1].text,
              "File RESUMEN could not be opened.  Error: Access Denied (5)."
              "  Press OK to end this application");
    EXPECT_EQ(presenter.shown[2].text, "File Access Error");
}

// Read-only, the table keeps this run's rows in memory: what is read back is what was stored,
// and the file stays as it was.
TEST_F(DictionaryFiles, ReadOnlySummaryTableKeepsThisRunsRowsInMemory) {
    ASSERT_EQ(dictionary.RELATE_RESUMEN().open(), 0);
    SummaryFileObject& resumen = dictionary.ACCESS_RESUMEN();
    resumen.record().TABLA1 = "uno";
    // This row goes to disk while the table is still writable; it is the content the file must
    // keep to the end.
    resumen.append();
    dictionary.RELATE_RESUMEN().close();
    // Taken after the close, so the comparison at the end covers the whole file byte for byte.
    const std::string before = read_file("RESUMEN.dat");
    platform::SharedFile reader;
    // A reader in mode 0x20 keeps the table from opening as 0x22 yet lets it in as 0x20, which is
    // the state this test needs.
    ASSERT_EQ(reader.open("RESUMEN.dat", 0x20), OpenStatus::Ok);
    EXPECT_EQ(resumen.open(), 0);
    EXPECT_EQ(resumen.OPENMODE(), 0x20);
    EXPECT_EQ(captions(), std::vector<std::string>{"Access Denied"});
    resumen.start();
    ASSERT_TRUE(resumen.read_next()); // before the first write it reads the file's rows
    EXPECT_EQ(resumen.record().TABLA1.str(), "uno");
    // The first write of the read-only run: from here on the rows live in memory, and the count
    // falls to 0 while the file keeps its row.
    resumen.empty();
    EXPECT_EQ(resumen.count(), 0);
    for (const char* text : {"dos", "tres"}) {
        resumen.record().TABLA1 = text;
        resumen.append();
    }
    // Rows are numbered from 1 in the order they were appended. fetch also makes the row current,
    // which is what rewrite acts on.
    ASSERT_TRUE(resumen.fetch(1));
    resumen.record().TABLA2 = "DOS";
    resumen.rewrite();
    // rewrite replaced row 1 in place; had it appended, the count would be 3.
    EXPECT_EQ(resumen.count(), 2);
    ASSERT_TRUE(resumen.fetch(1));
    EXPECT_EQ(resumen.record().TABLA1.str(), "dos");
    EXPECT_EQ(resumen.record().TABLA2.str(), "DOS");
    resumen.start();
    // The walk starts at row 1, so the second read must give "tres" and reach the end: the rewrite
    // did not move the row.
    ASSERT_TRUE(resumen.read_next());
    ASSERT_TRUE(resumen.read_next());
    EXPECT_EQ(resumen.record().TABLA1.str(), "tres");
    EXPECT_TRUE(resumen.at_end());
    EXPECT_TRUE(resumen.in_memory());
    resumen.close();
    EXPECT_EQ(read_file("RESUMEN.dat"), before);
    // The list still holds only the one notice, so none of the writes to memory showed a box.
    EXPECT_EQ(captions(), std::vector<std::string>{"Access Denied"});
}

TEST_F(DictionaryFiles, InvalidLayoutIsFatal) {
    // Builds a table with another layout name and row size under the file name the dictionary
    // opens, so the file exists but does not match.
    platform::RowStore other("OTRA TABLA", 80);
    ASSERT_EQ(other.create_empty("RESUMEN.dat"), OpenStatus::Ok);
    EXPECT_THROW(dictionary.RELATE_RESUMEN().open(), Terminated);
    ASSERT_EQ(captions(), (std::vector<std::string>{"Invalid File", "Halt"}));
    const auto& error = errors.status().storage;
    // The expected text is put together from the saved error, so the test does not depend on the
    // driver's number or wording.
    EXPECT_EQ(
        presenter.shown[0].text,
        "RESUMEN has an invalid file structure.\nError: " + std::to_string(error.file_number) +
            " - " + error.file_description + "\n  Press OK to end this application");
    // Without this check a zero would pass unnoticed, since the expected text is built from the
    // same value.
    EXPECT_NE(error.file_number, 0);
}

// Both modules may name one file. Each file object keeps its own read position, so after two reads
// through the first and one through the second only the first is at its end.
TEST_F(DictionaryFiles, SamePathAsBothModules) {
    write_file("mismo.clw", "X\r\nY\r\n");
    globals.NOMBREARCHIVO1 = "mismo.clw";
    globals.NOMBREARCHIVO2 = "mismo.clw";
    EXPECT_EQ(dictionary.RELATE_ARCHIVO1().open(), 0);
    EXPECT_EQ(dictionary.RELATE_ARCHIVO2().open(), 0);
    dictionary.ACCESS_ARCHIVO1().start();
    dictionary.ACCESS_ARCHIVO2().start();
    EXPECT_EQ(dictionary.ACCESS_ARCHIVO1().read_next().str(), "X");
    EXPECT_EQ(dictionary.ACCESS_ARCHIVO2().read_next().str(), "X");
    EXPECT_EQ(dictionary.ACCESS_ARCHIVO1().read_next().str(), "Y");
    EXPECT_TRUE(dictionary.ACCESS_ARCHIVO1().at_end());
    EXPECT_FALSE(dictionary.ACCESS_ARCHIVO2().at_end());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DictionaryFiles, SummaryTableStaysOpenUntilTheOuterClose) {
    // Tries to open the table's file for writing through a separate handle, which fails for as
    // long as the table is held in mode 0x22.
    auto someone_else_can_write = [] {
        platform::SharedFile other;
        return other.open("RESUMEN.dat", 0x22) == OpenStatus::Ok;
    };
    RelationHandle& relate = dictionary.RELATE_RESUMEN();
    ASSERT_EQ(relate.open(), 0); // the analysis window
    ASSERT_EQ(relate.open(), 0); // the browser inside it
    // The inner close only lowers the count from 2 to 1. Letting go of the file here would let
    // another program write to it while the outer window still uses the table.
    relate.close();
    EXPECT_TRUE(dictionary.ACCESS_RESUMEN().used());
    EXPECT_FALSE(someone_else_can_write());
    relate.close();
    EXPECT_EQ(dictionary.ACCESS_RESUMEN().open_count(), 0);
    EXPECT_TRUE(someone_else_can_write());
}

// Two opens without a close leave a count of 2, and the destructor must release the file all the
// same, or the open at the end would be refused.
TEST_F(DictionaryFiles, DestroyingTheDictionaryClosesWhatIsStillOpen) {
    auto inner = std::make_unique<Dictionary>(errors, globals);
    ASSERT_EQ(inner->RELATE_RESUMEN().open(), 0);
    ASSERT_EQ(inner->RELATE_RESUMEN().open(), 0);
    inner.reset();
    platform::SharedFile other;
    EXPECT_EQ(other.open("RESUMEN.dat", 0x22), OpenStatus::Ok);
}

TEST_F(DictionaryFiles, SummaryTableSurvivesARestart) {
    {
        // The first run has its own presenter, service and globals, so nothing but the file can
        // carry rows over to the second. The end of the block destroys its dictionary, which
        // closes the table.
        RecordingPresenter first_presenter;
        ErrorService first_errors(first_presenter, test::throw_terminated);
        Globals first_globals;
        Dictionary first(first_errors, first_globals);
        ASSERT_EQ(first.RELATE_RESUMEN().open(), 0);
        SummaryFileObject& resumen = first.ACCESS_RESUMEN();
        resumen.empty();
        for (const char* line : {"FILE,DRIVER('TOPSPEED')", "NOMBRE STRING(20)"}) {
            resumen.record().TABLA1 = line;
            resumen.record().TABLA2 = std::string(line) + " !2";
            resumen.append();
        }
        ASSERT_TRUE(resumen.fetch(1));
        // Much longer than the text it replaces, so this also shows that a growing value neither
        // spills into row 2 nor changes the order.
        resumen.record().TABLA2 = std::string(150, 'z');
        resumen.rewrite();
    }
    ASSERT_EQ(dictionary.RELATE_RESUMEN().open(), 0);
    SummaryFileObject& resumen = dictionary.ACCESS_RESUMEN();
    ASSERT_EQ(resumen.count(), 2);
    resumen.start();
    ASSERT_TRUE(resumen.read_next());
    EXPECT_EQ(resumen.record().TABLA1.str(), "FILE,DRIVER('TOPSPEED')");
    EXPECT_EQ(resumen.record().TABLA2.str(), std::string(150, 'z'));
    ASSERT_TRUE(resumen.read_next());
    EXPECT_EQ(resumen.record().TABLA1.str(), "NOMBRE STRING(20)");
    EXPECT_EQ(resumen.record().TABLA2.str(), "NOMBRE STRING(20) !2");
    EXPECT_TRUE(resumen.at_end());
    // Past the last row, read_next answers false and shows no error; fetch does the same for row 3
    // of a table with two.
    EXPECT_FALSE(resumen.read_next());
    EXPECT_FALSE(resumen.fetch(3));
}

// A second copy of the program: a child process with the program's own fatal end, telling its
// message boxes on stdout.
class StdoutPresenter : public MessagePresenter {
public:
    // Boxes go out as "caption: text" lines, which the parent compares as a single string; Ok is
    // answered at once because nobody is there to press it.
    MessageAnswer show(const std::string& caption, const std::string& text, MessageButtons,
                       MessageIcon) override {
        test::reply(caption + ": " + text + "\n");
        return MessageAnswer::Ok;
    }
};

const test::RegisterChildRole kSecondCopy("second-copy", [](const std::vector<std::string>&) {
    StdoutPresenter presenter;
    // _Exit ends the child on the spot, without running destructors, and passes the service's exit
    // code to the parent.
    ErrorService copy_errors(presenter, [](int code) { std::_Exit(code); });
    Globals copy_globals;
    Dictionary copy(copy_errors, copy_globals);
    copy.RELATE_RESUMEN().open();
    // Reached only if the open succeeded, so a zero status would tell the parent that the table
    // was not protected.
    return 0;
});

TEST_F(DictionaryFiles, SecondCopyCannotOpenTheSummaryTable) {
    ASSERT_EQ(dictionary.RELATE_RESUMEN().open(), 0);
    // The child is given the fixture's folder, so both copies meet the same RESUMEN.dat, which
    // this process holds open.
    test::ChildProcess copy({test::self_executable(), "--child", "second-copy"},
                            {test::utf8(dir()), {}, {}});
    const std::string shown = copy.read(4096);
    EXPECT_EQ(copy.wait(), ErrorService::kFatalExitCode);
    // The child is refused for writing and again for reading, hence one notice and then the two
    // boxes of a fatal end.
    EXPECT_EQ(shown, "Access Denied: Could not get write access to RESUMEN so trying read-only.\n"
                     "File Access Error: File RESUMEN could not be opened.  Error: Access Denied "
                     "(5).  Press OK to end this application\n"
                     "Halt: File Access Error\n");
}

} // namespace
} // namespace cotejo
