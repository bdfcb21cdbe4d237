/*
 * Logs each message box before answering it without a user, which lets tests script a dialogue
 * ahead of time.
 */
#include "app/message_presenter.h"

namespace cotejo {

MessageAnswer RecordingPresenter::show(const std::string& caption, const std::string& text,
                                       MessageButtons buttons, MessageIcon icon) {
    shown.push_back({caption, text, buttons, icon});
    if (!answers.empty()) {
        // Each box uses up one answer.
        const MessageAnswer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

} // namespace cotejo
