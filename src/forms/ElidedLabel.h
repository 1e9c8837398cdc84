#pragma once

#include <QLabel>

// A one-line label that shows its whole text where it fits, and otherwise the
// text elided on the right, with the whole text as its tool tip. A tail such as
// the unsaved mark "**" stays visible after the ellipsis.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setWholeText(const QString &text, const QString &keptTail = QString());
    // The text as given, whether shown whole or not.
    QString wholeText() const { return whole; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showFitted();

    QString whole;
    QString tail;
};
