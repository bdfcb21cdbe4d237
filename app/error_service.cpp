/*
 * Turns an error number into message boxes and an answer for the caller, or into the end of the
 * program. A caller sets the file name and then calls raise(), which saves the storage error,
 * looks up the entry, expands its placeholders through build_text() and shows the result as the
 * entry's fatality demands. One mutex guards the message table, the procedure names and the file
 * name, which threads share. It is released before the text is built or a box is shown, since
 * build_text() takes it again.
 */
#include "app/error_service.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace cotejo {

namespace {

constexpr std::size_t kTextBufferSize = 2000;
constexpr const char* kFatalSuffix = "  Press OK to end this application";
constexpr const char* kHaltCaption = "Halt";

// A longer placeholder comes before the shorter one it begins with.
enum class Placeholder { FileErrorCode, FileError, File, ErrorCode, ErrorText, Error, Procedure };
// The search takes the first match, so with %File ahead of %FileErrorCode the text
// "%FileErrorCode" would come out as the file name followed by "ErrorCode".
constexpr std::array<std::pair<std::string_view, Placeholder>, 7> kPlaceholders{{
    {"%FileErrorCode", Placeholder::FileErrorCode},
    {"%FileError", Placeholder::FileError},
    {"%File", Placeholder::File},
    {"%ErrorCode", Placeholder::ErrorCode},
    {"%ErrorText", Placeholder::ErrorText},
    {"%Error", Placeholder::Error},
    {"%Procedure", Placeholder::Procedure},
}};

bool uses_file_level_error(int number) {
    return number == 47 || number == 90 || number == 100;
}

} // namespace

ErrorService::ErrorService(MessagePresenter& presenter, std::function<void(int)> terminate)
    : m_presenter(presenter), m_terminate(std::move(terminate)), m_table(message_table()) {}

void ErrorService::add_message(MessageEntry entry) {
    std::lock_guard guard(m_lock);
    for (MessageEntry& e : m_table) {
        if (e.number == entry.number) {
            e = std::move(entry);
            return;
        }
    }
    m_table.push_back(std::move(entry));
}

const std::vector<MessageEntry>& ErrorService::message_table() {
    // Built once on first use; each service works on its own copy, so add_message() never changes
    // these defaults.
    static const std::vector<MessageEntry> table{
        {2, Fatality::Notice, "Access Denied",
         "Could not get write access to %File so trying read-only."},
        {12, Fatality::Fatal, "File Creation Error", "Error: (%ErrorText) creating %File."},
        {23, Fatality::Notice, "File Load Error", "%File File Load Error.  Error: %ErrorText."},
        {26, Fatality::Fatal, "Invalid File",
         "%File has an invalid file structure.|Error: %FileErrorCode - %FileError|"},
        {28, Fatality::Notice, "No Records", "There are no records available to process."},
        {29, Fatality::Fatal, "File Access Error",
         "File %File could not be opened.  Error: %ErrorText."},
        {30, Fatality::Notice, "File Write Error",
         "Error: (%ErrorText) writing %File.|The rows of this run are kept in memory; %File is "
         "left empty."},
        {31, Fatality::Fatal, "File Read Error", "Error: (%ErrorText) reading %File."},
    };
    return table;
}

void ErrorService::set_procedure_name(std::string name) {
    std::lock_guard guard(m_lock);
    // Names of all threads share one list; the entries of one thread form its stack, and a set is
    // undone by one clear.
    m_names.emplace_back(std::this_thread::get_id(), std::move(name));
}

void ErrorService::clear_procedure_name() {
    std::lock_guard guard(m_lock);
    const auto me = std::this_thread::get_id();
    for (auto it = m_names.rbegin(); it != m_names.rend(); ++it) {
        if (it->first == me) {
            // A reverse iterator's base() lies one past its element, so base() of the next step
            // points at the element itself, as erase() needs.
            m_names.erase(std::next(it).base());
            return;
        }
    }
}

std::string ErrorService::latest_name_of_this_thread() const {
    const auto me = std::this_thread::get_id();
    for (auto it = m_names.rbegin(); it != m_names.rend(); ++it)
        if (it->first == me)
            return it->second;
    return {};
}

std::string ErrorService::procedure_name() const {
    std::lock_guard guard(m_lock);
    return latest_name_of_this_thread();
}

void ErrorService::set_file(std::string display_name) {
    std::lock_guard guard(m_lock);
    m_file = std::move(display_name);
}

// One pass over the message text: a value put in for a placeholder is never searched again,
// so a file name that happens to hold "%Error" or "|" shows as it is.
std::string ErrorService::build_text(const MessageEntry& entry,
                                     const platform::StorageError& error) const {
    // Copies are taken under the lock so that expansion runs without it; the caller must not hold
    // m_lock, as a std::mutex cannot be locked twice by one thread.
    std::string file;
    std::string procedure;
    {
        std::lock_guard guard(m_lock);
        file = m_file;
        procedure = latest_name_of_this_thread();
    }
    auto value_of = [&](Placeholder p) -> std::string {
        switch (p) {
        case Placeholder::FileErrorCode:
            return std::to_string(error.file_number);
        case Placeholder::FileError:
            return error.file_description;
        case Placeholder::File:
            return file;
        case Placeholder::ErrorCode:
            return std::to_string(error.number);
        case Placeholder::ErrorText:
            // For these storage error numbers the file-level pair is shown: number 90 with file
            // number 5 and file description "bad key" gives "bad key (5)".
            if (uses_file_level_error(error.number))
                return error.file_description + " (" + std::to_string(error.file_number) + ")";
            return error.description + " (" + std::to_string(error.number) + ")";
        case Placeholder::Error:
            return error.description;
        case Placeholder::Procedure:
            return procedure;
        }
        return {};
    };

    const std::string_view text = entry.text;
    std::string out;
    std::size_t i = 0;
    // The limit is checked before each step, so one long value may pass it and is cut after the
    // loop: 1990 characters plus a 50-character path make 2040, cut to 2000.
    while (i < text.size() && out.size() < kTextBufferSize) {
        if (text[i] == '|') {
            out += '\n';
            ++i;
            continue;
        }
        if (text[i] == '%') {
            const auto match =
                std::find_if(kPlaceholders.begin(), kPlaceholders.end(),
                             [&](const auto& p) { return text.substr(i).starts_with(p.first); });
            // A '%' that begins no known placeholder falls through and is copied as it stands.
            if (match != kPlaceholders.end()) {
                out += value_of(match->second);
                i += match->first.size();
                continue;
            }
        }
        out += text[i++];
    }
    if (out.size() > kTextBufferSize)
        out.resize(kTextBufferSize);
    return out;
}

RaiseAnswer ErrorService::raise(std::uint16_t number) {
    // The silent default also covers a number missing from the table: the status records the
    // number with a blank title and text, and the answer is GoOn.
    MessageEntry entry{number, Fatality::Silent, {}, {}};
    platform::StorageError error;
    {
        std::lock_guard guard(m_lock);
        m_status.storage = platform::last_error();
        error = m_status.storage;
        const auto& table = m_table;
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const MessageEntry& e) { return e.number == number; });
        // Nothing raises a number outside the table; such a raise shows nothing.
        if (found != table.end())
            entry = *found;
        m_status.number = entry.number;
        m_status.title = entry.title;
        m_status.text = entry.text;
        m_status.FATALITY = entry.FATALITY;
    }
    // The lock is not held while a message box is up.
    switch (entry.FATALITY) {
    case Fatality::Silent:
        return RaiseAnswer::GoOn;
    case Fatality::Question:
    case Fatality::QuestionToo: {
        const MessageAnswer answer = m_presenter.show(entry.title, build_text(entry, error),
                                                      MessageButtons::YesNo, MessageIcon::Question);
        return answer == MessageAnswer::No ? RaiseAnswer::No : RaiseAnswer::GoOn;
    }
    case Fatality::Notice:
        m_presenter.show(entry.title, build_text(entry, error), MessageButtons::Ok,
                         MessageIcon::Exclamation);
        return RaiseAnswer::Noticed;
    case Fatality::FatalToo:
    case Fatality::Fatal:
    default:
        break;
    }
    // The suffix is added after the 2000-character cut, so it is never lost to it. In message 26
    // the closing '|' becomes a line break and puts the suffix on a line of its own.
    m_presenter.show(entry.title, build_text(entry, error) + kFatalSuffix, MessageButtons::Ok,
                     MessageIcon::Exclamation);
    m_presenter.show(kHaltCaption, entry.title, MessageButtons::Ok, MessageIcon::Stop);
    // A fatal end is a failure: the exit status says so. Nothing is saved on the way out.
    if (m_terminate)
        m_terminate(kFatalExitCode);
    // Reached only when there is no terminate callback or it returns; a fatal raise() thus never
    // hands control back by a normal return.
    std::_Exit(kFatalExitCode);
}

} // namespace cotejo
