#pragma once

#include <QComboBox>

namespace HParser {
class Generator;
class StructSettings;
}

// The tool bar's choice of charger model ("24V", "48V", "72V"). While the
// master structure is loaded, the chosen model's voltage and current limits
// become the upper limits of the generator's own chemistry templates; a
// charger's own model file carries its limits, and the box then only shows
// that model, locked.
class HardwareDropdown : public QComboBox
{
    Q_OBJECT

public:
    HardwareDropdown(HParser::Generator *generator, QWidget *parent = nullptr);

    int chosenModelIndex() const { return currentModelIndex; }
    int modelIndexBefore() const { return previousModelIndex; }

signals:
    void newLimits();

public slots:
    void newItemChosen();
    void disable();
    void enable();
    void revertLimits();

private:
    struct ModelLimits
    {
        int nominalVoltage;
        int maximumVoltage;
        int maximumBulkCurrent;
    };

    void applyLimits();
    void applyNickelLimits(const ModelLimits &limits);
    void applyLeadLimits(const ModelLimits &limits);
    void applyLithiumLimits(const ModelLimits &limits);
    void setUpperLimit(const QString &chemistry, const QString &settingName, int limit);

    HParser::Generator *generator;
    int currentModelIndex = 1;
    int previousModelIndex = -1;
};
