/*
 * Shows a boolean setting as a bold question above a check box, with an optional picture. The
 * check box reads and writes the setting itself, and its change signal is passed on as the row's
 * own. Once setPicture has run, the row also listens to the setting directly and swaps between two
 * prepared pixmaps.
 */
#include "SettingCheckboxExtended.h"

#include "LabelFont.h"
#include "SettingTooltips.h"
#include "SettingsCheckBox.h"
#include "StructSetting.h"

#include <QBitmap>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTransform>

using HParser::StructSetting;

SettingCheckboxExtended::SettingCheckboxExtended(StructSetting *bound, QWidget *parent)
    : QWidget(parent)
    , grid(new QGridLayout)
    , checkBox(new SettingsCheckBox)
    , title(new QLabel)
    , setting(bound)
{
    title->setText(QStringLiteral("<b>") + setting->displayName() + QStringLiteral("?</b>"));
    title->setFont(LabelFont::enlargedBy(2));
    grid->addWidget(title, 0, 0, 1, 4);

    checkBox->setSetting(setting);
    connect(checkBox, &SettingsCheckBox::settingChangedSig, this, &SettingCheckboxExtended::settingChanged);
    grid->addWidget(checkBox, 1, 0);

    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
    setLayout(grid);
}

// Has to run before screenFlipped or showPicture is used, since it creates the label they draw on.
void SettingCheckboxExtended::setPicture(const QString &resourcePath)
{
    picture = QPixmap(resourcePath).scaledToHeight(33, Qt::FastTransformation);
    pictureLabel = new QLabel;
    pictureLabel->setFixedHeight(33);
    pictureLabel->setScaledContents(true);
    // Both orientations are prepared once, so a later change of the setting only swaps pixmaps.
    flippedPicture = picture.transformed(QTransform().rotate(180), Qt::FastTransformation);
    showPicture(checkBox->isChecked() ? flippedPicture : picture);
    grid->addWidget(pictureLabel, 1, 2);
    grid->addItem(new QSpacerItem(15, 0), 1, 1);
    // Connected here rather than in the constructor, because pictureLabel is null until now.
    connect(setting, &StructSetting::valueChanged, this, &SettingCheckboxExtended::screenFlipped);
}

void SettingCheckboxExtended::screenFlipped()
{
    showPicture(setting->valueString() == QLatin1String("true") ? flippedPicture : picture);
}

void SettingCheckboxExtended::showPicture(const QPixmap &shown)
{
    pictureLabel->setPixmap(shown);
    // A missing picture has no mask to give.
    if (!shown.isNull())
        pictureLabel->setMask(shown.mask());
}

void SettingCheckboxExtended::setRowToolTip(const QString &text)
{
    // The tip belongs to the title alone; hovering over the check box does not show it.
    title->setToolTip(SettingTooltips::richText(text));
}

void SettingCheckboxExtended::setEditable(bool editable)
{
    checkBox->setEnabled(editable);
}
