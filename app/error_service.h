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

struct MessageEntry {
    std::uint16_t number;
    std::uint8_t FATALITY;
    std::string title;
    std::string text;
};

// GLOBALERRORSTATUS: the error being reported.
struct ErrorStatus {
    platform::StorageError storage; // saved when the error is raised
    std::uint16_t number = 0;
    std::string title;
    std::string text;
    std::uint8_t FATALITY = 0;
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
    // 0 (FATALITY 0 or Yes), 4 (No), 5 (notice). A fatal message does not return.
    int raise(std::uint16_t number);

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
