// The five windows as Windows shows them (the windows platform on a real display, under Wine
// here): their titles, and their sizes from the dialog units of the font Windows gives each
// window, as the dialog manager itself computes them for a dialog of that font. With
// COTEJO_SCREENSHOTS set, each window is saved there as a PNG. Run by scripts/test-windows-gui.sh.
#include "ui/procedures.h"
#include "ui/report/preview_window.h"
#include "ui/report/reporte_window.h"
#include "ui/windows/analizar_window.h"
#include "ui/windows/main_window.h"
#include "ui/windows/ver_resumen_window.h"
#include "window_harness.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <windows.h>

using namespace cotejo;
using namespace cotejo::ui;
using namespace cotejo::ui::testing;

namespace {

INT_PTR CALLBACK ignore_messages(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// MapDialogRect on a hidden dialog made from an in-memory template with DS_SETFONT: the base
// units Windows derives from that font for every dialog.
QSize windows_dialog_units(const QFont& font, int width, int height) {
    alignas(4) WORD buffer[128] = {};
    auto* header = reinterpret_cast<DLGTEMPLATE*>(buffer);
    header->style = WS_POPUP | DS_SETFONT;
    header->cx = static_cast<short>(width);
    header->cy = static_cast<short>(height);
    WORD* p = buffer + sizeof(DLGTEMPLATE) / sizeof(WORD);
    *p++ = 0; // no menu
    *p++ = 0; // the standard dialog class
    *p++ = 0; // no title
    *p++ = static_cast<WORD>(font.pointSize());
    // The family the window really got: Wine has no Times New Roman, and the program's stand-in
    // for it is not the one GDI would pick.
    const std::wstring family = QFontInfo(font).family().toStdWString();
    for (wchar_t c : family)
        *p++ = static_cast<WORD>(c);
    *p++ = 0;
    HWND dialog =
        CreateDialogIndirectParamW(GetModuleHandleW(nullptr), header, nullptr, ignore_messages, 0);
    if (!dialog)
        return {};
    RECT rect{0, 0, width, height};
    MapDialogRect(dialog, &rect);
    DestroyWindow(dialog);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

QString native_title(QWidget* window) {
    wchar_t text[256] = {};
    GetWindowTextW(reinterpret_cast<HWND>(window->winId()), text, 256);
    return QString::fromWCharArray(text);
}

QSize native_client_size(QWidget* window) {
    RECT rect{};
    GetClientRect(reinterpret_cast<HWND>(window->winId()), &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void screenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("COTEJO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(300); // let the window paint on the screen
    // A maximised window's frame reaches past the screen, where nothing can be grabbed.
    const QRect frame = window->frameGeometry().intersected(window->screen()->geometry());
    const QPixmap shot =
        window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    QVERIFY(shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

struct Seen {
    QString title, native_title;
    QSize size, native_size, expected;
};

Seen look_at(ThisWindow& w, QSize dialog_units) {
    QWidget* window = w.window();
    (void)QTest::qWaitForWindowExposed(window);
    return {window->windowTitle(), native_title(window), window->size(), native_client_size(window),
            windows_dialog_units(window->font(), dialog_units.width(), dialog_units.height())};
}

void expect(const Seen& seen, const QString& title) {
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.native_title, title);
    QVERIFY(seen.expected.isValid());
    QCOMPARE(seen.size, seen.expected);
    QCOMPARE(seen.native_size, seen.expected);
}

} // namespace

class RealWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void the_five_windows_open_with_their_titles_and_sizes();
};

void RealWindowsTest::the_five_windows_open_with_their_titles_and_sizes() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    Harness h;
    for (const char* name : {"modulo_v1.clw", "modulo_v2.clw", "ayuda.txt"})
        QVERIFY(QFile::copy(QStringLiteral(COTEJO_EXAMPLES "/") + name, h.dir.filePath(name)));
    h.asker.answers = {h.path("modulo_v1.clw"), h.path("modulo_v2.clw")};

    std::map<std::string, Seen> seen;
    QString preview_title;
    bool preview_maximised = false;
    int clipped_headers = -1;
    h.on_open["Main"] = [&](ThisWindow& w) {
        seen["Main"] = look_at(w, {181, 174});
        w.press(MainWindow::BOTON1); // the two modules, from the scripted file dialog
        w.press(MainWindow::BOTON2);
        screenshot(w.window(), "main");
        w.press(MainWindow::BOTON3);  // Analizar
        w.press(MainWindow::BUTTON5); // Ayuda
        w.press(MainWindow::OKBUTTON);
    };
    h.on_open["analizar"] = [&](ThisWindow& w) {
        auto& a = static_cast<AnalizarWindow&>(w);
        seen["analizar"] = look_at(w, {361, 224});
        // Every count's heading fits its column in the font Windows gives the list (the last,
        // narrow "diferentes" column is cut by its definition on any system).
        QHeaderView* header = a.list()->header();
        const QFontMetrics metrics(header->font());
        clipped_headers = 0;
        for (int c = 0; c + 1 < header->count(); ++c) {
            const QString text = header->model()->headerData(c, Qt::Horizontal).toString();
            if (metrics.horizontalAdvance(text) > header->sectionSize(c))
                ++clipped_headers;
        }
        const QAbstractItemModel* model = a.list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString().trimmed() == QStringLiteral("FACTURAS"))
                a.list()->highlight_row(row + 1);
        screenshot(w.window(), "analizar");
        w.press(AnalizarWindow::BUTTON3); // Ver Diferencias
        w.press(AnalizarWindow::OKBUTTON);
    };
    h.on_open["ver_resumen"] = [&](ThisWindow& w) {
        seen["ver_resumen"] = look_at(w, {628, 224});
        screenshot(w.window(), "ver_resumen");
        w.press(VerResumenWindow::BUTTON1); // Reporte
        w.press(VerResumenWindow::OKBUTTON);
    };
    h.on_open["reporte"] = [](ThisWindow&) {}; // the progress window runs the report itself
    ReporteWindow::set_preview_observer([&](PreviewWindow& preview) {
        // Once the preview runs its own loop.
        QTimer::singleShot(0, &preview, [&] {
            (void)QTest::qWaitForWindowExposed(&preview);
            preview_title = native_title(&preview);
            preview_maximised = preview.isMaximized();
            screenshot(&preview, "reporte");
            preview.leave();
        });
    });
    h.on_open["Ayuda"] = [&](ThisWindow& w) {
        seen["Ayuda"] = look_at(w, {386, 224});
        screenshot(w.window(), "ayuda");
        Harness::press_salir(w);
    };
    MAIN(*h.app);
    ReporteWindow::set_preview_observer({});

    expect(seen["Main"], QStringLiteral("Utilidad para comparar declaracion de tablas"));
    expect(seen["analizar"], QStringLiteral("Tablas definidas en ambos archivos"));
    expect(seen["ver_resumen"], QStringLiteral("Vista comparativa de declaraciones de tabla"));
    expect(seen["Ayuda"], QStringLiteral("Ayuda"));
    QVERIFY(!preview_title.isEmpty());
    QVERIFY(preview_maximised);
    QCOMPARE(clipped_headers, 0);
}

QTEST_MAIN(RealWindowsTest)
#include "real_windows_test.moc"
