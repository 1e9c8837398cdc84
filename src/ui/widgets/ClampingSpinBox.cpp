/*
 * Loosens validation so that an out-of-range number can be typed, then pulls it to the nearest
 * limit in fixup().
 */
#include "ClampingSpinBox.h"

ClampingSpinBox::ClampingSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

bool ClampingSpinBox::typedNumber(const QString &input, double *number) const
{
    QString text = input;
    if (text.startsWith(prefix()))
        text.remove(0, prefix().size());
    if (text.endsWith(suffix()))
        text.chop(suffix().size());
    bool ok = false;
    *number = locale().toDouble(text.trimmed(), &ok);
    return ok;
}

QValidator::State ClampingSpinBox::validate(QString &input, int &position) const
{
    const QValidator::State state = QDoubleSpinBox::validate(input, position);
    double number = 0.0;
    // Only a readable number outside the range is let through; letters stay refused. Intermediate
    // also means not yet acceptable, which is what brings fixup() into play.
    if (state == QValidator::Invalid && typedNumber(input, &number) && (number < minimum() || number > maximum()))
        return QValidator::Intermediate;
    return state;
}

void ClampingSpinBox::fixup(QString &input) const
{
    double number = 0.0;
    // In a range of 10 to 100, "5" becomes 10 and "150" becomes 100.
    if (typedNumber(input, &number))
        input = textFromValue(qBound(minimum(), number, maximum()));
    else
        QDoubleSpinBox::fixup(input);
}
