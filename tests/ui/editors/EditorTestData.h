#pragma once

#include "StructSetting.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class SettingsLineEdit;
class SettingsCheckBox;

namespace HParser {
class StructSettings;
}

// Reaching and working the setting editors inside an editor form, as a user would.
namespace EditorTestData {

// The editor of that kind bound to the setting of that name, or none.
template <class Editor>
Editor *editorOf(const QWidget *form, const QString &settingName)
{
    for (Editor *editor : form->findChildren<Editor *>()) {
        if (editor->getSetting() && editor->getSetting()->name() == settingName)
            return editor;
    }
    return nullptr;
}

// The form's own child widgets in the order it created them, each as
// "name x,y widthxheight", to hold against the form's table.
QStringList childWidgets(const QWidget *form);

// A chemistry whose few settings fit the forms' panes as drawn.
std::unique_ptr<HParser::StructSettings> shortChemistry();
// Whether any two setting editors in the pane are drawn over each other.
bool editorsOverlap(QWidget *pane);

// Every line edit and check box bound to a setting, with the setting's name.
QList<QWidget *> settingEditors(const QWidget *form);

// Replaces the field's text by typing and presses Return.
void type(SettingsLineEdit *edit, const QString &text);
// Types into the field of that setting and presses Return; false without one.
bool typeInto(const QWidget *form, const QString &settingName, const QString &text);
// Clicks the check box of that setting; false without one.
bool clickBox(const QWidget *form, const QString &settingName);

} // namespace EditorTestData
