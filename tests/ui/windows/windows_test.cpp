/*
 * Drives the application's windows and list models and checks what they show, what they store and
 * which messages they raise. The tests of whole procedures build a Harness, name two module files
 * in the application's globals, put scripts in on_open and call MAIN, ANALIZAR or VER_RESUMEN,
 * which returns once a script has closed the window. Scripts copy what they see into locals
 * captured by reference, because a failed QCOMPARE inside a lambda leaves just that lambda.
 * Opening one window from another nests the scripts: the press returns after the inner window is
 * closed. The working table RESUMEN is shared by the analysis and the browser, so several tests
 * fill it beforehand or count its opens.
 */
#include "window_harness.h"

#include "platform/row_store.h"
#include "platform/shared_file.h"
#include "platform/write_fault.h"
#include "ui/framework/message_box_presenter.h"
#include "ui/framework/modal_answer.h"
#include "ui/procedures.h"
#include "ui/text/fonts.h"
#include "ui/windows/analizar_window.h"
#include "ui/windows/main_window.h"
#include "ui/windows/ver_resumen_window.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

using namespace cotejo;
using namespace cotejo::ui;
using cotejo::ui::testing::Harness;

namespace {

// ALPHA is the same in both modules, BETA differs by one field and GAMMA is found here alone. An
// analysis against kModule2 therefore lists two tables, with BETA marked.
const char* const kModule1 = R"(   PROGRAM
!region File Declaration
ALPHA                FILE,DRIVER('TOPSPEED'),PRE(ALP)
ALP:K1                 KEY(ALP:A),PRIMARY
Record                 RECORD
A                        LONG
B                        LONG
                       END
                     END
BETA                 FILE,DRIVER('TOPSPEED'),PRE(BET)
BET:K1                 KEY(BET:A)
BET:K2                 KEY(BET:B)
Record                 RECORD
A                        LONG
G                        GROUP
X                          LONG
Y                          LONG
                         END
C                        LONG
                       END
                     END
GAMMA                FILE,DRIVER('TOPSPEED'),PRE(GAM)
Record                 RECORD
A                        LONG
                       END
                     END
!endregion
)";

// DELTA stands between the shared tables, so BETA is third here and second in kModule1. The
// additional field A2 comes right after A, which shifts the later lines of BETA down by one.
const char* const kModule2 = R"(   PROGRAM
!region File Declaration
ALPHA                FILE,DRIVER('TOPSPEED'),PRE(ALP)
ALP:K1                 KEY(ALP:A),PRIMARY
Record                 RECORD
A                        LONG
B                        LONG
                       END
                     END
DELTA                FILE,DRIVER('TOPSPEED'),PRE(DEL)
Record                 RECORD
A                        LONG
                       END
                     END
BETA                 FILE,DRIVER('TOPSPEED'),PRE(BET)
BET:K1                 KEY(BET:A)
BET:K2                 KEY(BET:B)
Record                 RECORD
A                        LONG
A2                       LONG
G                        GROUP
X                          LONG
Y                          LONG
                         END
C                        LONG
                       END
                     END
!endregion
)";

// Paired with kOnlyDelta to give two modules that both have a region and tables, yet no table in
// common.
const char* const kOnlyAlpha = R"(!region File Declaration
ALPHA                FILE,PRE(ALP)
Record                 RECORD
A                        LONG
                       END
                     END
!endregion
)";

const char* const kOnlyDelta = R"(!region File Declaration
DELTA                FILE,PRE(DEL)
Record                 RECORD
A                        LONG
                       END
                     END
!endregion
)";

// The background expected in column 1 of a browser row whose two sides differ.
const QColor kYellow(255, 255, 128);

// The tables of a module, without its region lines.
std::string tables_of(const char* module) {
    const std::string text = module;
    const std::string start = "!region File Declaration\n";
    // Starts after the newline of the region line, so the result begins with the first table's
    // label. The text passed in must hold both region lines, as kModule1 and kModule2 do.
    const std::size_t from = text.find(start) + start.size();
    return text.substr(from, text.find("!endregion") - from);
}

// A module as the older templates write it: no region, the tables in the global data between
// the MAP and the first CODE, a table of the program's own after it.
std::string older_layout(const std::string& tables) {
    // The word CODE appears twice before the statement that ends the data: in the comment after
    // GLO:Empresa and inside the label XCODE. Neither may end the section. The table Salida after
    // the real CODE must stay out of the comparison.
    return "   PROGRAM\n   INCLUDE('ABFILE.INC'),ONCE\n   MAP\n     MODULE('APP001.CLW')\n"
           "Main                   PROCEDURE\n     END\n   END\n"
           "GLO:Empresa          LONG                                  ! CODE de la empresa\n"
           "XCODE                LONG\n\n" +
           tables +
           "\nGlobalErrors         ErrorClass\n\n  CODE\n  Main\n\n"
           "Salida               FILE,DRIVER('ASCII'),PRE(SAL)\nRecord                 RECORD\n"
           "Linea                    STRING(80)\n                       END\n"
           "                     END\n";
}

// The same module with its tables inside a region.
std::string region_twin(const std::string& tables) {
    std::string twin = older_layout(tables);
    // 27 is the length of the text searched for: 5 letters, 16 spaces, LONG and two newlines. The
    // blank line gives way to the region line, so the tables follow it directly.
    twin.replace(twin.find("XCODE                LONG\n\n"), 27,
                 "XCODE                LONG\n!region File Declaration\n");
    // Replaces the newline of the blank line before GlobalErrors, which puts !endregion on a line
    // of its own after the last table.
    twin.replace(twin.find("\nGlobalErrors"), 1, "!endregion\n");
    return twin;
}

// An unreadable file gives an empty string, which cannot be told from an empty file.
std::string read_file_bytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// One letter for each of the three main buttons, in order: E for enabled, D for disabled. "EED"
// means that Analizar alone is still locked.
QString states(ThisWindow& w) {
    QString s;
    for (int n : {MainWindow::BOTON1, MainWindow::BOTON2, MainWindow::BOTON3})
        s += w.is_enabled(n) ? QLatin1Char('E') : QLatin1Char('D');
    return s;
}

// Cells are trimmed, so the expected texts need not repeat the padding of a column.
QStringList row_texts(QAbstractItemModel* model, int row) {
    QStringList cells;
    for (int c = 0; c < model->columnCount(); ++c)
        cells << model->index(row, c).data().toString().trimmed();
    return cells;
}

QList<QStringList> all_rows(QAbstractItemModel* model) {
    QList<QStringList> rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << row_texts(model, r);
    return rows;
}

// The two modules to compare, written as m1.clw and m2.clw.
void name_modules(Harness& h, const char* first, const char* second) {
    // Sets the globals directly, in place of the choices a user makes in the main window, so that
    // ANALIZAR can be called on its own. write_module turns the constants' LF into CR LF.
    h.app->globals.NOMBREARCHIVO1 = h.write_module("m1.clw", first);
    h.app->globals.NOMBREARCHIVO2 = h.write_module("m2.clw", second);
}

QString label_text(ThisWindow& w, int control) {
    return w.control_as<QLabel>(control)->text();
}

// The browser's state as copied while its window is open; the colour lists hold one entry per row.
struct BrowserSnapshot {
    QList<QStringList> rows;
    QList<bool> yellow_col1;
    QList<bool> coloured_col2;
    int highlighted = 0;
    int resumen_opens = 0;
};

BrowserSnapshot snapshot(VerResumenWindow& w, Application& app) {
    BrowserSnapshot s;
    QAbstractItemModel* model = w.list()->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        s.rows << row_texts(model, r);
        // A row without a background gives an invalid QColor, which differs from kYellow and so
        // counts as false.
        s.yellow_col1 << (model->index(r, 0).data(Qt::BackgroundRole).value<QColor>() == kYellow);
        // Asks for a background of whatever colour, unlike column 1, so a wrong colour in column 2
        // is noticed too.
        s.coloured_col2 << model->index(r, 1).data(Qt::BackgroundRole).isValid();
    }
    s.highlighted = w.list()->highlighted_row();
    // Read while the browser is open, so its own open of RESUMEN is included in the count.
    s.resumen_opens = app.DICTIONARY().ACCESS_RESUMEN().open_count();
    return s;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table of
// rows for the slot of the same name, which then runs once for each row.
class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first test, so the substitutes are in place before a
    // window measures a font.
    void initTestCase() { install_font_substitutes(); }

    void main_states_data();
    void main_states();
    void main_unlocks_on_focus();
    void main_dialog_settings_and_long_path();
    void real_dialog_matches_pattern_regardless_of_case();
    void analysis_lists_tables_with_counts_and_marks();
    void analysis_with_no_common_table();
    void list_keeps_a_highlighted_row();
    void analysis_of_a_file_with_itself();
    void analysis_of_a_module_held_by_another_open();
    void analysis_of_a_module_that_is_gone();
    void analysis_tells_of_a_module_without_the_region_data();
    void analysis_tells_of_a_module_without_the_region();
    void analysis_asks_to_read_the_data_sections_data();
    void analysis_asks_to_read_the_data_sections();
    void ver_diferencias_paints_differing_rows();
    void browser_loads_a_screenful_at_a_time();
    void summary_table_faults_keep_the_run_right_data();
    void summary_table_faults_keep_the_run_right();
    void placement_is_restored_and_saved_data();
    void placement_is_restored_and_saved();
    void escape_and_close_do_not_close();
    void reporte_returns_to_the_same_rows_data();
    void reporte_returns_to_the_same_rows();
    void progress_repaints_are_throttled();
    void dialog_units_follow_the_font();
    void windows_follow_their_controls_tables();
    void table_list_model_passes_the_model_tester();
    void browse_model_passes_the_model_tester();
    void a_control_out_of_its_enum_order_fails_at_once();
    void message_boxes_show_caption_text_and_buttons();
};

// Steps: "1x" first dialog answers file x, "1-" it is cancelled; "2x", "2-" the same for
// the second; "A" presses "Analizar", "H" "Ayuda". Files a and b exist.
void WindowsTest::main_states_data() {
    // "expected" is the string from states() after the last step. name1 and name2 are the letter
    // of the chosen file, or empty when the global must be blank.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<int>("analyses");
    QTest::addColumn<QString>("notice");

    QTest::newRow("start") << ""
                           << "EDD"
                           << ""
                           << "" << 0 << "";
    QTest::newRow("cancel at start") << "1-"
                                     << "EDD"
                                     << ""
                                     << "" << 0 << "";
    QTest::newRow("first chosen") << "1a"
                                  << "EED"
                                  << "a"
                                  << "" << 0 << "";
    // A cancel blanks the name but does not lock again what the first choice unlocked: button 2
    // stays enabled, hence EED with an empty name1.
    QTest::newRow("first cancelled after a choice") << "1a 1-"
                                                    << "EED"
                                                    << ""
                                                    << "" << 0 << "";
    QTest::newRow("both chosen") << "1a 2b"
                                 << "EEE"
                                 << "a"
                                 << "b" << 0 << "";
    QTest::newRow("cancel after both chosen") << "1a 2b 1-"
                                              << "EEE"
                                              << ""
                                              << "b" << 0 << "";
    // Choosing the same file for both sides is accepted, and Analizar unlocks as it does for two
    // different files.
    QTest::newRow("same file twice") << "1a 2a"
                                     << "EEE"
                                     << "a"
                                     << "a" << 0 << "";
    // The return from an analysis blanks both names and locks buttons 2 and 3 again, as at the
    // start.
    QTest::newRow("after Analizar returns") << "1a 2b A"
                                            << "EDD"
                                            << ""
                                            << "" << 1 << "";
    // The second round must choose both files again, because the first analysis cleared them; the
    // order is swapped so that stale names would show.
    QTest::newRow("second analysis") << "1a 2b A 1b 2a A"
                                     << "EDD"
                                     << ""
                                     << "" << 2 << "";
    QTest::newRow("after Ayuda") << "1a 2b H"
                                 << "EEE"
                                 << "a"
                                 << "b" << 0 << "";
    // Analizar is still enabled after the cancel, so the press reaches the check of the names. It
    // must end in the notice without opening the analysis, hence 0 analyses.
    QTest::newRow("Analizar with name 1 blank") << "1a 2b 1- A"
                                                << "EEE"
                                                << ""
                                                << "b" << 0 << "Seleccione el archivo 1";
    QTest::newRow("Analizar with name 2 blank") << "1a 2b 2- A"
                                                << "EEE"
                                                << "a"
                                                << "" << 0 << "Seleccione el archivo 2";
}

void WindowsTest::main_states() {
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(int, analyses);
    QFETCH(QString, notice);

    // The test folder is new for each row, so both files have to be written again.
    Harness h;
    h.write_module("a.clw", kModule1);
    h.write_module("b.clw", kModule2);
    QString seen;
    QString at_start;
    h.on_open["Main"] = [&](ThisWindow& w) {
        // The added "f" says that button 1 has the focus when the window opens; with the three
        // states the whole string reads "EDDf".
        at_start = states(w) + (w.focused_control() == MainWindow::BOTON1 ? "f" : "-");
        // SkipEmptyParts makes the empty steps of the "start" row a loop without a pass; a plain
        // split would yield one empty step.
        for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
            if (step == "A" || step == "H") {
                // Pressing Analizar runs the whole analysis before it returns. No script is set
                // for "analizar", so the harness closes that window through its "Salir" after
                // recording the name in opened.
                w.press(step == "A" ? MainWindow::BOTON3 : MainWindow::BUTTON5);
                continue;
            }
            const QString file = step.mid(1);
            // The answer is queued before the press, because the dialog asks for it during the
            // press. An empty string stands for a cancel.
            h.asker.answers.push_back(file == "-" ? std::string() : h.path(file + ".clw"));
            w.press(step[0] == '1' ? MainWindow::BOTON1 : MainWindow::BOTON2);
        }
        // Read before the closing press, while the controls still exist.
        seen = states(w);
        w.press(MainWindow::OKBUTTON);
    };
    MAIN(*h.app);

    QCOMPARE(at_start, QString("EDDf"));
    QCOMPARE(seen, expected);
    auto expect_name = [&](const ModulePath& name, const QString& file) {
        // An empty letter asks for a blank global; otherwise the stored name must equal the full
        // path handed out by the asker.
        return file.isEmpty() ? name.blank() : name.str() == h.path(file + ".clw");
    };
    QVERIFY(expect_name(h.app->globals.NOMBREARCHIVO1, name1));
    QVERIFY(expect_name(h.app->globals.NOMBREARCHIVO2, name2));
    QCOMPARE(
        static_cast<int>(std::count(h.opened.begin(), h.opened.end(), std::string("analizar"))),
        analyses);
    if (notice.isEmpty()) {
        QVERIFY(h.presenter.shown.empty());
    } else {
        QCOMPARE(h.presenter.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(h.presenter.shown[0].text), notice);
        QVERIFY(h.presenter.shown[0].buttons == MessageButtons::Ok);
        // The last character of the notice, 1 or 2, tells which message number the error service
        // must hold.
        QCOMPARE(h.app->GLOBALERRORS().status().number, notice.endsWith('1')
                                                            ? MainWindow::kChooseFirstMessage
                                                            : MainWindow::kChooseSecondMessage);
    }
    // An empty name shows that the procedures have taken themselves off the error service again on
    // the way out.
    QCOMPARE(h.app->GLOBALERRORS().procedure_name(), std::string());
    QCOMPARE(h.app->codes.GLOBALRESPONSE, kRequestCancelled);
}

void WindowsTest::main_unlocks_on_focus() {
    Harness h;
    bool unlocked_by_focus = false;
    QString before;
    h.on_open["Main"] = [&](ThisWindow& w) {
        // Focus moves within the active window, so the window is made active before the first
        // select.
        QApplication::setActiveWindow(w.window());
        // Takes the focus away from button 1, which has it at the start; otherwise selecting that
        // button later would change nothing and raise no focus event.
        w.select(MainWindow::BUTTON5);
        // QTRY_COMPARE keeps processing events until the value matches or its time runs out, as
        // focus changes may arrive later than the call.
        QTRY_COMPARE(w.focused_control(), int(MainWindow::BUTTON5));
        // The name is set behind the window's back, without a press. The states read next are
        // therefore still EDD, and the later change can be put down to the focus.
        h.app->globals.NOMBREARCHIVO1 = "elegido.clw";
        before = states(w);
        w.select(MainWindow::BOTON1);
        QTRY_COMPARE(w.focused_control(), int(MainWindow::BOTON1));
        unlocked_by_focus = w.is_enabled(MainWindow::BOTON2);
        w.press(MainWindow::OKBUTTON);
    };
    MAIN(*h.app);
    QCOMPARE(before, QString("EDD"));
    QVERIFY(unlocked_by_focus);
}

void WindowsTest::main_dialog_settings_and_long_path() {
    Harness h;
    // The part below the test folder has 100 + 1 + 100 + 11 = 212 characters, so the path passes
    // 200 whatever the folder's own length is. write_module creates no folders, hence mkpath
    // first.
    QDir(h.dir.path()).mkpath(QString(100, 'd') + "/" + QString(100, 'e'));
    const std::string long_path =
        h.write_module(QString(100, 'd') + "/" + QString(100, 'e') + "/modulo.clw", kModule1);
    QVERIFY(long_path.size() > 200);
    h.on_open["Main"] = [&](ThisWindow& w) {
        h.asker.answers = {long_path, long_path};
        w.press(MainWindow::BOTON1);
        w.press(MainWindow::BOTON2);
        w.press(MainWindow::OKBUTTON);
    };
    MAIN(*h.app);
    // The global keeps the first 200 characters and drops the rest without a message. Such a name
    // no longer leads to the file, so the script leaves without pressing Analizar.
    QCOMPARE(h.app->globals.NOMBREARCHIVO1.str(), long_path.substr(0, 200));
    QCOMPARE(h.app->globals.NOMBREARCHIVO2.str(), long_path.substr(0, 200));
    QCOMPARE(h.asker.asked.size(), std::size_t(2));
    QCOMPARE(h.asker.asked[0].title, QString("Select A File"));
    // The two filters differ in case, *.clw and *.CLW, and the strings are checked exactly as they
    // are. The next test shows that the real dialog lists the same files for both.
    QCOMPARE(h.asker.asked[0].filter, QString("clw files|*.clw"));
    QCOMPARE(h.asker.asked[1].title, QString("Select A File"));
    QCOMPARE(h.asker.asked[1].filter, QString("clw files|*.CLW"));
}

void WindowsTest::real_dialog_matches_pattern_regardless_of_case() {
    QTemporaryDir dir;
    for (const char* name : {"UPPER.CLW", "lower.clw", "Mixed.Clw", "other.txt"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString old = QDir::currentPath();
    // The dialog is given no folder of its own here, so the files are put in the current
    // directory; the old one is restored after the loop.
    QDir::setCurrent(dir.path());
    for (const QString& pattern : {QString("*.clw"), QString("*.CLW")}) {
        QStringList listed;
        // Queued before ask() blocks, so it runs inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Files that do not match are hidden; wait for the three that match.
            if (auto* model = dialog->findChild<QFileSystemModel*>()) {
                // The model reads the folder in the background. The wait ends at three rows, and
                // the further 100 ms leave time for late rows and for the name filter.
                const QModelIndex root = model->index(dir.path());
                (void)QTest::qWaitFor([&] { return model->rowCount(root) >= 3; }, 5000);
                QTest::qWait(100);
                for (int r = 0; r < model->rowCount(root); ++r) {
                    const QModelIndex i = model->index(r, 0, root);
                    // A row that the name filter leaves in the model but disables is not offered
                    // to the user, so it does not count as listed.
                    if (model->flags(i) & Qt::ItemIsEnabled)
                        listed << i.data().toString();
                }
            }
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) {
                edit->setText("UPPER.CLW");
                // Return accepts the typed name, which becomes the value that ask() returns.
                QTest::keyClick(edit, Qt::Key_Return);
            }
            // Closes a dialog that did not accept the name, so that ask() returns and the checks
            // can fail instead of the test hanging.
            if (dialog->isVisible())
                dialog->reject();
        });
        FileLookupSettings settings;
        settings.title = "Select A File";
        settings.filter = "clw files|" + pattern;
        DialogFileAsker asker;
        const std::string chosen = asker.ask(settings);
        listed.sort();
        // The sort goes by character code, where capitals precede small letters, so "UPPER.CLW"
        // comes before "lower.clw".
        QCOMPARE(listed, QStringList({"Mixed.Clw", "UPPER.CLW", "lower.clw"}));
        // The path as the system writes it (backslashes on Windows).
        QCOMPARE(QString::fromStdString(chosen),
                 QDir::toNativeSeparators(dir.filePath("UPPER.CLW")));
    }
    QDir::setCurrent(old);
}

void WindowsTest::analysis_lists_tables_with_counts_and_marks() {
    Harness h;
    name_modules(h, kModule1, kModule2);
    QList<QStringList> rows;
    QStringList headers;
    // Starts at a value the list cannot give, so a script that did not run fails the check.
    int highlighted = -1;
    QString accion1, accion2;
    h.on_open["analizar"] = [&](ThisWindow& w) {
        auto& a = static_cast<AnalizarWindow&>(w);
        QAbstractItemModel* model = a.list()->model();
        rows = all_rows(model);
        // Headers are read through the model, in the order in which the columns are shown.
        for (int c = 0; c < model->columnCount(); ++c)
            headers << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        highlighted = a.list()->highlighted_row();
        accion1 = label_text(w, AnalizarWindow::ACCION1).trimmed();
        accion2 = label_text(w, AnalizarWindow::ACCION2).trimmed();
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);

    QCOMPARE(headers, QStringList({"Tabla", "Campos", "Grupos", "Indices", "Campos", "Grupos",
                                   "Indices", "diferentes"}));
    // GAMMA and DELTA are each in one module alone and get no row.
    QCOMPARE(rows.size(), 2);
    // ALPHA has two fields, no group and one key on both sides, so its last column stays blank.
    QCOMPARE(rows[0], QStringList({"ALPHA", "2", "0", "1", "2", "0", "1", ""}));
    // The counts of module 1 come first, then those of module 2. The field A2 turns 2 into 3 while
    // groups and keys stay at 2, and the row is marked with "*".
    QCOMPARE(rows[1], QStringList({"BETA", "2", "2", "2", "3", "2", "2", "*"}));
    QCOMPARE(highlighted, 1);
    QCOMPARE(accion1, QString("PROCESO FINALIZADO"));
    QCOMPARE(accion2, QString());
    // Both working tables must be closed again once the window has ended; an open left behind
    // would keep its count above 0.
    QCOMPARE(h.app->DICTIONARY().ACCESS_ARCHIVO1().open_count(), 0);
    QCOMPARE(h.app->DICTIONARY().ACCESS_RESUMEN().open_count(), 0);
    QCOMPARE(h.app->GLOBALERRORS().procedure_name(), std::string());
}

void WindowsTest::analysis_with_no_common_table() {
    Harness h;
    name_modules(h, kOnlyAlpha, kOnlyDelta);
    int rows = -1, highlighted = -1, browsers_before = 0;
    QString accion1, accion2;
    bool band_visible = false;
    h.on_open["analizar"] = [&](ThisWindow& w) {
        auto& a = static_cast<AnalizarWindow&>(w);
        // The modules are valid and have regions, so an empty list here means no table in common
        // and not a module that could not be read.
        rows = a.list()->model()->rowCount();
        highlighted = a.list()->highlighted_row();
        accion1 = label_text(w, AnalizarWindow::ACCION1).trimmed();
        accion2 = label_text(w, AnalizarWindow::ACCION2).trimmed();
        band_visible = w.control(AnalizarWindow::PROMPT1)->isVisible() &&
                       w.control(AnalizarWindow::LINE1_2)->isVisible();
        // opened grows by one with every window, so an equal count after the press shows that no
        // browser was opened.
        browsers_before = static_cast<int>(h.opened.size());
        w.press(AnalizarWindow::BUTTON3); // mended: nothing to show for an empty list
        QCOMPARE(static_cast<int>(h.opened.size()), browsers_before);
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);
    QCOMPARE(rows, 0);
    // Highlighted rows are numbered from 1, which leaves 0 for a list without rows.
    QCOMPARE(highlighted, 0);
    // With no common table the progress fields keep their last text, here the second module and
    // its one table DELTA, and do not change to "PROCESO FINALIZADO".
    QCOMPARE(accion1, QString("ANALISIS ARCHIVO 2"));
    QCOMPARE(accion2, QString("DELTA"));
    QVERIFY(band_visible);
    QCOMPARE(h.opened, std::vector<std::string>({"analizar"}));
}

// A list with rows always has a highlighted row, whatever the mouse does.
void WindowsTest::list_keeps_a_highlighted_row() {
    Harness h;
    name_modules(h, kModule1, kModule2);
    QList<int> highlighted;
    h.on_open["analizar"] = [&](ThisWindow& w) {
        ListBox* list = static_cast<AnalizarWindow&>(w).list();
        QWidget* viewport = list->viewport();
        // Model row 1 is the second table, which the list's own numbering calls row 2.
        const QRect second = list->visualRect(list->model()->index(1, 0));
        // The first click with Ctrl moves the highlight to row 2. In a Qt view whose selection can
        // be toggled, the second click on the same row would remove it, and that must not happen
        // here.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, second.center());
        highlighted << list->highlighted_row();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, second.center());
        highlighted << list->highlighted_row();
        // Five pixels above the bottom of the viewport lies below the two rows, so this click hits
        // empty space.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 5));
        highlighted << list->highlighted_row();
        // Ctrl+Space is the keyboard's way to toggle the current row, tried as the last attempt to
        // clear the highlight.
        QTest::keyClick(viewport, Qt::Key_Space, Qt::ControlModifier);
        highlighted << list->highlighted_row();
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);
    QCOMPARE(highlighted, QList<int>({2, 2, 2, 2}));
}

void WindowsTest::analysis_of_a_file_with_itself() {
    Harness h;
    const std::string m = h.write_module("m1.clw", kModule1);
    h.app->globals.NOMBREARCHIVO1 = m;
    h.app->globals.NOMBREARCHIVO2 = m;
    QList<QStringList> rows;
    h.on_open["analizar"] = [&](ThisWindow& w) {
        rows = all_rows(static_cast<AnalizarWindow&>(w).list()->model());
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);
    // With the same module on both sides GAMMA has a partner too, so there are three rows, and
    // none of them may be marked.
    QCOMPARE(rows.size(), 3);
    for (const QStringList& row : rows)
        QCOMPARE(row.last(), QString());
    QVERIFY(h.presenter.shown.empty());
}

// Another open denying writes: the notice, then the module is read through a read-only open.
void WindowsTest::analysis_of_a_module_held_by_another_open() {
    Harness h;
    const std::string m1 = h.write_module("m1.clw", kModule1);
    h.app->globals.NOMBREARCHIVO1 = m1;
    h.app->globals.NOMBREARCHIVO2 = h.write_module("m2.clw", kModule2);
    // Lives until the end of the test, so the file is still held while ANALIZAR tries to open it.
    platform::SharedFile holder;
    QVERIFY(holder.open(m1, platform::open_mode::DenyWrite | platform::open_mode::ReadWrite) ==
            platform::OpenStatus::Ok);
    int rows = -1;
    std::size_t notices_before_window = 99;
    h.on_open["analizar"] = [&](ThisWindow& w) {
        // Counted inside the script to show that the notice came before the window was ready. 99
        // would mean that the script did not run.
        notices_before_window = h.presenter.shown.size();
        rows = static_cast<AnalizarWindow&>(w).list()->model()->rowCount();
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);
    QCOMPARE(notices_before_window, std::size_t(1));
    QCOMPARE(h.presenter.shown[0].caption, std::string("Access Denied"));
    QCOMPARE(h.presenter.shown[0].text,
             "Could not get write access to " + m1 + " so trying read-only.");
    // The same two rows as without the holder: reading through the read-only open loses nothing.
    QCOMPARE(rows, 2);
}

void WindowsTest::analysis_of_a_module_that_is_gone() {
    Harness h;
    // The path is put together but the file is not written, so the name leads to nothing when the
    // analysis starts.
    h.app->globals.NOMBREARCHIVO1 = h.path("borrado.clw");
    h.app->globals.NOMBREARCHIVO2 = h.write_module("m2.clw", kModule2);
    int rows = -1;
    h.on_open["analizar"] = [&](ThisWindow& w) {
        rows = static_cast<AnalizarWindow&>(w).list()->model()->rowCount();
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);
    QCOMPARE(rows, 0);
    // The run creates the missing module as an empty file, and this check pins that down.
    QVERIFY(QFile::exists(h.dir.filePath("borrado.clw")));
    // Mended: the empty module it made has no region, which the window now says.
    QCOMPARE(h.presenter.shown.size(), std::size_t(1));
    QVERIFY(h.presenter.shown[0].text.find(h.path("borrado.clw")) != std::string::npos);
}

void WindowsTest::analysis_tells_of_a_module_without_the_region_data() {
    QTest::addColumn<QByteArray>("module1");
    QTest::addColumn<QByteArray>("module2");
    QTest::addColumn<QStringList>("told"); // per notice: the module's file and "LF" or "-"
    // The region line lies beyond the first 200 characters, where one LF-only line is cut.
    const QByteArray lf = QByteArray("! cabecera del modulo\n").repeated(12) + kModule1;
    // The twelve header lines have 22 characters each with their LF, 264 in all, which puts the
    // region line past the first 200. The CR LF twin has the same text, so the line ends are the
    // one difference between the two.
    const QByteArray crlf = QByteArray(lf).replace("\n", "\r\n");
    // Proper line ends but no region line, so this module leads to the question and not to the LF
    // notice.
    const QByteArray plain("  PROGRAM\r\n  CODE\r\n");
    QTest::newRow("both with the region") << crlf << crlf << QStringList();
    QTest::newRow("LF alone in module 2") << crlf << lf << QStringList{"m2.clw LF"};
    QTest::newRow("no region in module 1") << plain << crlf << QStringList{"m1.clw -"};
    // The messages come in the order of the modules, whatever their kind: the LF notice for
    // m1.clw, then the question for m2.clw.
    QTest::newRow("neither has it") << lf << plain << QStringList{"m1.clw LF", "m2.clw -"};
    QTest::newRow("a region with no table is not a fault")
        << QByteArray("!region File Declaration\r\n!endregion\r\n") << crlf << QStringList();
}

// Mended: a module without a "!region File Declaration" line gave an empty list under
// "PROCESO FINALIZADO", which reads as "no tables in common". One message per such module,
// after the run, through the error service; the list itself is what it was. A module whose
// lines end in LF alone gets a notice; any other, the question whether to compare the data
// sections instead (answered Yes here, which ends the questions).
void WindowsTest::analysis_tells_of_a_module_without_the_region() {
    QFETCH(QByteArray, module1);
    QFETCH(QByteArray, module2);
    QFETCH(QStringList, told);
    Harness h;
    // Writes the bytes unchanged. Harness::write_module would turn each LF into CR LF and so
    // destroy the cases with LF alone.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(h.dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write fixture");
        return h.path(name);
    };
    h.app->globals.NOMBREARCHIVO1 = write("m1.clw", module1);
    h.app->globals.NOMBREARCHIVO2 = write("m2.clw", module2);
    std::size_t shown_when_listed = 99;
    h.on_open["analizar"] = [&](ThisWindow& w) {
        // The messages must already have been shown when the window's script runs; the same count
        // after the run shows that none came later.
        shown_when_listed = h.presenter.shown.size();
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);
    QCOMPARE(shown_when_listed, std::size_t(told.size()));
    QCOMPARE(h.presenter.shown.size(), std::size_t(told.size()));
    for (int i = 0; i < told.size(); ++i) {
        const auto& notice = h.presenter.shown[std::size_t(i)];
        // "m2.clw LF" gives the file name and the kind of message; the kind "-" expects the
        // question.
        const QStringList expected = told[i].split(' ');
        QCOMPARE(notice.caption, AnalizarWindow::kTitle.toStdString());
        QVERIFY(notice.text.find(h.path(expected[0]) +
                                 " no tiene ninguna linea con \"!region File Declaration\"") !=
                std::string::npos);
        // Compared in both directions: the LF text and the unix2dos command must be there for an
        // LF module and must be absent for the others.
        QCOMPARE(notice.text.find("solo en LF") != std::string::npos, expected[1] == "LF");
        QCOMPARE(notice.text.find("unix2dos " + h.path(expected[0])) != std::string::npos,
                 expected[1] == "LF");
        QVERIFY(notice.buttons ==
                (expected[1] == "LF" ? MessageButtons::Ok : MessageButtons::YesNo));
    }
}

namespace {

// What the analysis window lists, and the browser's rows for each of its tables in turn.
struct Analysed {
    QList<QStringList> rows;
    QList<QList<QStringList>> summaries;
};

// Opens the browser on each listed table and closes it again, so summaries has one entry per row
// in the order of the list. The scripts left in h.on_open refer to this call's local, so a further
// run on the same harness needs new scripts first.
Analysed analyse(Harness& h) {
    Analysed seen;
    // Runs nested inside the press of BUTTON3 below, so the summary has been added by the time
    // that press returns.
    h.on_open["ver_resumen"] = [&](ThisWindow& w) {
        seen.summaries << snapshot(static_cast<VerResumenWindow&>(w), *h.app).rows;
        w.press(VerResumenWindow::OKBUTTON);
    };
    h.on_open["analizar"] = [&](ThisWindow& w) {
        auto& a = static_cast<AnalizarWindow&>(w);
        seen.rows = all_rows(a.list()->model());
        // Rows are numbered from 1 for highlight_row, hence the loop up to and including size().
        for (int row = 1; row <= seen.rows.size(); ++row) {
            a.list()->highlight_row(row);
            w.press(AnalizarWindow::BUTTON3);
        }
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);
    return seen;
}

} // namespace

void WindowsTest::analysis_asks_to_read_the_data_sections_data() {
    QTest::addColumn<QByteArray>("module1");
    QTest::addColumn<QByteArray>("module2");
    QTest::addColumn<QString>("answers"); // Y or N for each question, in turn
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("as_twins"); // the twins' list and summaries, or an empty list
    const QByteArray older1 = QByteArray::fromStdString(older_layout(tables_of(kModule1)));
    const QByteArray older2 = QByteArray::fromStdString(older_layout(tables_of(kModule2)));
    const QByteArray twin1 = QByteArray::fromStdString(region_twin(tables_of(kModule1)));
    const QByteArray twin2 = QByteArray::fromStdString(region_twin(tables_of(kModule2)));
    // Both modules lack the region, yet one question is expected: a Yes applies to both modules
    // and ends the asking.
    QTest::newRow("older pair, Yes") << older1 << older2 << "Y" << QStringList{"m1.clw"} << true;
    QTest::newRow("older pair, No to both")
        << older1 << older2 << "NN" << QStringList{"m1.clw", "m2.clw"} << false;
    // The No to the first question does not settle the second; a Yes there still reads both data
    // sections and gives the twins' result.
    QTest::newRow("older pair, No then Yes")
        << older1 << older2 << "NY" << QStringList{"m1.clw", "m2.clw"} << true;
    // After Yes, module 2 is read by its data section as well, although it has a region. The same
    // tables lie there, so the result equals that of the twins.
    QTest::newRow("older module 1 against a region module 2, Yes")
        << older1 << twin2 << "Y" << QStringList{"m1.clw"} << true;
    // Without its data section module 2 contributes no table, so there is nothing in common and
    // the list stays empty.
    QTest::newRow("region module 1 against older module 2, No")
        << twin1 << older2 << "N" << QStringList{"m2.clw"} << false;
}

// Yes runs the analysis again with both modules' data sections, up to their first CODE, as
// their regions: the list, and "Ver Diferencias" on each of its tables, are those of the same
// tables inside a region. No keeps the list the run gave.
void WindowsTest::analysis_asks_to_read_the_data_sections() {
    QFETCH(QByteArray, module1);
    QFETCH(QByteArray, module2);
    QFETCH(QString, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, as_twins);

    // The reference result: the same tables inside a region, analysed without questions. It must
    // be complete before the second harness is made, because that one takes over the observer for
    // opened windows and the file asker.
    Harness twins;
    // The temporary strings live until the end of this statement, which is long enough because
    // name_modules writes them to files at once.
    name_modules(twins, region_twin(tables_of(kModule1)).c_str(),
                 region_twin(tables_of(kModule2)).c_str());
    const Analysed expected = analyse(twins);
    QVERIFY(twins.presenter.shown.empty());
    // Checks the reference itself, so that two equally empty results cannot pass as a match.
    QCOMPARE(expected.rows.size(), 2);
    QCOMPARE(expected.rows[1], QStringList({"BETA", "2", "2", "2", "3", "2", "2", "*"}));
    QCOMPARE(expected.summaries.size(), 2);

    Harness h;
    name_modules(h, module1.constData(), module2.constData());
    // The answers are queued in the order of the questions: "NY" refuses for m1.clw and accepts
    // for m2.clw.
    for (const QChar answer : answers)
        h.presenter.answers.push_back(answer == 'Y' ? MessageAnswer::Yes : MessageAnswer::No);
    const Analysed seen = analyse(h);

    QCOMPARE(h.presenter.shown.size(), std::size_t(asked.size()));
    for (int i = 0; i < asked.size(); ++i) {
        const auto& question = h.presenter.shown[std::size_t(i)];
        QCOMPARE(question.caption, AnalizarWindow::kTitle.toStdString());
        QVERIFY(question.buttons == MessageButtons::YesNo);
        QVERIFY(question.icon == MessageIcon::Question);
        // A find result of 0 means that the message begins with this sentence, which is stricter
        // than containing it.
        QVERIFY(question.text.find("El archivo " + h.path(asked[i]) +
                                   " no tiene ninguna linea con \"!region File Declaration\"") ==
                0);
        QVERIFY(question.text.find("Clarion 6") != std::string::npos);
        QVERIFY(question.text.find("seccion de datos") != std::string::npos);
        QVERIFY(question.text.find("CODE?") != std::string::npos);
    }
    if (as_twins) {
        QCOMPARE(seen.rows, expected.rows);
        QCOMPARE(seen.summaries, expected.summaries);
    } else {
        // No list and therefore no browser visit: analyse() presses BUTTON3 once per row, and
        // there is no row.
        QVERIFY(seen.rows.isEmpty());
        QVERIFY(seen.summaries.isEmpty());
    }
    QCOMPARE(h.app->GLOBALERRORS().procedure_name(), std::string());
}

void WindowsTest::ver_diferencias_paints_differing_rows() {
    Harness h;
    name_modules(h, kModule1, kModule2);
    QList<BrowserSnapshot> shots;
    QList<int> resumen_after_browser;
    QColor selected_yellow_row, unselected_yellow_row, unselected_col2;
    h.on_open["ver_resumen"] = [&](ThisWindow& w) {
        auto& v = static_cast<VerResumenWindow&>(w);
        shots << snapshot(v, *h.app);
        if (shots.size() == 1) {
            // Pixels: the highlighted row keeps the selection colours, the others show yellow
            // in column 1 only.
            v.list()->highlight_row(6);
            // Grabbing the viewport paints it at once, with row 6 highlighted and row 7 as an
            // ordinary differing row.
            const QImage image = v.list()->viewport()->grab().toImage();
            // Takes a pixel just inside the cell's left edge at half its height. The row counts
            // from 1 and the column from 0, so centre(6, 0) looks at model row 5, column 0.
            auto centre = [&](int row, int col) {
                const QRect r = v.list()->visualRect(v.list()->model()->index(row - 1, col));
                return image.pixelColor(r.left() + 1, r.center().y());
            };
            selected_yellow_row = centre(6, 0);
            unselected_yellow_row = centre(7, 0);
            unselected_col2 = centre(7, 1);
        }
        w.press(VerResumenWindow::OKBUTTON);
    };
    h.on_open["analizar"] = [&](ThisWindow& w) {
        auto& a = static_cast<AnalizarWindow&>(w);
        a.list()->highlight_row(2); // BETA, marked
        w.press(AnalizarWindow::BUTTON3);
        // Taken after the browser has closed: the analysis window's own open of RESUMEN is what
        // remains, so 1 is expected.
        resumen_after_browser << h.app->DICTIONARY().ACCESS_RESUMEN().open_count();
        a.list()->highlight_row(1); // ALPHA, not marked
        w.press(AnalizarWindow::BUTTON3);
        resumen_after_browser << h.app->DICTIONARY().ACCESS_RESUMEN().open_count();
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);

    QCOMPARE(shots.size(), 2);
    const BrowserSnapshot& beta = shots[0];
    // Up to its first END, BETA has 9 lines in module 1 and 10 in module 2. The last row therefore
    // has an empty left side.
    QCOMPARE(beta.rows.size(), 10);
    QCOMPARE(beta.rows[0][0], QString("BETA                 FILE,DRIVER('TOPSPEED'),PRE(BET)"));
    QCOMPARE(beta.rows[5],
             QStringList({"G                        GROUP", "A2                       LONG"}));
    QCOMPARE(beta.rows[9], QStringList({"", "END"}));
    // Lines are compared by position, not aligned. A2 pushes the rest of module 2 down by one, so
    // rows 6 to 10 all differ, although just one field was added.
    QCOMPARE(beta.yellow_col1,
             QList<bool>({false, false, false, false, false, true, true, true, true, true}));
    QCOMPARE(beta.coloured_col2, QList<bool>(10, false));
    QCOMPARE(beta.highlighted, 1);
    // One open belongs to the analysis window and one to the browser on top of it.
    QCOMPARE(beta.resumen_opens, 2);
    QVERIFY(selected_yellow_row != kYellow);
    QCOMPARE(unselected_yellow_row, kYellow);
    QVERIFY(unselected_col2 != kYellow);

    const BrowserSnapshot& alpha = shots[1];
    QCOMPARE(alpha.rows.size(), 6);
    QCOMPARE(alpha.rows[0][0], QString("ALPHA                FILE,DRIVER('TOPSPEED'),PRE(ALP)"));
    QCOMPARE(alpha.yellow_col1, QList<bool>(6, false));
    QCOMPARE(resumen_after_browser, QList<int>({1, 1}));
    QCOMPARE(h.app->DICTIONARY().ACCESS_RESUMEN().open_count(), 0);
    // The global keeps the name of the table viewed last, and ALPHA was opened after BETA.
    QCOMPARE(h.app->globals.ARCHIVO_RESUMEN.str(), std::string("ALPHA"));
}

void WindowsTest::browser_loads_a_screenful_at_a_time() {
    Harness h;
    SummaryFileObject& resumen = h.app->DICTIONARY().ACCESS_RESUMEN();
    QCOMPARE(resumen.open(), 0);
    // Rows from earlier use are removed first, so the row numbers below start at 1.
    resumen.empty();
    const int total = 20000;
    for (int n = 1; n <= total; ++n) {
        resumen.record().TABLA1 = "LINEA " + std::to_string(n);
        // Each third row differs: row 3 has "OTRA" on the right, while rows 1 and 2 are equal on
        // both sides.
        resumen.record().TABLA2 = n % 3 == 0 ? "OTRA" : "LINEA " + std::to_string(n);
        resumen.append();
    }
    // The browser makes its own open, so the test's open is given back before it starts.
    resumen.close();

    std::int64_t loaded_at_open = 0, loaded_at_end = 0;
    std::size_t held_at_end = 0;
    int page = 0;
    QString last_text;
    bool last_yellow = false;
    h.on_open["ver_resumen"] = [&](ThisWindow& w) {
        auto& v = static_cast<VerResumenWindow&>(w);
        // Rows are loaded when they are needed for painting; the grab forces a paint so that the
        // counters can be read.
        v.list()->viewport()->grab();
        page = v.BRW1()->page_size();
        loaded_at_open = v.BRW1()->rows_loaded();
        QTest::keyClick(v.list(), Qt::Key_End);
        v.list()->viewport()->grab();
        loaded_at_end = v.BRW1()->rows_loaded();
        held_at_end = v.BRW1()->rows_held();
        // Model rows count from 0, so row 20000 is at index total - 1.
        const QModelIndex last = v.list()->model()->index(total - 1, 0);
        last_text = last.data().toString();
        last_yellow = last.data(Qt::BackgroundRole).value<QColor>() == kYellow;
        w.press(VerResumenWindow::OKBUTTON);
    };
    VER_RESUMEN(*h.app);
    // Makes sure that the list has a real height, since the limits below are multiples of the page
    // size.
    QVERIFY(page >= 5);
    // The counter covers the rows loaded so far. A browser that read the whole table would reach
    // 20000 here, far above three pages.
    QVERIFY2(loaded_at_open <= 3 * page, qPrintable(QString::number(loaded_at_open)));
    QVERIFY2(loaded_at_end <= 6 * page, qPrintable(QString::number(loaded_at_end)));
    // Moving to the end must drop old pages as well as load new ones: the rows kept in memory are
    // bounded by the number of pages held, not by the table.
    QVERIFY(held_at_end <= SummaryBrowseModel::kPagesHeld * static_cast<std::size_t>(page));
    QCOMPARE(last_text, QString("LINEA 20000"));
    QVERIFY(!last_yellow); // 20000 is not a multiple of 3
}

// A working table that cannot be written: the list, its marks and the side-by-side view are
// this run's all the same, and the user is told once.
void WindowsTest::summary_table_faults_keep_the_run_right_data() {
    QTest::addColumn<bool>("read_only");
    QTest::newRow("full disk") << false;
    QTest::newRow("read-only") << true;
}

void WindowsTest::summary_table_faults_keep_the_run_right() {
    QFETCH(bool, read_only);
    Harness h;
    name_modules(h, kModule1, kModule2);
    SummaryFileObject& resumen = h.app->DICTIONARY().ACCESS_RESUMEN();
    QCOMPARE(resumen.open(), 0); // an older summary of another table stands there
    resumen.empty();
    resumen.record().TABLA1 = "OTRA TABLA";
    resumen.append();
    resumen.close();
    // The file's bytes with the older summary in it, to show later whether the run has touched the
    // file.
    const std::string before = read_file_bytes(h.path("RESUMEN.dat"));
    platform::SharedFile holder;
    // Either fault is staged after the older summary has been written; earlier it would hit the
    // test's own preparation. The holder stays open until the test ends.
    if (read_only)
        QVERIFY(holder.open("RESUMEN.dat", platform::open_mode::DenyWrite) ==
                platform::OpenStatus::Ok);
    else
        platform::fail_writes_after(0, ENOSPC);

    QList<QStringList> rows;
    BrowserSnapshot shot;
    h.on_open["ver_resumen"] = [&](ThisWindow& w) {
        shot = snapshot(static_cast<VerResumenWindow&>(w), *h.app);
        w.press(VerResumenWindow::OKBUTTON);
    };
    h.on_open["analizar"] = [&](ThisWindow& w) {
        auto& a = static_cast<AnalizarWindow&>(w);
        rows = all_rows(a.list()->model());
        a.list()->highlight_row(2); // BETA, marked
        w.press(AnalizarWindow::BUTTON3);
        w.press(AnalizarWindow::OKBUTTON);
    };
    ANALIZAR(*h.app);
    // Switched off before the first check, because a failed QCOMPARE leaves the test at once and
    // would carry the fault into the tests that follow.
    platform::stop_failing_writes();

    QCOMPARE(rows.size(), 2);
    // The same row as in a run without a fault, so the marks do not depend on the file being
    // written.
    QCOMPARE(rows[1], QStringList({"BETA", "2", "2", "2", "3", "2", "2", "*"}));
    QCOMPARE(shot.rows.size(), 10);
    // BETA's text, and not "OTRA TABLA", proves that the browser shows this run's rows and not
    // those of the file.
    QCOMPARE(shot.rows[0][0], QString("BETA                 FILE,DRIVER('TOPSPEED'),PRE(BET)"));
    QCOMPARE(shot.rows[9], QStringList({"", "END"}));
    QCOMPARE(h.presenter.shown.size(), std::size_t(1));
    // Built for its header alone: the bytes that a RESUMEN file without rows consists of.
    const platform::RowStore layout(SummaryFileObject::kLayoutName, SummaryFileObject::kRowSize);
    if (read_only) {
        QCOMPARE(h.presenter.shown[0].caption, std::string("Access Denied"));
        // The held file could not be changed, so the older summary is still there byte for byte.
        QCOMPARE(read_file_bytes(h.path("RESUMEN.dat")), before);
    } else {
        QCOMPARE(h.presenter.shown[0].caption, std::string("File Write Error"));
        QCOMPARE(h.presenter.shown[0].text,
                 std::string("Error: (Disk Full (112)) writing RESUMEN.\nThe rows of this run are "
                             "kept in memory; RESUMEN is left empty."));
        // On a full disk the old rows are gone and the header is what remains, so no later reader
        // can take the older summary for this run's.
        QCOMPARE(read_file_bytes(h.path("RESUMEN.dat")), layout.header());
    }
}

void WindowsTest::placement_is_restored_and_saved_data() {
    QTest::addColumn<QString>("section");
    QTest::newRow("Main") << "Main";
    QTest::newRow("analizar") << "analizar";
    QTest::newRow("ver_resumen") << "ver_resumen";
}

void WindowsTest::placement_is_restored_and_saved() {
    QFETCH(QString, section);
    const std::string name = section.toStdString();
    Harness h;
    name_modules(h, kModule1, kModule2);
    {
        // The braces around this block close the file, and so flush it, before the procedure is
        // called and its window looks for its place.
        QFile ini(h.dir.filePath("cotejotabs.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(
            ("[" + name + "]\r\nMaximize=No\r\nMinimize=No\r\nXPos=30\r\nYPos=40\r\n").c_str());
    }
    QPoint restored, expected;
    h.on_open[name] = [&](ThisWindow& w) {
        restored = w.window()->pos();
        // The settings hold dialog units, not pixels, so the expected position goes through the
        // window's own conversion.
        expected = QPoint(w.units().to_pixels_x(30), w.units().to_pixels_y(40));
        // Moves to other units than those restored, so that the saved values cannot be the old
        // ones left in the file.
        w.window()->move(w.units().to_pixels_x(51), w.units().to_pixels_y(62));
        Harness::press_salir(w);
    };
    if (name == "Main")
        MAIN(*h.app);
    else if (name == "analizar")
        ANALIZAR(*h.app);
    else
        VER_RESUMEN(*h.app);
    QCOMPARE(restored, expected);
    SettingsStore& ini = h.app->INIMGR();
    // The window turns its pixel position back into units when it closes; rounding in both
    // directions must return exactly 51 and 62.
    QCOMPARE(ini.get(name, "XPos", "none"), std::string("51"));
    QCOMPARE(ini.get(name, "YPos", "none"), std::string("62"));
    QCOMPARE(ini.get(name, "Maximize", "none"), std::string("No"));
    QCOMPARE(ini.get(name, "Width", "none"), std::string("none")); // a fixed frame keeps no size
}

void WindowsTest::escape_and_close_do_not_close() {
    Harness h;
    bool open_after_escape = false, open_after_close = false;
    int default_button = 0;
    h.on_open["ver_resumen"] = [&](ThisWindow& w) {
        // In a plain Qt dialog Escape rejects and closes; this window has to stay open.
        QTest::keyClick(w.window(), Qt::Key_Escape);
        open_after_escape = w.window()->isVisible();
        // A direct close request is refused as well, so the window's buttons remain the way out.
        w.window()->close();
        open_after_close = w.window()->isVisible();
        // Looks through the control numbers from 1 and keeps the one whose push button is the
        // dialog's default.
        for (int n = 1; n <= w.control_count(); ++n)
            if (auto* b = w.control_as<QPushButton>(n); b && b->isDefault())
                default_button = n;
        // Enter on the list presses the default button, "Salir".
        w.select(VerResumenWindow::LIST);
        QTest::keyClick(w.control(VerResumenWindow::LIST), Qt::Key_Return);
    };
    VER_RESUMEN(*h.app);
    QVERIFY(open_after_escape);
    QVERIFY(open_after_close);
    QCOMPARE(default_button, int(VerResumenWindow::OKBUTTON));
    // One entry shows that the window stayed the same throughout and was not closed and opened
    // again.
    QCOMPARE(h.opened, std::vector<std::string>({"ver_resumen"}));
    QCOMPARE(h.app->codes.GLOBALRESPONSE, kRequestCancelled);
}

void WindowsTest::reporte_returns_to_the_same_rows_data() {
    QTest::addColumn<bool>("completed");
    QTest::newRow("closed at once") << false;
    QTest::newRow("run to its preview") << true; // the harness leaves the preview
}

void WindowsTest::reporte_returns_to_the_same_rows() {
    QFETCH(bool, completed);
    Harness h;
    // An empty script stands in for the harness's usual press of "Salir", so the report window is
    // left to run to its end and open the preview.
    if (completed)
        h.on_open["reporte"] = [](ThisWindow&) {};
    SummaryFileObject& resumen = h.app->DICTIONARY().ACCESS_RESUMEN();
    QCOMPARE(resumen.open(), 0);
    resumen.empty();
    for (int n = 1; n <= 50; ++n) {
        resumen.record().TABLA1 = "UNO " + std::to_string(n);
        resumen.record().TABLA2 = "DOS " + std::to_string(n);
        resumen.append();
    }
    resumen.close();
    int before = 0, after = 0, rows_after = 0, response = -1;
    QString text_after;
    h.on_open["ver_resumen"] = [&](ThisWindow& w) {
        auto& v = static_cast<VerResumenWindow&>(w);
        // A row in the middle of the table, so that a return to the first or the last row would be
        // noticed.
        v.list()->highlight_row(37);
        before = v.list()->highlighted_row();
        // Returns after the report window, and its preview if there is one, has gone; the values
        // read next show the browser as the user finds it again.
        w.press(VerResumenWindow::BUTTON1);
        response = h.app->codes.GLOBALRESPONSE;
        after = v.list()->highlighted_row();
        rows_after = v.list()->model()->rowCount();
        // Model row 36 is row 37 of the list, whose second column was filled with "DOS 37".
        text_after = v.list()->model()->index(36, 1).data().toString();
        w.press(VerResumenWindow::OKBUTTON);
    };
    VER_RESUMEN(*h.app);
    QCOMPARE(response, int(completed ? kRequestCompleted : kRequestCancelled));
    QCOMPARE(before, 37);
    QCOMPARE(after, 37);
    QCOMPARE(rows_after, 50);
    QCOMPARE(text_after, QString("DOS 37"));
}

// Thousands of tables: the progress fields follow every text, but are painted at most
// about 30 times a second.
void WindowsTest::progress_repaints_are_throttled() {
    Harness h;
    std::string module = "!region File Declaration\n";
    // Both files hold the same 4000 small tables, so every one is common and the row count is
    // known. The module is this large to let the run last for several repaint intervals.
    for (int n = 1; n <= 4000; ++n)
        module +=
            "T" + std::to_string(n) + " FILE,PRE(X)\nK KEY(A)\nRecord RECORD\nA LONG\n END\n END\n";
    module += "!endregion\n";
    h.app->globals.NOMBREARCHIVO1 = h.write_module("big1.clw", module);
    h.app->globals.NOMBREARCHIVO2 = h.write_module("big2.clw", module);
    int repaints = -1, rows = 0;
    QElapsedTimer clock;
    qint64 elapsed = 0;
    h.on_open["analizar"] = [&](ThisWindow& w) {
        // Taken first in the script, so the time spent on the checks is not counted as time for
        // repainting.
        elapsed = clock.elapsed();
        auto& a = static_cast<AnalizarWindow&>(w);
        repaints = a.progress_repaints();
        rows = a.list()->model()->rowCount();
        w.press(AnalizarWindow::OKBUTTON);
    };
    clock.start();
    ANALIZAR(*h.app);
    QCOMPARE(rows, 4000);
    // One repaint per full interval and one more for the first: a run of ten intervals may paint
    // at most 11 times.
    QVERIFY2(repaints <= elapsed / AnalizarWindow::kRepaintIntervalMs + 1,
             qPrintable(QString("%1 repaints in %2 ms").arg(repaints).arg(elapsed)));
    // A very fast run may end before a repaint is due, so one is demanded only after more than
    // four intervals.
    if (elapsed > 4 * AnalizarWindow::kRepaintIntervalMs)
        QVERIFY(repaints > 0);
}

void WindowsTest::dialog_units_follow_the_font() {
    QFont font("Times New Roman");
    font.setPointSize(10);
    const DialogUnits units(font);
    const QFontMetrics metrics(font);
    // Windows' rule for a dialog's base units: the rounded average width of the 52 letters.
    const int letters =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // letters / 26 is twice the average width, so adding 1 and halving rounds it. A total of 390
    // pixels gives 15, then 16 / 2 = 8 for an average of 7.5.
    QCOMPARE(units.base_x(), (letters / 26 + 1) / 2);
    QCOMPARE(units.base_y(), metrics.height());
    const DialogUnits fixed(7, 15);
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 181 * 7 / 4 = 316.75 becomes 317, and 174 * 15 / 8 = 326.25 becomes 326.
    QCOMPARE(fixed.to_pixels(181, 174), QSize(317, 326));
    // 51 units are 89.25 pixels, rounded to 89; back again 89 * 4 / 7 = 50.86 gives 51. Without
    // rounding to the nearest, a saved position would creep at each opening.
    QCOMPARE(fixed.from_pixels_x(fixed.to_pixels_x(51)), 51);
    QCOMPARE(fixed.from_pixels_y(fixed.to_pixels_y(62)), 62);
    // -7 * 3 / 2 is -10.5, and halves round away from zero, so a negative coordinate mirrors the
    // positive one.
    QCOMPARE(mul_div(-7, 3, 2), -11);
}

namespace {
// One row of the expected layout, matched to a control by its number.
struct Placed {
    int number;
    QString text;            // empty for a control without text of its own
    int x, y, width, height; // dialog units; -1 the natural size
};

// A failed check returns from this function alone, so callers ask QTest::currentTestFailed()
// afterwards.
void check_layout(ThisWindow& w, const QString& title, QSize size,
                  const std::vector<Placed>& table) {
    const DialogUnits& u = w.units();
    QCOMPARE(w.window()->windowTitle(), title);
    QCOMPARE(w.window()->size(), u.to_pixels(size.width(), size.height()));
    QCOMPARE(w.window()->font().family(), QString("Times New Roman"));
    QCOMPARE(w.window()->font().pointSize(), 10);
    QVERIFY(!(w.window()->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w.window()->windowFlags() & Qt::WindowSystemMenuHint));
    // The count must agree first: a control missing from the table would otherwise go unchecked.
    QCOMPARE(w.control_count(), static_cast<int>(table.size()));
    for (const Placed& p : table) {
        QWidget* c = w.control(p.number);
        const QString where = QString("control %1").arg(p.number);
        // A button's text is compared even when empty. A label's is compared only when the table
        // gives one, because the progress labels change their text during the run.
        if (auto* b = qobject_cast<QPushButton*>(c)) {
            QCOMPARE(b->text(), p.text);
        } else if (auto* l = qobject_cast<QLabel*>(c); l && !p.text.isEmpty()) {
            QCOMPARE(l->text(), p.text);
        }
        QVERIFY2(c->pos() == QPoint(u.to_pixels_x(p.x), u.to_pixels_y(p.y)), qPrintable(where));
        // -1 leaves the size to the control itself. A width of 0, as for the vertical lines, still
        // has to give one pixel, hence the std::max.
        if (p.width >= 0)
            QVERIFY2(c->width() == std::max(1, u.to_pixels_x(p.width)), qPrintable(where));
        if (p.height >= 0)
            QVERIFY2(c->height() == std::max(1, u.to_pixels_y(p.height)), qPrintable(where));
    }
}
} // namespace

void WindowsTest::windows_follow_their_controls_tables() {
    Harness h;
    name_modules(h, kModule1, kModule2);
    bool main_checked = false, analizar_checked = false, closed_by_enter = false;
    h.on_open["Main"] = [&](ThisWindow& w) {
        check_layout(w, "Utilidad para comparar declaracion de tablas", {181, 174},
                     {{1, "Seleccion Archivo 1", 37, 18, 102, 16},
                      {2, "Seleccion Archivo 2", 37, 45, 102, 16},
                      {3, "Analizar", 38, 72, 103, 16},
                      {4, "Salir", 38, 99, 103, 16},
                      {5, "Ayuda", 38, 128, 102, 16},
                      {6, "cotejotabs 2026", 116, 160, -1, -1}});
        // Becomes true only if the script ran and the layout held, so a window that did not open
        // fails the test too.
        main_checked = !QTest::currentTestFailed();
        w.press(MainWindow::OKBUTTON);
    };
    h.on_open["analizar"] = [&](ThisWindow& w) {
        check_layout(w, "Tablas definidas en ambos archivos", {361, 224},
                     {{1, "En Archivo 1", 98, 15, -1, -1},
                      {2, "En Archivo 2", 183, 15, -1, -1},
                      {3, "", 14, 29, 295, 140},
                      {4, "", 94, 12, 0, 15},
                      {5, "", 179, 13, 0, 15},
                      {6, "", 265, 13, 0, 15},
                      {7, "Ver Diferencias", 14, 197, 71, 14},
                      {8, "Salir", 114, 197, 71, 14},
                      {9, "Procesando :", 14, 172, -1, -1},
                      {10, "Tabla :", 14, 184, -1, -1},
                      {11, "", 58, 172, 121, -1},
                      {12, "", 58, 184, 121, -1}});
        QHeaderView* header = static_cast<AnalizarWindow&>(w).list()->header();
        // Column widths in dialog units; the first is the table name and the last the narrow
        // column for the mark.
        const int widths[] = {80, 28, 28, 28, 28, 28, 28, 12};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(header->sectionSize(c), w.units().to_pixels_x(widths[c]));
        analizar_checked = !QTest::currentTestFailed();
        // Enter on the list presses the default button, "Salir".
        w.select(AnalizarWindow::LIST1);
        QTest::keyClick(w.control(AnalizarWindow::LIST1), Qt::Key_Return);
        closed_by_enter = !w.window()->isVisible();
        // If Enter did not close the window, it is closed here so that ANALIZAR returns and the
        // check below can report it.
        if (!closed_by_enter)
            w.press(AnalizarWindow::OKBUTTON);
    };
    MAIN(*h.app);
    ANALIZAR(*h.app);
    QVERIFY(main_checked);
    QVERIFY(analizar_checked);
    QVERIFY(closed_by_enter);
}

namespace {
// A window whose controls are created in another order than its enum gives.
class SwappedControls : public ThisWindow {
public:
    enum Control { FIRST = 1, SECOND };
    explicit SwappedControls(Application& app)
        : ThisWindow(app, "swapped", WindowDefinition{QStringLiteral("t"), 100, 50}) {}

protected:
    void create_controls() override {
        // The prompt is created first and is number 1, which agrees. The button is created second
        // but also claims 1, so the error names control 1 and position 2.
        add_prompt(FIRST, QStringLiteral("uno"), 4, 4);
        add_button(FIRST, QStringLiteral("dos"), 4, 20, 40, 14);
    }
};
} // namespace

void WindowsTest::a_control_out_of_its_enum_order_fails_at_once() {
    Harness h;
    bool opened = false;
    // Closes the window if it does open, so that run() returns and QFAIL is reached instead of the
    // test waiting for ever.
    h.on_open["swapped"] = [&](ThisWindow& w) {
        opened = true;
        w.post_close();
    };
    SwappedControls window(*h.app);
    try {
        window.run();
        QFAIL("the window opened");
    } catch (const std::logic_error& e) {
        QCOMPARE(QString(e.what()), QString("swapped: control 1 is created as number 2"));
    }
    // The error has to come before the open event, so the script must not have run.
    QVERIFY(!opened);
}

// The list follows TABLAS1 as the analysis changes it: grown, rewritten, cut and emptied.
void WindowsTest::table_list_model_passes_the_model_tester() {
    TableList list;
    TableListModel model(list);
    // The tester listens to the model's signals and checks its consistency after each one; with
    // QtTest reporting, a violation counts as a failure of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto add = [&](const char* name, int fields, const char* mark) {
        // The buffer keeps the values of the previous entry, so it is reset before the new ones
        // are filled in.
        list.buffer() = TableEntry{};
        list.buffer().NOMBRE = name;
        list.buffer().CAMPOS1 = fields;
        // 1002 and 1003 are too wide for their column, which then shows "###" in place of a
        // shortened number.
        list.buffer().CAMPOS2 = 1000 + fields;
        list.buffer().DIFERENTES = mark;
        list.append();
    };
    add("ALPHA", 2, " ");
    add("BETA", 3, "*");
    // The model does not notice changes to the list by itself; refresh() compares the two and
    // sends the signals.
    model.refresh();
    QCOMPARE(all_rows(&model), (QList<QStringList>{{"ALPHA", "2", "0", "0", "###", "0", "0", ""},
                                                   {"BETA", "3", "0", "0", "###", "0", "0", "*"}}));
    QCOMPARE(model.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("diferentes"));
    // fetch counts from 1 and puts the entry in the buffer, where it is changed and then written
    // back by rewrite().
    QVERIFY(list.fetch(1));
    list.buffer().CAMPOS1 = 9;
    list.rewrite();
    // Created after the first refresh, so it counts just the signals caused by the rewritten
    // entry.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.refresh();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(0, 1).data().toString(), QString("9"));
    // remove() acts on the entry fetched last, so BETA goes and ALPHA stays as row 0.
    QVERIFY(list.fetch(2));
    list.remove();
    model.refresh();
    QCOMPARE(model.rowCount(), 1);
    list.clear();
    model.refresh();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).isValid());
}

// RESUMEN a screenful at a time, across pages, reloaded larger and smaller.
void WindowsTest::browse_model_passes_the_model_tester() {
    MemorySummaryTable table;
    SummaryBrowseModel model(table);
    // A small page makes the 10 rows span four pages, the last of them with a single row, so
    // reading them all crosses page borders.
    model.set_page_size(3);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto fill = [&](int rows) {
        table.empty();
        for (int i = 1; i <= rows; ++i) {
            table.record().TABLA1 = "A" + std::to_string(i);
            // Odd rows are equal on both sides and even rows differ, so neighbouring rows have
            // different colours.
            table.record().TABLA2 = i % 2 ? "A" + std::to_string(i) : std::string("B");
            table.append();
        }
        model.reload();
    };
    fill(10);
    QCOMPARE(model.rowCount(), 10);
    // Index 9 is the tenth row. It is even, so its right side is "B", and it is read before the
    // first page has been asked for.
    QCOMPARE(row_texts(&model, 9), (QStringList{"A10", "B"}));
    // Index 1 is row 2, which differs and is yellow in column 1. Index 2 is row 3, equal on both
    // sides and without colour.
    QCOMPARE(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), kYellow);
    QVERIFY(!model.index(2, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.index(1, 1).data(Qt::BackgroundRole).isValid());
    // A shorter reload must drop the pages held from the 10 rows, or old rows would still answer.
    fill(2);
    QCOMPARE(all_rows(&model), (QList<QStringList>{{"A1", "A1"}, {"A2", "B"}}));
    fill(0);
    QCOMPARE(model.rowCount(), 0);
}

void WindowsTest::message_boxes_show_caption_text_and_buttons() {
    MessageBoxPresenter presenter;
    QString caption, text;
    bool yes_is_default = false;
    // Set up before show(), which blocks until the box has been answered.
    answer_next_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return;
        caption = box->windowTitle();
        text = box->text();
        yes_is_default = box->defaultButton() == box->button(QMessageBox::Yes);
        // Clicks the button that is not the default, so the returned No can come only from this
        // click and not from the default answer.
        box->button(QMessageBox::No)->click();
    });
    const MessageAnswer answer =
        presenter.show("Access Denied", "uno\ndos", MessageButtons::YesNo, MessageIcon::Question);
    QVERIFY(answer == MessageAnswer::No);
    QCOMPARE(caption, QString("Access Denied"));
    QCOMPARE(text, QString("uno\ndos"));
    QVERIFY(yes_is_default);
}

// Supplies main() with a QApplication. The .moc file is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
