/*
 * Builds the settings structures that the widget tests bind their widgets to, and turns them into
 * string lists that can be compared before and after a step. A structure comes either from a
 * template of the one parsed sample file or from field lines written in a test, and both kinds
 * pass through initialize() before the caller gets them. A file that does not load or an unknown
 * structure name ends the program through qFatal, so callers need no null check.
 */
#include "WidgetTestData.h"

#include "Formula.h"
#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"

#include <QLayout>
#include <QtTest>

#include <cstring>

using HParser::Formula;
using HParser::StructSetting;
using HParser::StructSettings;

namespace WidgetTestData {

HParser::Generator *generator()
{
    // The initializer of a static local runs at the first call only, and later calls return the
    // same pointer. The generator is not deleted, so grids may keep using it until the program
    // ends.
    static HParser::Generator *loaded = [] {
        auto *generator = new HParser::Generator;
        generator->setFileName(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq"));
        generator->setTooltipsFileName(TestSupport::sourceDataDir() + QStringLiteral("/setting_tooltips.txt"));
        if (!generator->parseVQFileAndTooltips())
            qFatal("the sample structure file does not load");
        return generator;
    }();
    return loaded;
}

std::unique_ptr<StructSettings> copyOf(const QString &descriptiveName)
{
    std::unique_ptr<StructSettings> copy(generator()->newStructSettings(descriptiveName));
    if (!copy)
        qFatal("no struct %s in the sample structure file", qPrintable(descriptiveName));
    copy->initialize();
    return copy;
}

std::unique_ptr<StructSettings> structOf(const QStringList &fieldLines)
{
    auto structSettings = std::make_unique<StructSettings>();
    structSettings->setDescriptiveName(QStringLiteral("Lithium"));
    structSettings->setStructType(QStringLiteral("chemistry"));
    QList<StructSetting *> settings;
    for (const QString &line : fieldLines)
        settings << new StructSetting(line);
    structSettings->setSettingsList(settings);
    // The sorted list is set separately from the declaration list: grids are built from the sorted
    // one, while exactValues and formulaTexts walk the declaration list.
    structSettings->setSortedSettingsList(StructSettings::sortByOrder(settings));
    structSettings->initialize();
    return structSettings;
}

std::unique_ptr<StructSettings> numberStruct(double min, double max, int decimals, double defaultValue, bool basic)
{
    // Formulas know no exponents; every digit written out.
    const auto text = [](double number) { return QString::number(number, 'f', 10); };
    // For limits 0 and 10, one decimal and default 5, the line carries 0.0000000000,
    // 10.0000000000, 1 and 5.0000000000. Each arg call fills the lowest markers still open, so the
    // calls must keep this order.
    return structOf({QStringLiteral("int level; // num, auto, %1, %2, x1, %3, \"Level\", \"V\", \"level\", %4, 0, %5")
                         .arg(text(min), text(max))
                         .arg(decimals)
                         .arg(text(defaultValue), basic ? QStringLiteral("basic") : QStringLiteral("advanced"))});
}

QStringList exactValues(const StructSettings *structSettings)
{
    QStringList values;
    for (const StructSetting *setting : structSettings->getSettingsList()) {
        QString text = setting->name() + QLatin1Char('=');
        if (setting->settingType() == StructSetting::numType) {
            const double value = setting->value();
            quint64 bits = 0;
            // Copying the 64 bits shows even a change in the last digit, which rounding to decimal
            // text could hide: 1.0 becomes 3ff0000000000000.
            std::memcpy(&bits, &value, sizeof bits);
            text += QString::number(bits, 16);
        } else {
            text += setting->valueString();
        }
        values << text;
    }
    return values;
}

QStringList formulaTexts(const StructSettings *structSettings)
{
    QStringList texts;
    for (const StructSetting *setting : structSettings->getSettingsList()) {
        if (setting->settingType() != StructSetting::numType)
            continue;
        for (const Formula *formula : {setting->minFormula(), setting->maxFormula(), setting->multiplierFormula(),
                                       setting->decimalsFormula(), setting->defaultFormula()})
            texts << setting->name() + QLatin1Char(':') + formula->getText();
    }
    return texts;
}

void storeFinerValue(StructSetting *setting, double value)
{
    Formula *decimals = setting->decimalsFormula();
    const QString text = decimals->getText();
    const bool advanced = setting->advancedView();
    // The nine decimals and the advanced flag hold only for the setValue call. Both are put back
    // afterwards, so a later formulaTexts list carries the original decimals text.
    decimals->setText(QStringLiteral("9"), {});
    setting->setAdvancedViewFlag(true);
    setting->setValue(value);
    setting->setAdvancedViewFlag(advanced);
    decimals->setText(text, {});
}

QSpacerItem *spacerAt(const QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? item->spacerItem() : nullptr;
}

Host::Host(QLayout *layout)
{
    setLayout(layout);
    show();
    activateWindow();
    // An inactive window only warns, so tests that need no focus can still go on.
    if (!QTest::qWaitForWindowActive(this))
        qWarning("the test window did not become active");
}

} // namespace WidgetTestData
