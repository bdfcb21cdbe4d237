/*
 * Runs the whole Application in a temporary directory: start-up, the body handed to run, and the
 * end that leaves the settings file. The fixture swaps the fatal end for a throw, so a test can
 * look at what a fatal message leaves behind. One case runs the program's own end instead, in a
 * child process, because that end would take the test program down with it.
 */
#include "app/application.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "child_process.h"

namespace cotejo {
namespace {

using test::FakeWindow;
using test::Terminated;

class ApplicationTest : public test::InTempDir {
protected:
    RecordingPresenter presenter;
    Application::Options options() const {
        Application::Options o;
        // A fatal message now unwinds as Terminated through run and back into the test.
        o.terminate = test::throw_terminated;
        return o;
    }
};

TEST_F(ApplicationTest, FirstRunLeavesMainThenTheSectorList) {
    Application app(presenter, options());
    FakeWindow window;
    const int code = app.run([&](Application& a) {
        a.GLOBALERRORS().set_procedure_name("Main");
        a.INIMGR().restore("Main", window);
        // No settings file exists yet, so restore finds no saved position and must leave the
        // window alone.
        EXPECT_EQ(window.changes, 0);
        a.INIMGR().save("Main", window);
        a.GLOBALERRORS().clear_procedure_name();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_file("cotejotabs.INI"),
              "[Main]\r\nMaximize=No\r\nMinimize=No\r\nXPos=30\r\nYPos=40\r\nWidth=320\r\n"
              "Height=200\r\n[__Dont_Touch_Me__]\r\nSectors=0\r\n");
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(ApplicationTest, StartUpLeavesBlankGlobalsAndTheFourFileObjects) {
    Application app(presenter, options());
    // Stale values are planted first; otherwise the blanks and zeros below could be mere initial
    // values and not the work of start_up.
    app.globals.NOMBREARCHIVO1 = "viejo";
    app.codes.GLOBALRESPONSE = kRequestCompleted;
    app.start_up();
    EXPECT_TRUE(app.globals.NOMBREARCHIVO1.blank());
    EXPECT_TRUE(app.globals.NOMBREARCHIVO2.blank());
    EXPECT_TRUE(app.globals.ARCHIVO_RESUMEN.blank());
    EXPECT_EQ(app.codes.GLOBALREQUEST, 0);
    EXPECT_EQ(app.codes.GLOBALRESPONSE, 0);
    EXPECT_EQ(app.codes.VCRREQUEST, 0);
    EXPECT_EQ(&app.DICTIONARY().RELATE_RESUMEN().file(), &app.DICTIONARY().ACCESS_RESUMEN());
    // The name is looked up in the globals at each call, so a change made after start-up still
    // reaches the file object.
    app.globals.NOMBREARCHIVO1 = "uno.clw";
    EXPECT_EQ(app.DICTIONARY().ACCESS_ARCHIVO1().name(), "uno.clw");
    app.shut_down();
}

TEST_F(ApplicationTest, FatalErrorEndsWithoutTouchingTheSettingsFile) {
    Application app(presenter, options());
    FakeWindow window;
    try {
        app.run([&](Application& a) {
            a.INIMGR().restore("Main", window);
            a.DICTIONARY().RELATE_ARCHIVO1().open(); // blank name
            // Never reached: the open above throws. The file check below thus also shows that run
            // writes no settings while unwinding.
            a.INIMGR().save("Main", window);
        });
        FAIL() << "the program went on after a fatal message";
    } catch (const Terminated& end) {
        EXPECT_EQ(end.exit_code, 1);
    }
    EXPECT_FALSE(std::filesystem::exists("cotejotabs.INI"));
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_EQ(presenter.shown[1].caption, "Halt");
}

const test::RegisterChildRole kFatalEnd("fatal-end", [](const std::vector<std::string>&) {
    RecordingPresenter silent;
    // No options are passed, so nothing replaces the real fatal end; returning 0 below would mean
    // that the open had succeeded.
    Application app(silent); // the program's own end
    app.run([](Application& a) { a.DICTIONARY().RELATE_ARCHIVO1().open(); });
    return 0;
});

TEST_F(ApplicationTest, ProgramEndsWithAFailureStatusAfterAFatalMessage) {
    test::ChildProcess child({test::self_executable(), "--child", "fatal-end"},
                             {test::utf8(dir()), {}, {}});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait(), 1);
    EXPECT_FALSE(std::filesystem::exists("cotejotabs.INI"));
}

TEST_F(ApplicationTest, SettingsFileOfAnotherName) {
    Application::Options o = options();
    o.settings_file = "otro.ini";
    Application app(presenter, o);
    app.run([](Application&) {});
    EXPECT_EQ(read_file("otro.ini"), "[__Dont_Touch_Me__]\r\nSectors=0\r\n");
    EXPECT_FALSE(std::filesystem::exists("cotejotabs.INI"));
}

} // namespace
} // namespace cotejo
