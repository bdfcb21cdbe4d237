#pragma once

#include "app/application.h"
#include "app/message_presenter.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

namespace cotejo::ui::testing {

// What a fatal message throws in place of ending the test program.
struct Fatal {
    int code;
};

// Records what is shown; a test may also make a message stay up a while, as a user reading it.
class TestPresenter : public RecordingPresenter {
public:
    MessageAnswer show(const std::string& caption, const std::string& text, MessageButtons buttons,
                       MessageIcon icon) override;
    std::function<void()> while_shown;
};

// One application, started, in a temporary folder that is the current directory until it is
// shut down again.
class TestApplication {
public:
    TestApplication();
    ~TestApplication();
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    std::string path(const QString& name) const; // of a file in the folder

    TestPresenter presenter;
    QTemporaryDir dir;
    std::unique_ptr<Application> app;

private:
    QString m_old_dir;
};

} // namespace cotejo::ui::testing
