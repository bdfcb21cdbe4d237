#pragma once

#include <QString>

#include <memory>
#include <string>

namespace cotejo::ui {

// The settings of one file-open dialog object (FILELOOKUP1, FILELOOKUP2).
struct FileLookupSettings {
    QString title;
    QString filter; // description "|" pattern, at most 255 characters
    bool long_names = true;
    bool clear_on_cancel = true;
    std::string default_directory;
    std::string default_file;
};

// Shows the open dialog: the chosen file's full path, or empty when cancelled.
class FileAsker {
public:
    virtual ~FileAsker() = default;
    virtual std::string ask(const FileLookupSettings& settings) = 0;
};

// The program's dialog. Its pattern matches regardless of case, as on Windows.
class DialogFileAsker : public FileAsker {
public:
    std::string ask(const FileLookupSettings& settings) override;
};

// The asker every lookup uses; tests install their own. nullptr restores the dialog.
FileAsker& file_asker();
void set_file_asker(FileAsker* asker);

// A glob matching pattern regardless of letter case ("*.clw" -> "*.[cC][lL][wW]").
QString case_blind_pattern(const QString& pattern);

class FileLookup {
public:
    static constexpr std::size_t kMaxPath = 260;

    void set_title(QString title) { m_settings.title = std::move(title); }
    void set_filter(const QString& description, const QString& pattern);
    void set_long_names(bool on) { m_settings.long_names = on; }
    void set_clear_on_cancel(bool on) { m_settings.clear_on_cancel = on; }
    const FileLookupSettings& settings() const { return m_settings; }

    std::string ask(); // at most 260 characters; blank when cancelled
    bool cancelled() const { return m_cancelled; }

private:
    FileLookupSettings m_settings;
    bool m_cancelled = false;
};

} // namespace cotejo::ui
