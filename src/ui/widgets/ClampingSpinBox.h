#pragma once

#include <QDoubleSpinBox>

// A spin box that takes a typed number outside its range and, when the input is
// finished, shows the nearest end of the range instead: "150" in a box that
// runs to 100 becomes 100, not 15 with the last keystroke refused.
class ClampingSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit ClampingSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;

private:
    // The typed text without prefix and suffix, as a number; false when it is none.
    bool typedNumber(const QString &input, double *number) const;
};
