#pragma once

#include <QLabel>

namespace HParser {
class StructSetting;
}

// A setting's name in bold whose look follows a boolean setting: one style sheet
// while it is true, another while it is false. Neither setting is owned.
class SettingLabel : public QLabel
{
    Q_OBJECT
public:
    SettingLabel(HParser::StructSetting *named, HParser::StructSetting *bound, QWidget *parent = nullptr);

    void setStyleSheets(const QString &on, const QString &off);

public slots:
    void on_settingToggled();

private:
    HParser::StructSetting *setting;
    QString onStyleSheet;
    QString offStyleSheet;
};
