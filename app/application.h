#pragma once

#include "app/dictionary.h"
#include "app/error_service.h"
#include "app/settings_store.h"

#include <functional>
#include <memory>
#include <string>

namespace cotejo {

// Everything the window procedures share: the two global services, the globals, the request
// codes and the data dictionary. Built by start-up, taken down by shutdown.
class Application {
public:
    struct Options {
        std::string settings_file = SettingsStore::kDefaultFileName;
        std::function<void(int)> terminate; // empty: end the process at once with that code
    };

    Application(MessagePresenter& presenter, Options options);
    explicit Application(MessagePresenter& presenter) : Application(presenter, Options{}) {}
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up (services, sector list, file objects), MAIN, then shutdown. Returns 0.
    int run(const std::function<void(Application&)>& main_procedure);

    ErrorService& GLOBALERRORS() { return *m_errors; }
    SettingsStore& INIMGR() { return *m_settings; }
    Dictionary& DICTIONARY() { return *m_dictionary; }    // exists from start-up to shutdown
    MessagePresenter& presenter() { return m_presenter; } // for the windows' own notices
    Globals globals;
    RequestCodes codes;

    // Start-up and shutdown in parts, for tests that drive one window procedure.
    void start_up();
    void shut_down();

private:
    MessagePresenter& m_presenter;
    std::unique_ptr<ErrorService> m_errors;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Dictionary> m_dictionary;
};

} // namespace cotejo
