/*
 * Starts an application in a temporary folder, made current before start_up so that relative file
 * names land there.
 */
#include "test_application.h"

#include <QDir>
#include <QFile>

namespace cotejo::ui::testing {

MessageAnswer TestPresenter::show(const std::string& caption, const std::string& text,
                                  MessageButtons buttons, MessageIcon icon) {
    // Runs before the message is recorded, so shown does not hold it yet.
    if (while_shown)
        while_shown();
    return RecordingPresenter::show(caption, text, buttons, icon);
}

TestApplication::TestApplication() : m_old_dir(QDir::currentPath()) {
    QDir::setCurrent(dir.path());
    Application::Options options;
    options.terminate = [](int code) { throw Fatal{code}; };
    app = std::make_unique<Application>(presenter, options);
    app->start_up();
}

TestApplication::~TestApplication() {
    app->shut_down();
    app.reset();
    // Windows cannot remove a current directory, so this precedes the folder's deletion.
    QDir::setCurrent(m_old_dir);
}

std::string TestApplication::path(const QString& name) const {
    return QFile::encodeName(dir.filePath(name)).toStdString();
}

} // namespace cotejo::ui::testing
