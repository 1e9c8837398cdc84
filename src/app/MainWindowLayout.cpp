#include "MainWindow.h"

#include "MainWindowForm.h"

#include <QResizeEvent>

namespace {

// Changes a widget's rectangle in place.
template<typename Change>
void reshape(QWidget *widget, Change change)
{
    QRect rect = widget->geometry();
    change(rect);
    widget->setGeometry(rect);
}

} // namespace

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // A resize can arrive while start-up runs, before the form's widgets exist.
    if (!constructed)
        return;
    // The rule counts from the window's height over menu and tool bars this tall;
    // their real height depends on platform and style, so count from the area below them.
    constexpr int RULE_BARS_HEIGHT = 56;
    layOutWidgets(event->size().width(), ui->centralWidget->height() + RULE_BARS_HEIGHT);
}

// The form has no layouts: the widgets follow the window by these rules.
void MainWindow::layOutWidgets(int width, int height)
{
    reshape(ui->viewDeviceSettings, [&](QRect &r) { r.moveTop(height - 88); });
    const int viewHeight = ui->viewDeviceSettings->height();
    reshape(ui->profileNamesList, [&](QRect &r) { r.setHeight(height - viewHeight - 120); });
    for (QWidget *button : {ui->profileNameUpButton, ui->profileNameDownButton})
        reshape(button, [&](QRect &r) { r.setRect(r.left(), height - 81 - viewHeight, r.width(), 21); });

    const QRect oldPane = ui->settingsList->geometry();
    reshape(ui->settingsList, [&](QRect &r) {
        r.setWidth(width - 216);
        r.setHeight(height - 60);
        r.setTop(4);
    });
    const QRect pane = ui->settingsList->geometry();
    const int down = pane.bottom() - oldPane.bottom();
    const int right = pane.right() - oldPane.right();
    const int centre = pane.left() + (pane.right() - pane.left()) / 2;

    reshape(ui->editProfileButton, [&](QRect &r) { r.translate(right, 0); });
    for (QWidget *line : {static_cast<QWidget *>(ui->profileSettingsName), static_cast<QWidget *>(ui->profileSettingsDescription)})
        reshape(line, [&](QRect &r) { r.moveLeft(centre - r.width() / 2 - 15); });
    for (QWidget *area : {static_cast<QWidget *>(ui->containerScroll), static_cast<QWidget *>(ui->unitSettingsDisplay)})
        reshape(area, [&](QRect &r) {
            r.moveLeft(centre - r.width() / 2);
            r.setBottom(r.bottom() + down);
        });
    reshape(ui->saveChangesButton, [&](QRect &r) {
        r.moveRight(centre - 8);
        r.translate(0, down);
    });

    const QRect save = ui->saveChangesButton->geometry();
    const QRect edit = ui->editProfileButton->geometry();
    // Below the edit button beside a profile; beside Save in the device-settings view.
    if (ui->editProfileButton->isVisible() || !ui->viewDeviceSettings->isVisible())
        ui->cancelChangesButton->setGeometry(edit.left(), edit.bottom() + 4, edit.width(),
                                             ui->profileActiveButton->height());
    else
        ui->cancelChangesButton->setGeometry(centre + 7, save.top(), save.width(), save.height());

    const int cancelLeft = ui->cancelChangesButton->geometry().left();
    reshape(ui->resetDefaults, [&](QRect &r) {
        r.moveRight(cancelLeft + save.width() - 1);
        r.translate(0, down);
    });
}
