#pragma once

#include <QGridLayout>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QLayout;

namespace HParser {
class Generator;
class StructSetting;
class StructSettings;
}

// The sample structure and tooltips files, and what the widget tests share.
namespace WidgetTestData {

// The master structure with its tooltips, parsed once per test program.
HParser::Generator *generator();
// A prepared copy of the template with that descriptive name; the caller owns it.
std::unique_ptr<HParser::StructSettings> copyOf(const QString &descriptiveName);
// A prepared struct of these field lines, in this order.
std::unique_ptr<HParser::StructSettings> structOf(const QStringList &fieldLines);
// A prepared one-setting struct from a number field line (limits, decimals, default).
std::unique_ptr<HParser::StructSettings> numberStruct(double min, double max, int decimals, double defaultValue,
                                                      bool basic = true);

// Every value of the struct, numbers by their exact bits, in declaration order.
QStringList exactValues(const HParser::StructSettings *structSettings);
// Every formula text of the struct, in declaration order.
QStringList formulaTexts(const HParser::StructSettings *structSettings);

// Gives a number setting a value with more digits than its decimals show.
void storeFinerValue(HParser::StructSetting *setting, double value);

// The widget of that kind in a grid cell, or none.
template <class Widget>
Widget *cell(const QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    return item ? qobject_cast<Widget *>(item->widget()) : nullptr;
}
// The spacer in a grid cell, or none.
QSpacerItem *spacerAt(const QGridLayout *grid, int row, int column);

// A shown, active top-level window holding a layout, so that focus and Tab work.
class Host : public QWidget
{
public:
    explicit Host(QLayout *layout);
};

} // namespace WidgetTestData
