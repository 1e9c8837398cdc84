#include <QApplication>
#include <QMainWindow>

// The floor of the start-up figures: a Qt program that shows an empty main window.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.show();
    return application.exec();
}
