/*
 * Shows a modal message box over the active procedure window and turns the button pressed into a
 * MessageAnswer, blocking the caller until the box closes.
 */
#include "ui/framework/message_box_presenter.h"

#include "ui/framework/window_procedure.h"

#include <QMessageBox>

namespace cotejo::ui {

MessageAnswer MessageBoxPresenter::show(const std::string& caption, const std::string& text,
                                        MessageButtons buttons, MessageIcon icon) {
    QMessageBox box(active_procedure_window());
    box.setWindowTitle(QString::fromUtf8(caption));
    box.setText(QString::fromUtf8(text));
    // Keeps Qt from detecting rich text, so angle brackets in a message appear as typed.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // Any result but Yes counts as No, including closing the box without choosing.
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // The result is ignored because Ok is the only possible answer.
    box.exec();
    return MessageAnswer::Ok;
}

} // namespace cotejo::ui
