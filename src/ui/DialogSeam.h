#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every box, file dialog and dialog of the program goes through here, so a test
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

// What a test sees of a dialog run through exec(), open() or show() below.
struct DialogRecord
{
    QString className;  // the dialog's C++ class, e.g. "ConnectDialog"
    QString objectName;
    QString title;      // windowTitle()
    bool modal = false; // run through exec(); open() and show() return at once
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

// A dialog answerer gets the live, shown dialog: it may read and fill its
// widgets or click its buttons, then returns the code to finish it with
// (QDialog::Accepted, QDialog::Rejected or any done() code). A dialog that
// already finished through its own buttons keeps its result. Returning
// `letItRun` leaves it to run as for a user: exec() enters the dialog's own
// loop, an opened dialog stays shown until the code or the test closes it.
extern const int letItRun;
using DialogAnswerer = std::function<int(QDialog &dialog, const DialogRecord &record)>;

// Shows the box modally and returns what QMessageBox::exec() returns; with an
// answerer installed the box is answered without waiting for a user.
int exec(QMessageBox &box);

// Runs any dialog modally and returns its result, as QDialog::exec() does.
// A QMessageBox passed here is answered as a box.
int exec(QDialog &dialog);
// Opens the dialog window-modal (QDialog::open()) or modeless (show()) and
// returns at once; an installed answerer answers it on the next turn of the
// event loop, so tests wait for finished() as the code does.
void open(QDialog &dialog);
void show(QDialog &dialog);
// Opens the box window-modal and returns at once; an installed answerer
// answers it on the next turn of the event loop, as a box.
void open(QMessageBox &box);

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter);
// Asks the overwrite question itself only when the name is final, so callers
// that add an extension ask for the final name (see the callers).
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter);

MessageBoxAnswerer setMessageBoxAnswerer(MessageBoxAnswerer answerer);
FileDialogAnswerer setFileDialogAnswerer(FileDialogAnswerer answerer);
DialogAnswerer setDialogAnswerer(DialogAnswerer answerer);

// For tests: records every box, file dialog and dialog and answers each from
// a queue (escape for a box, cancel for a file dialog and reject for a dialog
// when its queue is empty).
class ScopedAnswerer
{
public:
    ScopedAnswerer();
    ~ScopedAnswerer();
    ScopedAnswerer(const ScopedAnswerer &) = delete;
    ScopedAnswerer &operator=(const ScopedAnswerer &) = delete;

    void answerBoxes(const QStringList &answers) { m_boxAnswers += answers; }
    void answerFileDialogs(const QStringList &paths) { m_fileAnswers += paths; }
    // One answer per dialog, in the order the dialogs come; an answer may
    // work the dialog before returning its code. answerDialogs() queues plain codes.
    using DialogAnswer = std::function<int(QDialog &dialog)>;
    void answerDialog(DialogAnswer answer) { m_dialogAnswers << std::move(answer); }
    void answerDialogs(const QList<int> &codes);

    QList<MessageBoxRecord> boxes;
    QList<FileDialogRecord> fileDialogs;
    QList<DialogRecord> dialogs;

private:
    QStringList m_boxAnswers;
    QStringList m_fileAnswers;
    QList<DialogAnswer> m_dialogAnswers;
    MessageBoxAnswerer m_previousBoxAnswerer;
    FileDialogAnswerer m_previousFileAnswerer;
    DialogAnswerer m_previousDialogAnswerer;
};

} // namespace DialogSeam
