/*
 * Checks how ErrorService turns a numbered entry into message boxes and an answer. One table of
 * cases covers the text, with its placeholders and line breaks; another covers what each fatality
 * shows, answers or ends. Single tests cover the procedure names kept per thread, the storage
 * error saved by raise, and calls made into the service while a box is up. A recording presenter
 * stands in for the user, and the fatal end throws Terminated so that the test program survives
 * it.
 */
#include "app/error_service.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <optional>

#include <thread>

namespace cotejo {
namespace {

using test::Terminated;

// Searches the service's own table, so the cases test the real wording. A missing number throws
// and fails the test at once instead of handing back a wrong entry.
const MessageEntry& entry(std::uint16_t number) {
    for (const MessageEntry& e : ErrorService::message_table())
        if (e.number == number)
            return e;
    throw std::runtime_error("no entry");
}

// One entry number with the file name and storage error to fill it from. The error holds a number
// and description, then the file-level number and description.
struct BuildCase {
    std::uint16_t number;
    std::string file;
    platform::StorageError error;
    std::string expected;
};

void PrintTo(const BuildCase& c, std::ostream* os) {
    *os << "entry " << c.number << " " << c.file;
}

class MessageBuilding : public ::testing::TestWithParam<BuildCase> {};

TEST_P(MessageBuilding, ReplacesPlaceholdersAndBreaksLines) {
    RecordingPresenter presenter;
    ErrorService errors(presenter, test::throw_terminated);
    const BuildCase& c = GetParam();
    // Supplies the value for %File; the error is passed straight to build_text, so no real storage
    // failure is needed.
    errors.set_file(c.file);
    EXPECT_EQ(errors.build_text(entry(c.number), c.error), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MessageBuilding,
    ::testing::Values(
        BuildCase{2,
                  "C:\\fuentes\\global.clw",
                  {5, "Access Denied", 0, ""},
                  "Could not get write access to C:\\fuentes\\global.clw so trying read-only."},
        BuildCase{12,
                  "ayuda.txt",
                  {3, "Path Not Found", 0, ""},
                  "Error: (Path Not Found (3)) creating ayuda.txt."},
        BuildCase{23,
                  "ayuda.txt",
                  {2, "File Not Found", 0, ""},
                  "ayuda.txt File Load Error.  Error: File Not Found (2)."},
        BuildCase{
            26,
            "RESUMEN",
            {13, "Invalid Record Declaration", 13, "Invalid Record Declaration"},
            "RESUMEN has an invalid file structure.\nError: 13 - Invalid Record Declaration\n"},
        BuildCase{28, "", {}, "There are no records available to process."},
        BuildCase{29,
                  "/tmp/a b.clw",
                  {2, "File Not Found", 0, ""},
                  "File /tmp/a b.clw could not be opened.  Error: File Not Found (2)."},
        // The numbers 47, 90 and 100 describe themselves through the file-level error.
        BuildCase{29,
                  "X",
                  {47, "Driver", 21, "Locked Record"},
                  "File X could not be opened.  Error: Locked Record (21)."},
        BuildCase{29,
                  "X",
                  {90, "Driver", 1117, "Device Failure"},
                  "File X could not be opened.  Error: Device Failure (1117)."},
        BuildCase{29,
                  "X",
                  {100, "Driver", 8, "Deadlock"},
                  "File X could not be opened.  Error: Deadlock (8)."},
        BuildCase{29,
                  "X",
                  {89, "Record Changed", 8, "Deadlock"},
                  "File X could not be opened.  Error: Record Changed (89)."},
        // A value put in is never read as a placeholder or a line break.
        BuildCase{
            29,
            "/tmp/%Error|%Procedure.clw",
            {2, "File Not Found", 0, ""},
            "File /tmp/%Error|%Procedure.clw could not be opened.  Error: File Not Found (2)."}));

// Order matters because %File begins both %FileError and %FileErrorCode: replaced first, it would
// turn %FileErrorCode into FErrorCode. With the error {5, Access Denied, 13, Bad Layout},
// %FileErrorCode gives 13, %ErrorCode gives 5 and %ErrorText joins both parts as Access Denied
// (5). The unknown %X stays as written.
TEST(ErrorService, LongerPlaceholderIsReplacedBeforeTheShorterItBeginsWith) {
    RecordingPresenter presenter;
    ErrorService errors(presenter, test::throw_terminated);
    errors.set_file("F");
    errors.set_procedure_name("analizar");
    const MessageEntry all{
        900, Fatality::Notice, "t",
        "%FileErrorCode/%FileError/%File/%ErrorCode/%ErrorText/%Error/%Procedure/%X"};
    EXPECT_EQ(errors.build_text(all, {5, "Access Denied", 13, "Bad Layout"}),
              "13/Bad Layout/F/5/Access Denied (5)/Access Denied/analizar/%X");
}

// The limit is 2000 characters: the 5 of "File " leave room for 1995 of the 3000 n's, and the rest
// of the sentence is dropped with them.
TEST(ErrorService, TextIsCutToItsBuffer) {
    RecordingPresenter presenter;
    ErrorService errors(presenter, test::throw_terminated);
    errors.set_file(std::string(3000, 'n'));
    const std::string text = errors.build_text(entry(29), {2, "File Not Found", 0, ""});
    EXPECT_EQ(text, "File " + std::string(1995, 'n'));
}

// Names form a stack for each thread: set pushes, clear pops, and procedure_name reads the top, or
// gives an empty string when nothing is left.
TEST(ErrorService, ProcedureNameIsTheThreadsMostRecent) {
    RecordingPresenter presenter;
    ErrorService errors(presenter, test::throw_terminated);
    EXPECT_EQ(errors.procedure_name(), "");
    errors.set_procedure_name("Main");
    errors.set_procedure_name("analizar");
    errors.set_procedure_name("ver_resumen");
    std::string other_thread = "unset";
    // The thread is joined before other_thread is read, so the two threads never touch it at the
    // same time.
    std::thread([&] {
        other_thread = errors.procedure_name();
        errors.set_procedure_name("Ayuda");
        errors.clear_procedure_name(); // takes the other thread's own pair only
        errors.clear_procedure_name();
    }).join();
    EXPECT_EQ(other_thread, "");
    EXPECT_EQ(errors.procedure_name(), "ver_resumen");
    errors.clear_procedure_name();
    EXPECT_EQ(errors.procedure_name(), "analizar");
    // Two names are left, analizar and Main, so the third of these clears meets an empty stack and
    // must do nothing.
    errors.clear_procedure_name();
    errors.clear_procedure_name();
    errors.clear_procedure_name();
    EXPECT_EQ(errors.procedure_name(), "");
}

// One fatality with the answers the user will give, the boxes expected in order, and the answer
// raise must return.
struct FatalityCase {
    const char* name;
    Fatality fatality;
    std::vector<MessageAnswer> answers;
    std::optional<RaiseAnswer> result; // none: the program ends
    std::vector<RecordingPresenter::Shown> shown;
};

void PrintTo(const FatalityCase& c, std::ostream* os) {
    *os << c.name;
}

class FatalityTable : public ::testing::TestWithParam<FatalityCase> {};

TEST_P(FatalityTable, HandlesTheEntryByItsFatality) {
    const FatalityCase& c = GetParam();
    RecordingPresenter presenter;
    presenter.answers = c.answers;
    std::vector<int> exit_codes;
    // The code is recorded before the throw, so the test can tell that the end was called exactly
    // once and with which value. Throwing also keeps raise from returning after a fatal message,
    // as the real end would.
    ErrorService errors(presenter, [&](int code) {
        exit_codes.push_back(code);
        throw Terminated(code);
    });
    // Entry 500 is added for the test, so only the fatality differs between cases; the bar in its
    // text must come out as a line break.
    errors.add_message({500, c.fatality, "Titulo", "Linea uno|linea dos"});
    if (!c.result) {
        EXPECT_THROW(errors.raise(500), Terminated);
        EXPECT_EQ(exit_codes, std::vector<int>{ErrorService::kFatalExitCode});
        // A zero status would tell whoever started the program that it ended well.
        EXPECT_NE(ErrorService::kFatalExitCode, 0);
    } else {
        EXPECT_EQ(errors.raise(500), *c.result);
        EXPECT_TRUE(exit_codes.empty());
    }
    // Asserted, not just expected, because the loop below indexes both lists by the expected size.
    ASSERT_EQ(presenter.shown.size(), c.shown.size());
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
        EXPECT_EQ(presenter.shown[i].caption, c.shown[i].caption);
        EXPECT_EQ(presenter.shown[i].text, c.shown[i].text);
        EXPECT_EQ(presenter.shown[i].buttons, c.shown[i].buttons);
        EXPECT_EQ(presenter.shown[i].icon, c.shown[i].icon);
    }
    // After a fatal end the Halt box was the last one shown, yet status must still describe the
    // raised entry.
    EXPECT_EQ(errors.status().FATALITY, c.fatality);
    EXPECT_EQ(errors.status().title, "Titulo");
}

// Must stay above the boxes below: they copy it during start-up, and objects in one source file
// are initialised in the order they are defined.
const std::string kText = "Linea uno\nlinea dos";
const RecordingPresenter::Shown kQuestion{"Titulo", kText, MessageButtons::YesNo,
                                          MessageIcon::Question};
const RecordingPresenter::Shown kNotice{"Titulo", kText, MessageButtons::Ok,
                                        MessageIcon::Exclamation};
const RecordingPresenter::Shown kFatal{"Titulo", kText + "  Press OK to end this application",
                                       MessageButtons::Ok, MessageIcon::Exclamation};
// The second box of a fatal end carries the entry's title as its text, not the full message shown
// just before.
const RecordingPresenter::Shown kHalt{"Halt", "Titulo", MessageButtons::Ok, MessageIcon::Stop};

// Silent shows nothing and goes on. Both question levels return GoOn for Yes and No for No. Notice
// shows one box and returns Noticed. The remaining four cases show the message and then Halt; the
// values 6 and 255 are there to pin down that a level outside the named ones is treated as fatal
// too.
INSTANTIATE_TEST_SUITE_P(
    Levels, FatalityTable,
    ::testing::Values(
        FatalityCase{"Silent", Fatality::Silent, {}, RaiseAnswer::GoOn, {}},
        FatalityCase{"QuestionYes1",
                     Fatality::Question,
                     {MessageAnswer::Yes},
                     RaiseAnswer::GoOn,
                     {kQuestion}},
        FatalityCase{
            "QuestionNo1", Fatality::Question, {MessageAnswer::No}, RaiseAnswer::No, {kQuestion}},
        FatalityCase{"QuestionYes4",
                     Fatality::QuestionToo,
                     {MessageAnswer::Yes},
                     RaiseAnswer::GoOn,
                     {kQuestion}},
        FatalityCase{"QuestionNo4",
                     Fatality::QuestionToo,
                     {MessageAnswer::No},
                     RaiseAnswer::No,
                     {kQuestion}},
        FatalityCase{"Notice", Fatality::Notice, {}, RaiseAnswer::Noticed, {kNotice}},
        FatalityCase{"Fatal2", Fatality::FatalToo, {}, std::nullopt, {kFatal, kHalt}},
        FatalityCase{"Fatal3", Fatality::Fatal, {}, std::nullopt, {kFatal, kHalt}},
        FatalityCase{"FatalOther", Fatality{6}, {}, std::nullopt, {kFatal, kHalt}},
        FatalityCase{"FatalHigh", Fatality{255}, {}, std::nullopt, {kFatal, kHalt}}),
    [](const auto& info) { return std::string(info.param.name); });

// raise must take a copy of the last storage error: it is cleared right afterwards, yet status
// still reports AccessDenied.
TEST(ErrorService, RaiseSavesTheStorageErrorOfThatMoment) {
    RecordingPresenter presenter;
    ErrorService errors(presenter, test::throw_terminated);
    platform::set_last_error(platform::error_no::AccessDenied);
    errors.set_file("RESUMEN");
    EXPECT_EQ(errors.raise(2), RaiseAnswer::Noticed);
    platform::clear_last_error();
    EXPECT_EQ(errors.status().storage.number, platform::error_no::AccessDenied);
    EXPECT_EQ(errors.status().storage.description,
              platform::describe(platform::error_no::AccessDenied));
    EXPECT_EQ(errors.status().number, 2);
    EXPECT_EQ(errors.status().title, "Access Denied");
    // status keeps the entry's template with %File unreplaced; only the text handed to the
    // presenter is filled in.
    EXPECT_EQ(errors.status().text, "Could not get write access to %File so trying read-only.");

    // A second raise must use the new error and file name, with nothing left over from entry 2.
    platform::set_last_error(platform::error_no::FileNotFound);
    errors.set_file("ayuda.txt");
    EXPECT_EQ(errors.raise(23), RaiseAnswer::Noticed);
    EXPECT_EQ(presenter.shown.back().caption, "File Load Error");
    EXPECT_EQ(presenter.shown.back().text,
              "ayuda.txt File Load Error.  Error: File Not Found (2).");
}

// Uses the built-in entries 12, 26 and 29 with their own fatality, so lowering one of them in the
// table would be noticed here.
TEST(ErrorService, FatalEntriesOfTheTableEndTheProgram) {
    for (std::uint16_t number : {12, 26, 29}) {
        RecordingPresenter presenter;
        ErrorService errors(presenter, test::throw_terminated);
        EXPECT_THROW(errors.raise(number), Terminated) << number;
        ASSERT_EQ(presenter.shown.size(), 2u);
        EXPECT_EQ(presenter.shown[1].caption, "Halt");
        EXPECT_EQ(presenter.shown[1].text, entry(number).title);
    }
}

// A presenter that uses the service while its box is up, as a GUI event handler may.
class ReentrantPresenter : public MessagePresenter {
public:
    // A pointer set later, since the service's constructor needs the presenter to exist first. It
    // must be set before the first raise, as show uses it without a check.
    ErrorService* errors = nullptr;
    std::string seen;
    MessageAnswer show(const std::string&, const std::string&, MessageButtons,
                       MessageIcon) override {
        // These calls go back into the service on the thread that is still inside raise. Were
        // raise to hold an ordinary lock around show, they would wait for it forever.
        errors->set_procedure_name("reporte");
        seen = errors->procedure_name();
        errors->clear_procedure_name();
        return MessageAnswer::Ok;
    }
};

TEST(ErrorService, LockIsNotHeldWhileAMessageIsShown) {
    ReentrantPresenter presenter;
    ErrorService errors(presenter, test::throw_terminated);
    presenter.errors = &errors;
    EXPECT_EQ(errors.raise(28), RaiseAnswer::Noticed);
    EXPECT_EQ(presenter.seen, "reporte");
}

} // namespace
} // namespace cotejo
