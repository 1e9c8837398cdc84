#include "EmbeddedResources.h"
#include "MainWindowForm.h"
#include "MainWindowLook.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>

// The closer floor of the start-up figures: the suite's main-window form with
// its style sheets, icons and tool bar, shown as the suite shows it, but
// without any of the suite's own work (bundle, structure files, managers).
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    EmbeddedResources resources;
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    ui.openProfilesXML->setIcon(window.style()->standardIcon(QStyle::SP_DialogOpenButton));
    ui.saveProfilesXML->setIcon(window.style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui.deleteAllProfiles->setIcon(window.style()->standardIcon(QStyle::SP_DialogDiscardButton));
    ui.profileNamesList->setStyleSheet(MainWindowLook::PROFILE_LIST_STYLE_SHEET);

    QToolBar *toolBar = ui.mainToolBar;
    toolBar->setIconSize(QSize(20, 20));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setStyleSheet(MainWindowLook::TOOL_BAR_STYLE_SHEET);
    const QStringList images{"LEDoff", "redLEDon", "download", "upload"};
    const QStringList texts{"Connect", "Disconnect", "Read Data", "Save Data"};
    for (int action = 0; action < images.size(); ++action)
        toolBar->addAction(QIcon(QStringLiteral(":/new/images/%1.png").arg(images.at(action))), texts.at(action));
    auto *logo = new QLabel(toolBar);
    logo->setPixmap(QPixmap(QStringLiteral(":/new/images/tavik_logo.png")));
    toolBar->addWidget(logo);
    window.setWindowIcon(QIcon(QStringLiteral(":/new/images/upload_download.png")));

    application.setStyleSheet(MainWindowLook::APPLICATION_STYLE_SHEET);
    window.show();
    QApplication::setFont(QFont(QStringLiteral("Arial"), 9));
    return application.exec();
}
