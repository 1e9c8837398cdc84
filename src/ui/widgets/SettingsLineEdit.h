#pragma once

#include <QLineEdit>

namespace HParser {
class StructSetting;
}

// Editor of one number, text or list setting in the settings grids. It shows what
// the setting holds and follows it whenever it changes; what the user typed goes
// to the setting's own setter (which limits and rounds it) when Return is pressed
// or the field is left, and the field then shows what was stored; a list
// setting takes only its declared options. A field the user did not edit never
// writes anything back, so passing through it keeps the value exactly, also
// when the field shows fewer digits or a cut text. A calculated setting's field
// is read-only: it shows the value of the setting's formula.
// Numbers are read and shown with "." as the decimal point in every locale.
// The setting is not owned.
class SettingsLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit SettingsLineEdit(bool styled = true, QWidget *parent = nullptr);

    // Binds the setting once, right after construction.
    void setSetting(HParser::StructSetting *setting);
    HParser::StructSetting *getSetting() const { return setting; }

    // The grid's field: `characters` long (none for 0) and `width` pixels wide.
    // A number is fitted into it, with fewer decimals first; one whose whole
    // part alone is longer is shown whole, and the field grows for a number or
    // a text its font does not show whole in that width. Text is cut to the
    // field's length.
    // Set the font first: the width a longer number needs is measured in it.
    void setField(int characters, int width);

public slots:
    void on_editingFinished();
    void updateView();
    void on_enableView(bool enable);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showAsCalculated();
    void showNumber();
    void showText();
    // The list option the text names, in its declared case; empty when none does.
    QString listOption(const QString &text) const;

    HParser::StructSetting *setting = nullptr;
    int fieldCharacters = 0;
    int fieldWidth = 0;
};
