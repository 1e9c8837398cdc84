#pragma once

#include <QGridLayout>
#include <QList>
#include <QMap>

namespace HParser {
class Generator;
class StructSetting;
class StructSettings;
}

// The settings marked basic, except the title and description (the name lines),
// one row each in display order: a check box for a boolean, otherwise a value
// field with its units, then the setting's name with its tooltip.
class BasicSettingsGrid : public QGridLayout
{
    Q_OBJECT
public:
    BasicSettingsGrid(HParser::StructSettings *structSettings, HParser::Generator *generator,
                      QWidget *parent = nullptr);

public slots:
    void editSettings(bool edit);

private:
    void addRow(int row, HParser::StructSetting *setting);

    QMap<QString, QString> tooltips;
    QList<QWidget *> editors;
};
