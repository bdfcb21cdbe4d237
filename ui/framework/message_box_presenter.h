#pragma once

#include "app/message_presenter.h"

namespace cotejo::ui {

// The error service's message boxes, shown over the innermost window.
class MessageBoxPresenter : public MessagePresenter {
public:
    MessageAnswer show(const std::string& caption, const std::string& text, MessageButtons buttons,
                       MessageIcon icon) override;
};

} // namespace cotejo::ui
