#include "window_harness.h"

#include <QFile>
#include <QPushButton>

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
}

Harness::~Harness() {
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
