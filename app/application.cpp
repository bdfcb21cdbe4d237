/*
 * Runs the main procedure between start_up() and shut_down(), with the error service and settings
 * store built once in the constructor and the dictionary, which borrows the error service and the
 * globals, made afresh at each start-up.
 */
#include "app/application.h"

#include <cstdlib>

namespace cotejo {

namespace {

std::function<void(int)> terminate_or_exit(std::function<void(int)> terminate) {
    if (terminate)
        return terminate;
    return [](int code) { std::_Exit(code); };
}

} // namespace

Application::Application(MessagePresenter& presenter, Options options)
    : m_presenter(presenter), m_errors(std::make_unique<ErrorService>(
                                  presenter, terminate_or_exit(std::move(options.terminate)))),
      m_settings(std::make_unique<SettingsStore>(std::move(options.settings_file))) {}

Application::~Application() {
    // The dictionary goes first: closing its files can still raise messages through the error
    // service.
    m_dictionary.reset();
    m_settings.reset();
    m_errors.reset();
}

void Application::start_up() {
    globals = Globals{};
    codes = RequestCodes{};
    m_settings->start();
    m_dictionary = std::make_unique<Dictionary>(*m_errors, globals);
}

void Application::shut_down() {
    m_settings->shutdown();
    m_dictionary.reset();
}

int Application::run(const std::function<void(Application&)>& main_procedure) {
    start_up();
    main_procedure(*this);
    shut_down();
    return 0;
}

} // namespace cotejo
