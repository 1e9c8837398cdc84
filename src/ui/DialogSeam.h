#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every modal box and file dialog of the program goes through here, so a test
// can answer them (and see what was asked) instead of hanging on exec().
namespace DialogSeam {

struct MessageBoxRecord
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;   // texts as shown, without the '&' shortcut marks
    QString defaultButton; // empty when the box has none
};

struct FileDialogRecord
{
    bool save = false;
    QString caption;
    QString directory;
    QString filter;
};

// The answer names the button to click (its text without '&'); `pressEscape`
// closes the box as Escape does, `pressEnter` presses its default button.
extern const QString pressEscape;
extern const QString pressEnter;

using MessageBoxAnswerer = std::function<QString(const MessageBoxRecord &)>;
// The answer is the chosen path, or an empty text for a cancelled dialog.
using FileDialogAnswerer = std::function<QString(const FileDialogRecord &)>;

// Shows the box modally and returns what QMessageBox::exec() returns; with an
// answerer installed the box is answered without waiting for a user.
int exec(QMessageBox &box);

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter);
// Asks the overwrite question itself only when the name is final, so callers
// that add an extension ask for the final name (see the callers).
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter);

MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer answerer);
FileDialogAnswerer setFileDialogAnswerer(FileDialogAnswerer answerer);

// For tests: records every box and file dialog and answers each from a queue
// (escape for a box and cancel for a file dialog when the queue is empty).
class ScopedAnswerer
{
public:
    ScopedAnswerer();
    ~ScopedAnswerer();
    ScopedAnswerer(const ScopedAnswerer &) = delete;
    ScopedAnswerer &operator=(const ScopedAnswerer &) = delete;

    void answerBoxes(const QStringList &answers) { m_boxAnswers += answers; }
    void answerFileDialogs(const QStringList &paths) { m_fileAnswers += paths; }

    QList<MessageBoxRecord> boxes;
    QList<FileDialogRecord> fileDialogs;

private:
    QStringList m_boxAnswers;
    QStringList m_fileAnswers;
    MessageBoxAnswerer m_previousBoxAnswerer;
    FileDialogAnswerer m_previousFileAnswerer;
};

} // namespace DialogSeam
