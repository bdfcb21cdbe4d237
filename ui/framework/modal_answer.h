#pragma once

#include <functional>

class QWidget;

namespace cotejo::ui {

// For tests: once a new modal dialog is active (a message box, a file dialog, a preview),
// answer(dialog) runs on its event loop. Gives up after timeout_ms.
void answer_next_modal(std::function<void(QWidget*)> answer, int timeout_ms = 5000);

} // namespace cotejo::ui
