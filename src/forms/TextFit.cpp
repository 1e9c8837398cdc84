/*
 * Measures text in a widget's own font against the room its frame, margins and indent leave. For a
 * line edit the outcome decides the tool tip, and a signal connection and an event filter repeat
 * the check. For a label it decides whether the text is returned whole or cut before its kept
 * tail.
 */
#include "TextFit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Room the label's own margin and indent take from its contents rect.
int labelTextWidth(const QLabel *label)
{
    // A negative indent, QLabel's default, counts as none: contents 100 wide with margin 2 and
    // indent -1 leave 96.
    const int indent = label->indent() > 0 ? label->indent() : 0;
    return label->contentsRect().width() - 2 * label->margin() - indent;
}

// Fits the tool tip again when the edit's width or font changes.
class ToolTipFollower : public QObject
{
public:
    explicit ToolTipFollower(QLineEdit *edit)
        : QObject(edit)
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            TextFit::toolTipWhenCut(static_cast<QLineEdit *>(watched));
        // The event is only observed; the edit still handles it.
        return false;
    }
};

} // namespace

namespace TextFit {

int lineEditWidthShowing(const QLineEdit *edit, const QString &text)
{
    // Filled by hand because QLineEdit's own initStyleOption() is protected.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    // QLineEdit keeps two pixels on either side of its text, and one for the cursor.
    const int chrome = edit->width() - contents.width() + margins.left() + margins.right() + 2 * 2 + 1;
    // At width 100 with contents 94 wide and no text margins, the surroundings take 6 + 5 = 11, so
    // an 80 pixel text needs 91.
    return edit->fontMetrics().horizontalAdvance(text) + chrome;
}

bool lineEditShowsWhole(const QLineEdit *edit, const QString &text)
{
    return lineEditWidthShowing(edit, text) <= edit->width();
}

void toolTipWhenCut(QLineEdit *edit)
{
    const QString tip = lineEditShowsWhole(edit, edit->text()) ? QString() : edit->text();
    if (edit->toolTip() != tip)
        edit->setToolTip(tip);
}

void followWithToolTip(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { toolTipWhenCut(edit); });
    new ToolTipFollower(edit);
    // Neither the signal nor the filter reports the text already there.
    toolTipWhenCut(edit);
}

bool labelShowsWhole(const QLabel *label, const QString &text)
{
    return label->fontMetrics().horizontalAdvance(text) <= labelTextWidth(label);
}

QString elided(const QLabel *label, const QString &whole, const QString &keptTail)
{
    if (labelShowsWhole(label, whole))
        return whole;
    const QFontMetrics metrics = label->fontMetrics();
    // Needs `whole` to end with `keptTail`: "Profile**" with "**" gives the head "Profile", elided
    // to the room left beside the tail.
    const QString head = whole.left(whole.size() - keptTail.size());
    return metrics.elidedText(head, Qt::ElideRight, labelTextWidth(label) - metrics.horizontalAdvance(keptTail))
           + keptTail;
}

} // namespace TextFit
