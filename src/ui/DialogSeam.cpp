/*
 * Sends message boxes, dialogs and file questions either to Qt or to an answerer function
 * installed in its place. One static slot per kind holds the answerer, and an empty slot means
 * plain Qt behaviour. The exec() functions get the answer before they return, while open() and
 * show() display the window and leave the answer to a zero timer. ScopedAnswerer fills all three
 * slots from its queues and puts the former answerers back at its end, so nested ones must end in
 * reverse order.
 */
#include "DialogSeam.h"

#include "DeletionHold.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <vector>

namespace DialogSeam {

const QString pressEscape = QStringLiteral("<Escape>");
const QString pressEnter = QStringLiteral("<Enter>");
// Differs from QDialog::Rejected (0) and QDialog::Accepted (1); an answerer cannot finish a dialog
// with this value as its code.
const int letItRun = -0x7fff;

namespace {

// Returned by reference so that the setter can replace the content. A default-constructed function
// tests as false, which the callers read as "no answerer".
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

DialogAnswerer &dialogAnswerer()
{
    static DialogAnswerer answerer;
    return answerer;
}

// Makes "&Yes" and "Yes" the same text for records and answers. A box without a default button
// passes null here and gets an empty text.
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

// Sent, not posted, so the box has already reacted when this returns. The key goes to the widget
// with the focus, as a real one would, and to the box itself if there is none.
void pressKey(QMessageBox &box, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(box.focusWidget() ? box.focusWidget() : &box, &press);
}

// Plays one answer on the visible box and returns its result, such as QMessageBox::Yes after a
// click on "Yes". An answer that matches no button does nothing in the loop and ends as Escape
// does.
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
                // The click may have closed the box, so a second button with the same text must
                // not be clicked as well.
                break;
            }
        }
    }
    // Reached with the box still open after pressEscape, an unknown text or a key that closed
    // nothing. A box without an escape button ignores the key, so reject() follows to make sure
    // that it closes.
    if (box.isVisible())
        pressKey(box, Qt::Key_Escape);
    if (box.isVisible())
        box.reject();
    return box.result();
}

// The class name comes from the meta-object, so a class without Q_OBJECT appears under the name of
// its nearest base that has it.
DialogRecord recordOf(const QDialog &dialog, bool modal)
{
    return {QString::fromLatin1(dialog.metaObject()->className()), dialog.objectName(),
            dialog.windowTitle(), modal};
}

// Returns true when the dialog was closed by the answer.
bool answerDialog(QDialog &dialog, bool modal, const DialogAnswerer &answerer)
{
    // The answerer works on the live dialog and can bring about its destruction; the guard keeps
    // the lines below from touching it then.
    QPointer<QDialog> alive(&dialog);
    const int code = answerer(dialog, recordOf(dialog, modal));
    if (!alive)
        return true;
    // A dialog that the answerer closed itself counts as answered even with letItRun; otherwise
    // exec() would show it a second time.
    if (code == letItRun)
        return !dialog.isVisible();
    if (dialog.isVisible())
        dialog.done(code);
    return true;
}

// A modal dialog runs its own event loop, which would carry out the deferred
// deletion of a window above it (one closed that deletes itself on close), and
// with it the dialog and the code that runs it: those windows go once it returned.
std::vector<std::unique_ptr<DeletionHold>> holdWindowsAbove(const QWidget &dialog)
{
    // A DeletionHold can be neither copied nor moved, so the vector stores pointers. The walk
    // starts at the parent, which leaves the dialog itself unheld.
    std::vector<std::unique_ptr<DeletionHold>> holds;
    for (QWidget *above = dialog.parentWidget(); above; above = above->parentWidget())
        holds.push_back(std::make_unique<DeletionHold>(above));
    return holds;
}

} // namespace

int exec(QDialog &dialog)
{
    // Overloads are chosen by the declared type, so a box passed as a QDialog arrives here and is
    // recognised by its runtime type.
    if (auto *box = qobject_cast<QMessageBox *>(&dialog))
        return exec(*box);
    const auto holds = holdWindowsAbove(dialog);
    // The copy keeps the running function alive even if the answerer installs another one
    // meanwhile.
    const DialogAnswerer answerer = dialogAnswerer();
    if (!answerer)
        return dialog.exec();
    // Clears a result left from an earlier run, so a dialog that is merely hidden by the answerer
    // reads as rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    if (!answerDialog(dialog, true, answerer)) {
        // Modality only takes effect on a hidden window.
        dialog.hide();
        return dialog.exec();
    }
    return dialog.result();
}

namespace {

// Answered a turn later, by whichever answerer is installed then, so a test
// that already ended leaves the window alone.
template<typename Window, typename Answerer, typename Answer>
void answerLater(Window &window, Answerer &(*installed)(), Answer answer)
{
    // Without an answerer at this moment no timer starts, so one installed later does not reach
    // this window.
    if (!installed())
        return;
    QPointer<Window> shown(&window);
    // The window is the timer's context, so the call is dropped if the window is destroyed first.
    // A window closed in the meantime fails the visibility test and gets no answer.
    QTimer::singleShot(0, &window, [shown, installed, answer] {
        const Answerer answerer = installed();
        if (answerer && shown && shown->isVisible())
            answer(*shown, answerer);
    });
}

void answerDialogLater(QDialog &dialog)
{
    answerLater(dialog, dialogAnswerer,
                [](QDialog &shown, const DialogAnswerer &answerer) { answerDialog(shown, false, answerer); });
}

} // namespace

void open(QDialog &dialog)
{
    dialog.open();
    answerDialogLater(dialog);
}

void show(QDialog &dialog)
{
    dialog.show();
    answerDialogLater(dialog);
}

void open(QMessageBox &box)
{
    box.open();
    // answerBox() calls show() again, which changes nothing on a visible box. Its return value is
    // dropped here; the finished() signal carries the result.
    answerLater(box, boxAnswerer, answerBox);
}

int exec(QMessageBox &box)
{
    const auto holds = holdWindowsAbove(box);
    if (const MessageBoxAnswerer &answerer = boxAnswerer())
        return answerBox(box, answerer);
    return box.exec();
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter)
{
    // The leading false fills the record's save field; the values in braces must follow the order
    // of FileDialogRecord.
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

// Hands back the replaced answerer so the caller can restore it; an empty function brings the real
// boxes back.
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

DialogAnswerer setDialogAnswerer(DialogAnswerer answerer)
{
    DialogAnswerer previous = dialogAnswerer();
    dialogAnswerer() = std::move(answerer);
    return previous;
}

void ScopedAnswerer::answerDialogs(const QList<int> &codes)
{
    // Wrapping a code as an answer that ignores the dialog lets plain codes and working answers
    // share one queue in order.
    for (int code : codes)
        answerDialog([code](QDialog &) { return code; });
}

ScopedAnswerer::ScopedAnswerer()
{
    // The three functions capture this, so the object must stay where it is until its destructor
    // has uninstalled them.
    m_previousBoxAnswerer = setMessageBoxAnswerer([this](const MessageBoxRecord &record) {
        boxes << record;
        return m_boxAnswers.isEmpty() ? pressEscape : m_boxAnswers.takeFirst();
    });
    m_previousFileAnswerer = setFileDialogAnswerer([this](const FileDialogRecord &record) {
        fileDialogs << record;
        return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.takeFirst();
    });
    m_previousDialogAnswerer = setDialogAnswerer([this](QDialog &dialog, const DialogRecord &record) {
        dialogs << record;
        // The cast gives both return statements the type int, which the lambda needs to deduce its
        // return type.
        if (m_dialogAnswers.isEmpty())
            return int(QDialog::Rejected);
        // Taken from the queue before it runs, so an answer that opens another dialog finds the
        // next entry in front.
        const DialogAnswer answer = m_dialogAnswers.takeFirst();
        return answer(dialog);
    });
}

ScopedAnswerer::~ScopedAnswerer()
{
    setMessageBoxAnswerer(m_previousBoxAnswerer);
    setFileDialogAnswerer(m_previousFileAnswerer);
    setDialogAnswerer(m_previousDialogAnswerer);
}

} // namespace DialogSeam
