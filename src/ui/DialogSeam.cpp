#include "DialogSeam.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace DialogSeam {

const QString pressEscape = QStringLiteral("<Escape>");
const QString pressEnter = QStringLiteral("<Enter>");

namespace {

MessageBoxAnswerer &boxAnswerer()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

FileDialogAnswerer &fileAnswerer()
{
    static FileDialogAnswerer answerer;
    return answerer;
}

QString plainButtonText(const QAbstractButton *button)
{
    return button ? QString(button->text()).remove(QLatin1Char('&')) : QString();
}

MessageBoxRecord recordOf(const QMessageBox &box)
{
    MessageBoxRecord record;
    record.title = box.windowTitle();
    record.text = box.text();
    record.icon = box.icon();
    for (const QAbstractButton *button : box.buttons())
        record.buttons << plainButtonText(button);
    record.defaultButton = plainButtonText(box.defaultButton());
    return record;
}

void pressKey(QMessageBox &box, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(box.focusWidget() ? box.focusWidget() : &box, &press);
}

int answerBox(QMessageBox &box, const MessageBoxAnswerer &answerer)
{
    // Showing lets the box pick its default and escape buttons as it would for a user.
    box.show();
    const QString answer = answerer(recordOf(box));
    if (answer == pressEnter) {
        pressKey(box, Qt::Key_Return);
    } else if (answer != pressEscape) {
        for (QAbstractButton *button : box.buttons()) {
            if (plainButtonText(button) == answer) {
                button->click();
                break;
            }
        }
    }
    if (box.isVisible())
        pressKey(box, Qt::Key_Escape);
    if (box.isVisible())
        box.reject();
    return box.result();
}

} // namespace

int exec(QMessageBox &box)
{
    if (const MessageBoxAnswerer &answerer = boxAnswerer())
        return answerBox(box, answerer);
    return box.exec();
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter)
{
    if (const FileDialogAnswerer &answerer = fileAnswerer())
        return answerer({false, caption, directory, filter});
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter)
{
    if (const FileDialogAnswerer &answerer = fileAnswerer())
        return answerer({true, caption, directory, filter});
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    MessageBoxAnswerer previous = boxAnswerer();
    boxAnswerer() = std::move(answerer);
    return previous;
}

FileDialogAnswerer setFileDialogAnswerer(FileDialogAnswerer answerer)
{
    FileDialogAnswerer previous = fileAnswerer();
    fileAnswerer() = std::move(answerer);
    return previous;
}

ScopedAnswerer::ScopedAnswerer()
{
    m_previousBoxAnswerer = setMessageBoxAnswerer([this](const MessageBoxRecord &record) {
        boxes << record;
        return m_boxAnswers.isEmpty() ? pressEscape : m_boxAnswers.takeFirst();
    });
    m_previousFileAnswerer = setFileDialogAnswerer([this](const FileDialogRecord &record) {
        fileDialogs << record;
        return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.takeFirst();
    });
}

ScopedAnswerer::~ScopedAnswerer()
{
    setMessageBoxAnswerer(m_previousBoxAnswerer);
    setFileDialogAnswerer(m_previousFileAnswerer);
}

} // namespace DialogSeam
