#include "window_harness.h"

#include "ui/report/preview_window.h"
#include "ui/report/reporte_window.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace cotejo::ui::testing {

std::string ScriptedAsker::ask(const FileLookupSettings& settings) {
    asked.push_back(settings);
    if (answers.empty())
        return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
}

Harness::Harness() {
    set_file_asker(&asker);
    ThisWindow::set_open_observer([this](ThisWindow& window) {
        opened.push_back(window.procedure_name());
        auto script = on_open.find(window.procedure_name());
        if (script != on_open.end())
            script->second(window);
        else
            press_salir(window);
    });
    // A report that ends before its window's close is handled opens the preview, a dialog of
    // its own the scripts never see: it is left as soon as it runs, unless a test watches it.
    ReporteWindow::set_preview_observer([](PreviewWindow& preview) {
        QTimer::singleShot(0, &preview, [&preview] { preview.leave(); });
    });
}

Harness::~Harness() {
    ReporteWindow::set_preview_observer({});
    ThisWindow::set_open_observer({});
    set_file_asker(nullptr);
}

std::string Harness::write_module(const QString& name, const std::string& text) {
    std::string bytes;
    for (char c : text) {
        if (c == '\n')
            bytes += "\r\n";
        else
            bytes += c;
    }
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write fixture");
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path(name);
}

void Harness::press_salir(ThisWindow& window) {
    for (int n = 1; n <= window.control_count(); ++n) {
        auto* button = window.control_as<QPushButton>(n);
        if (button && button->text() == QStringLiteral("Salir")) {
            window.press(n);
            return;
        }
    }
    window.post_close();
}

} // namespace cotejo::ui::testing
