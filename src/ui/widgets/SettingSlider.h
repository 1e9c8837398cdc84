#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QSlider;

namespace HParser {
class StructSetting;
}

// A row of the device settings: the setting's title, a spin box, its units and a
// slider, all kept on the value the setting holds. Either control commits to the
// setting and then shows what it stored; a change of the setting from elsewhere
// moves both. The range follows the setting's limit and decimals formulas as the
// settings they name change. The setting is not owned.
class SettingSlider : public QWidget
{
    Q_OBJECT
public:
    SettingSlider(HParser::StructSetting *setting, const QString &toolTip, QWidget *parent = nullptr);

    // The title shows the brightness it names: brighter text for a higher level.
    void enableBrightnessPreview();
    // Title and units stay as they are.
    void setEditable(bool editable);

signals:
    void intValue(int position);
    void doubleValue(double value);

public slots:
    void spinBoxChanged(double value);
    void sliderChanged(int value);
    void settingChanged();
    void brightnessChanged(double level);

private:
    double storedValue() const;
    int position(double value) const;
    // Decimals, scale and both ranges anew from the formulas, without either control
    // committing the value it may have been clamped to meanwhile.
    void followLimits();

    QGridLayout *grid;
    HParser::StructSetting *setting;
    QLabel *title;
    QDoubleSpinBox *spinBox;
    QSlider *slider;
    int decimals = 0;
    double scale = 1.0;
};
