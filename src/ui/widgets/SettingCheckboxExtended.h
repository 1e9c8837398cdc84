#pragma once

#include <QPixmap>
#include <QWidget>

class QGridLayout;
class QLabel;
class SettingsCheckBox;

namespace HParser {
class StructSetting;
}

// A row of the device settings for a boolean: the question as title, a check box
// bound to the setting and, optionally, a picture that turns upside down while
// the setting is true (the display-flip setting). The setting is not owned.
class SettingCheckboxExtended : public QWidget
{
    Q_OBJECT
public:
    explicit SettingCheckboxExtended(HParser::StructSetting *setting, QWidget *parent = nullptr);

    // The picture at the resource path, 33 pixels high, beside the check box.
    void setPicture(const QString &resourcePath);
    void setRowToolTip(const QString &text);
    void setEditable(bool editable);

signals:
    void settingChanged();

public slots:
    void screenFlipped();

private:
    void showPicture(const QPixmap &picture);

    QGridLayout *grid;
    SettingsCheckBox *checkBox;
    QLabel *title;
    HParser::StructSetting *setting;
    QLabel *pictureLabel = nullptr;
    QPixmap picture;
    QPixmap flippedPicture;
};
