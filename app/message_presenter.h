#pragma once

#include <string>
#include <vector>

namespace cotejo {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { Question, Exclamation, Stop };
enum class MessageAnswer { Ok, Yes, No };

// Shows one message box. The GUI implements it with QMessageBox; tests answer in advance.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    // text lines are separated by '\n'. For YesNo, Yes is the default button.
    virtual MessageAnswer show(const std::string& caption, const std::string& text,
                               MessageButtons buttons, MessageIcon icon) = 0;
};

// Records what was shown and answers from a queue (Yes or Ok when the queue is empty).
class RecordingPresenter : public MessagePresenter {
public:
    struct Shown {
        std::string caption;
        std::string text;
        MessageButtons buttons;
        MessageIcon icon;
    };
    MessageAnswer show(const std::string& caption, const std::string& text, MessageButtons buttons,
                       MessageIcon icon) override;
    std::vector<MessageAnswer> answers; // taken from the front
    std::vector<Shown> shown;
};

} // namespace cotejo
