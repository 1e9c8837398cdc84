/*
 * Shrinks a line edit's font until the text fits its width and lets it grow back when there is
 * room. Each fit starts again from the size the font had when the fitter was attached.
 */
#include "FontFit.h"

#include "TextFit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>

namespace {

class FontFitter : public QObject
{
public:
    explicit FontFitter(QLineEdit *edit)
        : QObject(edit)
        , edit(edit)
        , largestPoints(edit->font().pointSize())
    {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &FontFitter::fit);
        fit();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning false below lets the edit handle the event as usual.
        if (event->type() == QEvent::Resize || event->type() == QEvent::EnabledChange)
            fit();
        return false;
    }

private:
    void fit()
    {
        // A font given in pixels has no point size to step from.
        if (largestPoints <= 0)
            return;
        const QString text = edit->text();
        // The frame, margins and cursor around the text, in whatever font.
        const int room = edit->width() - TextFit::lineEditWidthShowing(edit, QString());
        QFont font = edit->font();
        int points = largestPoints;
        // Stops at the first size that fits. The smallest size is accepted unmeasured, so the text
        // may still be cut there, which the tooltip call below covers.
        for (; points > FontFit::SMALLEST_POINTS; --points) {
            font.setPointSize(points);
            if (QFontMetrics(font, edit).horizontalAdvance(text) <= room)
                break;
        }
        if (edit->font().pointSize() != points) {
            font.setPointSize(points);
            edit->setFont(font);
        }
        TextFit::toolTipWhenCut(edit);
    }

    QLineEdit *edit;
    int largestPoints;
};

} // namespace

namespace FontFit {

void followText(QLineEdit *edit)
{
    // The edit owns the fitter as its parent. Call this once per edit: a second fitter would take
    // an already shrunken font as its largest size.
    new FontFitter(edit);
}

} // namespace FontFit
