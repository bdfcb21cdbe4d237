/*
 * Polls every 10 ms from a timer owned by the application, which keeps firing inside the event
 * loop a modal dialog starts, so the callback can act on a dialog whose exec() has not returned.
 */
#include "ui/framework/modal_answer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace cotejo::ui {

void answer_next_modal(std::function<void(QWidget*)> answer, int timeout_ms) {
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Held weakly: once this widget is destroyed the pointer reads null, so a new dialog at the
    // same address still counts as new.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, clock, before, answer = std::move(answer), timeout_ms] {
                         QWidget* modal = QApplication::activeModalWidget();
                         const bool arrived = modal && modal != before.data();
                         if (!arrived && clock->elapsed() <= timeout_ms)
                             return;
                         // Stopped before answer runs, since the answer may start a loop of its
                         // own, where another tick would answer again.
                         timer->stop();
                         timer->deleteLater();
                         if (arrived)
                             answer(modal);
                     });
    timer->start();
}

} // namespace cotejo::ui
