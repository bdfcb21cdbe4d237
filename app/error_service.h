#pragma once

#include "app/message_presenter.h"
#include "platform/storage_error.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cotejo {

// How a message entry is handled; a value not named here ends the program as Fatal does.
enum class Fatality : std::uint8_t {
    Silent = 0,      // nothing is shown
    Question = 1,    // Yes or No
    FatalToo = 2,    // as Fatal
    Fatal = 3,       // the program ends
    QuestionToo = 4, // as Question
    Notice = 5,      // OK
};

// What raise() answers, with the numbers the windows have always used.
enum class RaiseAnswer : int {
    GoOn = 0, // nothing was shown, or the user answered Yes
    No = 4,
    Noticed = 5, // a notice was shown
};

struct MessageEntry {
    std::uint16_t number;
    Fatality FATALITY;
    std::string title;
    std::string text;
};

// GLOBALERRORSTATUS: the error being reported.
struct ErrorStatus {
    platform::StorageError storage; // saved when the error is raised
    std::uint16_t number = 0;
    std::string title;
    std::string text;
    Fatality FATALITY = Fatality::Silent;
};

// GLOBALERRORS: message table, procedure-name stack by thread, presentation by FATALITY.
class ErrorService {
public:
    // terminate(exit_code) ends the program after a fatal message and must not return
    // (the program calls std::_Exit; tests throw).
    ErrorService(MessagePresenter& presenter, std::function<void(int)> terminate);

    void set_procedure_name(std::string name);
    void clear_procedure_name();
    std::string procedure_name() const; // blank when the thread has none

    void set_file(std::string display_name); // the value of "%File" for the next raise
    // A fatal message does not return.
    RaiseAnswer raise(std::uint16_t number);

    std::string build_text(const MessageEntry& entry, const platform::StorageError& error) const;
    const ErrorStatus& status() const { return m_status; }
    static const std::vector<MessageEntry>& message_table();
    // Adds an entry to this service's table, or replaces the one with its number.
    void add_message(MessageEntry entry);

    static constexpr int kFatalExitCode = 1;

private:
    std::string latest_name_of_this_thread() const; // with m_lock held

    MessagePresenter& m_presenter;
    std::function<void(int)> m_terminate;
    mutable std::mutex m_lock;
    std::vector<MessageEntry> m_table;
    std::vector<std::pair<std::thread::id, std::string>> m_names;
    std::string m_file;
    ErrorStatus m_status;
};

} // namespace cotejo
