#include "EditorTestData.h"

#include "SettingsCheckBox.h"
#include "SettingsLineEdit.h"

#include <QtTest>

namespace EditorTestData {

QStringList childWidgets(const QWidget *form)
{
    QStringList children;
    for (const QObject *child : form->children()) {
        if (const auto *widget = qobject_cast<const QWidget *>(child)) {
            const QRect place = widget->geometry();
            children << QStringLiteral("%1 %2,%3 %4x%5")
                            .arg(widget->objectName())
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height());
        }
    }
    return children;
}

QList<QWidget *> settingEditors(const QWidget *form)
{
    QList<QWidget *> editors;
    for (SettingsLineEdit *edit : form->findChildren<SettingsLineEdit *>())
        editors << edit;
    for (SettingsCheckBox *box : form->findChildren<SettingsCheckBox *>())
        editors << box;
    return editors;
}

void type(SettingsLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

bool typeInto(const QWidget *form, const QString &settingName, const QString &text)
{
    SettingsLineEdit *edit = editorOf<SettingsLineEdit>(form, settingName);
    if (!edit)
        return false;
    type(edit, text);
    return true;
}

bool clickBox(const QWidget *form, const QString &settingName)
{
    SettingsCheckBox *box = editorOf<SettingsCheckBox>(form, settingName);
    if (!box)
        return false;
    // As a click does: nothing while the box is disabled.
    box->click();
    return true;
}

} // namespace EditorTestData
