/*
 * Compares the profile list and the settings pane with the demo profiles and collects the
 * mismatches as sentences instead of stopping at the first. problems() empties both result lists,
 * compares the number of entries and has checkEntry() look up, click and read each expected
 * profile. shown() therefore has lines only after problems() has run, and they belong to its
 * latest run.
 */
#include "ShownProfilesCheck.h"

#include "DemoProfiles.h"
#include "MainWindow.h"
#include "ProfileName.h"
#include "ProfileNameListWidget.h"
#include "SettingsLineEdit.h"
#include "StructSetting.h"

#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScrollArea>
#include <QTest>

#include <cmath>
#include <iterator>

namespace {

// The pane shows tenths, the steps the charger stores, so the text reads back to the value.
constexpr double SAME_VALUE = 1e-6;

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

ShownProfilesCheck::ShownProfilesCheck(MainWindow *window)
    : window(window)
    , list(window->findChild<QListWidget *>(QStringLiteral("profileNamesList")))
{
}

QStringList ShownProfilesCheck::problems()
{
    found.clear();
    shownLines.clear();
    if (!list)
        return {QStringLiteral("The main window has no profile list.")};
    QStringList titles;
    for (const ProfileName *entry : ProfileNameListWidget::entriesOf(list))
        titles << entry->getTitle();
    // An extra entry in the list is noticed only by this count, because the loop below looks for
    // the expected titles alone.
    if (titles.size() != int(std::size(DemoProfiles::PROFILES)))
        found << QStringLiteral("The list shows %1 profiles (%2), the demo charger holds %3.")
                     .arg(titles.size())
                     .arg(titles.join(QStringLiteral(", ")))
                     .arg(std::size(DemoProfiles::PROFILES));
    for (const DemoProfiles::DemoProfile &expected : DemoProfiles::PROFILES)
        checkEntry(expected);
    return found;
}

bool ShownProfilesCheck::select(const QString &title)
{
    ProfileName *entry = entryTitled(title);
    if (!entry)
        return false;
    QListWidgetItem *item = entry->getListItem();
    // visualItemRect() gives viewport coordinates, so the click goes to the viewport. An entry
    // outside the visible part is scrolled in first, or its centre could not be hit.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    return true;
}

// Needs the list to exist. The first match wins, so a second entry with the same title is not
// looked at.
ProfileName *ShownProfilesCheck::entryTitled(const QString &title) const
{
    for (ProfileName *entry : ProfileNameListWidget::entriesOf(list)) {
        if (entry->getTitle() == title)
            return entry;
    }
    return nullptr;
}

// A wrong description or default mark is noted and the check goes on. A pane with another name or
// description ends it, since its values could belong to a different profile.
void ShownProfilesCheck::checkEntry(const DemoProfiles::DemoProfile &expected)
{
    const QString title = text(expected.title);
    const ProfileName *entry = entryTitled(title);
    if (!entry) {
        found << QStringLiteral("\"%1\" is not in the list.").arg(title);
        return;
    }
    if (entry->getSubtitle() != text(expected.description))
        found << QStringLiteral("\"%1\" is listed with the description \"%2\", not \"%3\".")
                     .arg(title, entry->getSubtitle(), text(expected.description));
    if (entry->isDefault() != expected.isDefault)
        found << QStringLiteral("\"%1\" is %2 the default profile in the list.")
                     .arg(title, expected.isDefault ? QStringLiteral("not") : QStringLiteral("wrongly"));

    select(title);
    const auto line = [this](const char *name) {
        auto *edit = window->findChild<QLineEdit *>(QLatin1String(name));
        return edit ? edit->text() : QString();
    };
    // The pane's fields hold fewer characters than the charger stores; the list shows them whole.
    const auto fitted = [this](const char *name, const QString &value) {
        // With a maximum length of 10, a title of 14 characters is compared by its first 10. A
        // missing field leaves the value whole, which then differs from the empty text line()
        // gives for it, unless the value is empty too.
        auto *edit = window->findChild<QLineEdit *>(QLatin1String(name));
        return edit ? value.left(edit->maxLength()) : value;
    };
    if (line("profileSettingsName") != fitted("profileSettingsName", title)
        || line("profileSettingsDescription") != fitted("profileSettingsDescription", text(expected.description))) {
        found << QStringLiteral("Clicking \"%1\" shows \"%2\" / \"%3\" in the settings pane.")
                     .arg(title, line("profileSettingsName"), line("profileSettingsDescription"));
        return;
    }
    double current = 0;
    double voltage = 0;
    if (!paneValue(DemoProfiles::CHARGE_CURRENT_SETTING, &current)
        || !paneValue(DemoProfiles::NOMINAL_VOLTAGE_SETTING, &voltage)) {
        found << QStringLiteral("The settings pane of \"%1\" shows no charge current or nominal voltage.").arg(title);
        return;
    }
    // Recorded before the values are compared, so a profile with wrong values still appears in
    // shown().
    shownLines << QStringLiteral("%1 (%2): %3 A, %4 V%5")
                      .arg(title, entry->getSubtitle())
                      .arg(current)
                      .arg(voltage)
                      .arg(entry->isDefault() ? QStringLiteral(", default") : QString());
    // Parsed decimals are not compared exactly: a wrong value is off by at least 0.1, far above
    // the tolerance, while rounding errors stay far below it.
    if (std::abs(current - expected.chargeCurrent) > SAME_VALUE || std::abs(voltage - expected.nominalVoltage) > SAME_VALUE)
        found << QStringLiteral("The settings pane of \"%1\" shows %2 A and %3 V, the charger holds %4 A and %5 V.")
                     .arg(title)
                     .arg(current)
                     .arg(voltage)
                     .arg(expected.chargeCurrent)
                     .arg(expected.nominalVoltage);
}

// The first field with the setting's name decides; if it is hidden or holds no number, no other
// field is tried.
bool ShownProfilesCheck::paneValue(const char *settingName, double *value) const
{
    auto *pane = window->findChild<QScrollArea *>(QStringLiteral("containerScroll"));
    if (!pane || !pane->widget())
        return false;
    for (const SettingsLineEdit *field : pane->widget()->findChildren<SettingsLineEdit *>()) {
        if (!field->getSetting() || field->getSetting()->name() != QLatin1String(settingName))
            continue;
        // The C locale reads "5.5" as 5.5 whatever the system's locale is. Text that is no number
        // sets the value to 0 and isNumber to false.
        bool isNumber = false;
        *value = QLocale::c().toDouble(field->text(), &isNumber);
        // Visibility is judged relative to the window, so a field in a hidden group counts as not
        // shown even if the field itself was never hidden.
        return isNumber && field->isVisibleTo(window);
    }
    return false;
}
