#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class SettingCheckboxExtended;
class SettingSlider;

namespace HParser {
class Generator;
class StructSettings;
}

namespace Ui {
class UnitSettingsDisplay;
}

// The charger's device settings as the settings pane shows them: a slider row per
// number and a check-box row per boolean, in display order. The rows edit the
// live struct directly; every change of one of its settings is announced with
// settingChanged(). Neither the struct nor the generator is owned.
class UnitSettingsDisplay : public QWidget
{
    Q_OBJECT
public:
    UnitSettingsDisplay(HParser::StructSettings *unitSettings, HParser::Generator *generator,
                        QWidget *parent = nullptr);
    ~UnitSettingsDisplay() override;

    void setRowsEnabled(bool enabled);

signals:
    void settingChanged();

public slots:
    // Every setting of the struct back to its default; the rows follow.
    void on_resetDefaultsClicked();
    void settingChangedSlot();

private:
    void buildRows();

    std::unique_ptr<Ui::UnitSettingsDisplay> ui;
    HParser::StructSettings *unitSettings;
    HParser::Generator *generator;
    QList<SettingSlider *> sliderRows;
    QList<SettingCheckboxExtended *> checkBoxRows;
};
