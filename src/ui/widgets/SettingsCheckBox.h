#pragma once

#include <QCheckBox>

namespace HParser {
class StructSetting;
}

// Editor of one boolean setting: a click goes straight into the setting, and the
// box follows the setting whenever it changes. The setting is not owned.
class SettingsCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit SettingsCheckBox(QWidget *parent = nullptr);

    // Binds the setting once, right after construction.
    void setSetting(HParser::StructSetting *setting);
    HParser::StructSetting *getSetting() const { return setting; }
    void setValue(bool value);

signals:
    void settingChangedSig();

public slots:
    void on_clicked();
    void on_enableView(bool enable);
    void settingChanged();

private:
    HParser::StructSetting *setting = nullptr;
};
