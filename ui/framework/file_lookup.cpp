/*
 * Lets the user pick an existing file. FileLookup holds the settings and hands them to whichever
 * asker file_asker() returns, the Qt dialog unless another is installed; an empty path coming back
 * means cancelled. The filter travels as one string, joined with a bar in set_filter() and split
 * at the first bar by the dialog.
 */
#include "ui/framework/file_lookup.h"

#include "ui/framework/window_procedure.h"

#include <QDir>
#include <QFileDialog>

namespace cotejo::ui {

namespace {
// Borrowed and not deleted here, so an installed asker must stay alive until it is replaced or
// reset with nullptr.
FileAsker* g_asker = nullptr;
}

FileAsker& file_asker() {
    static DialogFileAsker dialog;
    return g_asker ? *g_asker : dialog;
}

void set_file_asker(FileAsker* asker) {
    g_asker = asker;
}

QString case_blind_pattern(const QString& pattern) {
    QString glob;
    for (const QChar c : pattern) {
        // Characters without two cases are copied as they are, which keeps the wildcards and the
        // dot working.
        if (c.isLetter() && c.toLower() != c.toUpper())
            glob += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            glob += c;
    }
    return glob;
}

std::string DialogFileAsker::ask(const FileLookupSettings& settings) {
    const qsizetype bar = settings.filter.indexOf(QLatin1Char('|'));
    const QString description = bar < 0 ? QString() : settings.filter.left(bar);
    const QString pattern = bar < 0 ? QString() : settings.filter.mid(bar + 1);

    QFileDialog dialog(active_procedure_window(), settings.title, QDir::currentPath(),
                       QString::fromUtf8(settings.default_file));
#ifdef Q_OS_WIN
    // Explorer's own dialog; Windows matches patterns without regard to case anyway.
    const QString listed = pattern;
#else
    // Qt's dialog, whose patterns we can make blind to case as Windows' are.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QString listed = case_blind_pattern(pattern);
#endif
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (pattern.trimmed().isEmpty())
        dialog.setNameFilter(QStringLiteral("All Files (*)"));
    else
        dialog.setNameFilter(description + QStringLiteral(" (") + listed + QLatin1Char(')'));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().first()).toUtf8().toStdString();
}

void FileLookup::set_filter(const QString& description, const QString& pattern) {
    m_settings.filter = (description + QLatin1Char('|') + pattern).left(255);
}

std::string FileLookup::ask() {
    m_cancelled = false;
    // Must precede the asker, because the dialog opens in the process's current directory. A blank
    // setting leaves that directory alone.
    if (m_settings.default_directory.find_first_not_of(' ') != std::string::npos)
        QDir::setCurrent(QString::fromUtf8(m_settings.default_directory));
    std::string path = file_asker().ask(m_settings);
    if (path.empty()) {
        m_cancelled = true;
        // With clear_on_cancel off, a cancelled lookup still returns the default file, so only
        // cancelled() tells the two outcomes apart.
        return m_settings.clear_on_cancel ? std::string() : m_settings.default_file;
    }
    if (path.size() > kMaxPath)
        path.resize(kMaxPath);
    return path;
}

} // namespace cotejo::ui
