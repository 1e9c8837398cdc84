#pragma once

#include <QLineEdit>

namespace HParser {
class StructSetting;
}

// Editor of one number, text or list setting in the settings grids. It shows what
// the setting holds and follows it whenever it changes; what the user typed goes
// to the setting's own setter (which limits and rounds it) when Return is pressed
// or the field is left, and the field then shows what was stored. A field the
// user did not edit never writes anything back, so passing through it keeps the
// value exactly, also when the field shows fewer digits or a cut text.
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

    // Shows numbers with this many decimals instead of those of the setting's
    // decimals formula (-1: the formula again); the setting is left as it is.
    void setShownDecimals(int decimals);

public slots:
    void on_editingFinished();
    void updateView();
    void on_enableView(bool enable);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    int decimals() const;

    HParser::StructSetting *setting = nullptr;
    int shownDecimals = -1;
};
