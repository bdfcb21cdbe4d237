/*
 * Starts the program; QApplication comes first because Qt's widgets need it, and the presenter is
 * declared before the application object so that it outlives it.
 */
#include "app/application.h"
#include "ui/framework/message_box_presenter.h"
#include "ui/procedures.h"
#include "ui/text/fonts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    cotejo::ui::install_font_substitutes();
    cotejo::ui::MessageBoxPresenter presenter;
    cotejo::Application app(presenter);
    return app.run([](cotejo::Application& a) { cotejo::ui::MAIN(a); });
}
