/*
 * Finds the setting editors inside a form and drives them with simulated keys and clicks, so a
 * test passes through the widgets' own input handling instead of storing values directly. typeInto
 * and clickBox look an editor up by its setting's name through editorOf; their true means the
 * editor was found and the input sent, not that the setting took it. childWidgets and
 * editorsOverlap read geometry for layout checks, and shortChemistry supplies a small struct for
 * them.
 */
#include "EditorTestData.h"

#include "SettingsCheckBox.h"
#include "SettingsLineEdit.h"
#include "StructSettings.h"
#include "WidgetTestData.h"

#include <QLayout>

#include <QtTest>

namespace EditorTestData {

QStringList childWidgets(const QWidget *form)
{
    // children() gives direct children, so editors nested inside a pane are not listed; layouts
    // and other non-widgets fail the cast and drop out.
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

std::unique_ptr<HParser::StructSettings> shortChemistry()
{
    return WidgetTestData::structOf(
        {QStringLiteral("unsigned char type; // num, auto, 8, 8, x1, 0, \"Type\", \"\", \"type\", 8, 99, advanced"),
         QStringLiteral("char title[16]; // string, auto, \"Title\", \"title\", \"Short\", 0, basic"),
         QStringLiteral("char description[24]; // string, auto, \"Description\", \"description\", \"Few rows\", 1, basic"),
         QStringLiteral("unsigned char bulk_I; // num, auto, 0.5, 8, x0.1, 1, \"Charge Current\", \"A\", "
                        "\"charge_current\", 5, 2, basic"),
         QStringLiteral("unsigned short full_V; // num, auto, 10, 63, x0.01, 2, \"Full Voltage\", \"V\", "
                        "\"full_voltage\", 42, 3, advanced")});
}

bool editorsOverlap(QWidget *pane)
{
    // Brings the geometries up to date first, since a pane not yet shown may not have been laid
    // out. The pane must have a layout.
    pane->layout()->activate();
    const QList<QWidget *> editors = settingEditors(pane);
    for (int first = 0; first < editors.size(); ++first) {
        for (int second = first + 1; second < editors.size(); ++second) {
            // geometry() is relative to the parent, so this comparison needs editors that share
            // one.
            if (editors.at(first)->geometry().intersects(editors.at(second)->geometry()))
                return true;
        }
    }
    return false;
}

QList<QWidget *> settingEditors(const QWidget *form)
{
    // Line edits come before check boxes, whatever their order on screen.
    QList<QWidget *> editors;
    for (SettingsLineEdit *edit : form->findChildren<SettingsLineEdit *>())
        editors << edit;
    for (SettingsCheckBox *box : form->findChildren<SettingsCheckBox *>())
        editors << box;
    return editors;
}

void type(SettingsLineEdit *edit, const QString &text)
{
    // With the old text selected, the first key replaces it. An empty text sends no key, so the
    // old text stays.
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
