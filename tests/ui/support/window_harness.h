#pragma once

#include "test_application.h"
#include "ui/framework/file_lookup.h"
#include "ui/framework/window_procedure.h"

#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cotejo::ui::testing {

// Answers the file dialogs from a queue: a path, or empty for a cancel.
class ScriptedAsker : public FileAsker {
public:
    std::string ask(const FileLookupSettings& settings) override;
    std::deque<std::string> answers;
    std::vector<FileLookupSettings> asked;
};

// The test application with every window driven by a script: on_open[procedure name] runs
// once the window's open event is handled; a window without a script is closed with its
// "Salir".
class Harness : public TestApplication {
public:
    Harness();
    ~Harness();

    std::string write_module(const QString& name, const std::string& text); // lines end CR LF
    static void press_salir(ThisWindow& window);

    ScriptedAsker asker;
    std::map<std::string, std::function<void(ThisWindow&)>> on_open;
    std::vector<std::string> opened;
};

} // namespace cotejo::ui::testing
