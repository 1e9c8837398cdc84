#include "ProfileName.h"

#include "ProfileSettings.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "ui_ProfileName.h"

#include <QIcon>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOption>

namespace {

const QString defaultStyle = QStringLiteral("color: black; border:none;");
const QString notDefaultStyle = QStringLiteral("color: rgb(170,170,170); border:none;");
const QString deleteStyle = QStringLiteral("color: rgb(180,180,180); border:none;");
const QString deleteHoverStyle = QStringLiteral("color: rgb(255,0,0); border:none;");
const QString unsavedMark = QStringLiteral("**");

// Loaded once and shared: every entry shows one of the same two lights, and
// loading an icon file costs more than the rest of an entry.
const QIcon &lightIcon(bool active)
{
    static const QIcon on(QStringLiteral(":/new/images/greenlight.PNG"));
    static const QIcon off(QStringLiteral(":/new/images/nolight.PNG"));
    return active ? on : off;
}

// Setting a style sheet re-polishes the widget even when the text is the same.
void setStyleOnce(QWidget *widget, const QString &styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

// The same icon or tip set again would still update and lay out the button.
void setLightOnce(QAbstractButton *button, bool active)
{
    if (button->icon().cacheKey() != lightIcon(active).cacheKey())
        button->setIcon(lightIcon(active));
}

void setToolTipOnce(QWidget *widget, const QString &tip)
{
    if (widget->toolTip() != tip)
        widget->setToolTip(tip);
}

} // namespace

ProfileName::ProfileName(ProfileNameListWidget *item, QWidget *parent)
    : QWidget(parent)
    , listItem(item)
    , ui(new Ui::ProfileName)
{
    ui->setupUi(this);
    connect(ui->activeProfileButton, &QPushButton::clicked, this, &ProfileName::on_activeProfileButton_clicked);
    connect(ui->defaultProfileButton, &QPushButton::clicked, this, &ProfileName::on_defaultProfileButton_clicked);
    connect(ui->deleteProfileButton, &QPushButton::clicked, this, &ProfileName::on_deleteProfileButton_clicked);
    setTitle(QStringLiteral("Title"));
    setSubtitle(QStringLiteral("Subtitle"));

    ui->activeProfileButton->setStyleSheet(QStringLiteral("border:none;"));
    ui->activeProfileButton->setIcon(lightIcon(false));
    ui->activeProfileButton->setToolTip(tr("Not Active"));
    ui->activeProfileButton->setCursor(Qt::PointingHandCursor);

    ui->defaultProfileButton->setStyleSheet(notDefaultStyle);
    ui->defaultProfileButton->setToolTip(tr("Not Default"));
    ui->defaultProfileButton->setCursor(Qt::PointingHandCursor);

    ui->deleteProfileButton->setCursor(Qt::PointingHandCursor);
    ui->deleteProfileButton->setStyleSheet(deleteStyle);
    ui->deleteProfileButton->setToolTip(tr("Delete Profile"));
    // Polished once with every sheet in place, not again when shown.
    ensurePolished();
}

ProfileName::~ProfileName()
{
    delete ui;
}

void ProfileName::setProfileSettings(std::shared_ptr<ProfileSettings> settings)
{
    profileSettings = std::move(settings);
    activeSetting = profileSetting(QStringLiteral("active"));
    defaultSetting = profileSetting(QStringLiteral("defaultprofile"));
    for (HParser::StructSetting *setting : {activeSetting, defaultSetting}) {
        if (setting) {
            const QSignalBlocker quiet(setting);
            setting->setBoolValue(false);
        }
    }
}

std::shared_ptr<ProfileSettings> ProfileName::clearForReuse()
{
    disconnect(this, &ProfileName::deleteMeSignal, nullptr, nullptr);
    disconnect(this, &ProfileName::activeStatusChangeRequest, nullptr, nullptr);
    disconnect(this, &ProfileName::defaultStatusChangeRequest, nullptr, nullptr);
    // The profile may outlive the entry (the pane's editor): its changes must not reach this widget.
    for (const QMetaObject::Connection &link : qAsConst(profileLinks))
        disconnect(link);
    profileLinks.clear();
    std::shared_ptr<ProfileSettings> released = std::move(profileSettings);
    activeSetting = nullptr;
    defaultSetting = nullptr;
    listItem = nullptr;
    inEditMode = false;
    editBackup.reset();
    changeSnapshot.reset();
    backupAdvancedEdited = false;
    // The flags' looks stay until the next entry sets its own.
    setStyleOnce(this, QString());
    if (ui->profileTitle->font().italic())
        setLabelsItalic(false);
    setStyleOnce(ui->deleteProfileButton, deleteStyle);
    return released;
}

void ProfileName::followProfile(bool everySetting)
{
    HParser::StructSettings *settings = profileSettings->structSettings;
    if (everySetting) {
        for (HParser::StructSetting *setting : settings->getSettingsList())
            profileLinks << connect(setting, &HParser::StructSetting::valueChanged, this,
                                    &ProfileName::settingValueChanged);
        return;
    }
    if (HParser::StructSetting *title = settings->getSetting(QStringLiteral("title")))
        profileLinks << connect(title, &HParser::StructSetting::valueChanged, this, &ProfileName::updateTitle);
    if (HParser::StructSetting *description = settings->getSetting(QStringLiteral("description")))
        profileLinks << connect(description, &HParser::StructSetting::valueChanged, this,
                                &ProfileName::updateDescription);
}

void ProfileName::setActive(bool active)
{
    setLightOnce(ui->activeProfileButton, active);
    setToolTipOnce(ui->activeProfileButton, active ? tr("Active") : tr("Not Active"));
    if (activeSetting)
        activeSetting->setBoolValue(active);
}

void ProfileName::setDefault(bool isDefaultProfile)
{
    setStyleOnce(ui->defaultProfileButton, isDefaultProfile ? defaultStyle : notDefaultStyle);
    setToolTipOnce(ui->defaultProfileButton, isDefaultProfile ? tr("Default") : tr("Not Default"));
    if (defaultSetting)
        defaultSetting->setBoolValue(isDefaultProfile);
}

bool ProfileName::isActive() const
{
    return activeSetting && activeSetting->boolValue();
}

bool ProfileName::isDefault() const
{
    return defaultSetting && defaultSetting->boolValue();
}

// A title too long for the entry keeps its unsaved mark in view.
void ProfileName::setTitle(const QString &title)
{
    ui->profileTitle->setWholeText(title, unsavedMark);
}

void ProfileName::setSubtitle(const QString &subtitle)
{
    ui->profileSubtitle->setWholeText(subtitle);
}

QString ProfileName::getTitle() const
{
    return ui->profileTitle->wholeText();
}

QString ProfileName::getSubtitle() const
{
    return ui->profileSubtitle->wholeText();
}

void ProfileName::showAsCurrent()
{
    setStyleOnce(this, QStringLiteral("background-color:rgb(200,200,200);"));
    setLabelsItalic(true);
}

void ProfileName::showAsNotCurrent()
{
    setStyleOnce(this, QStringLiteral("background-color:rgb(255,255,255);"));
    setLabelsItalic(false);
}

void ProfileName::takeChangeSnapshot()
{
    changeSnapshot.reset(profileSettings->structSettings->cloneWithValues());
}

void ProfileName::clearChangeSnapshot()
{
    changeSnapshot.reset();
}

void ProfileName::takeEditBackup()
{
    // Exact, so that a cancelled edit gives back every digit, not what the limits let through.
    editBackup.reset(profileSettings->structSettings->cloneWithExactValues());
    backupAdvancedEdited = profileSettings->structSettings->isAdvancedEdited();
}

void ProfileName::copyUnsavedStateFrom(const ProfileName &other)
{
    inEditMode = other.inEditMode;
    backupAdvancedEdited = other.backupAdvancedEdited;
    editBackup.reset(other.editBackup ? other.editBackup->cloneWithExactValues() : nullptr);
    changeSnapshot.reset(other.changeSnapshot ? other.changeSnapshot->cloneWithExactValues() : nullptr);
}

void ProfileName::restoreEditBackup()
{
    // Without a backup there is nothing to go back to.
    if (!editBackup)
        return;
    // Active and default belong to the list, which shows them and keeps one
    // default among all profiles: Cancel leaves them as the list shows them.
    for (const HParser::StructSetting *flag : {activeSetting, defaultSetting}) {
        if (HParser::StructSetting *kept = flag ? editBackup->getSetting(flag->name()) : nullptr)
            kept->setBoolValue(flag->boolValue());
    }
    HParser::StructSettings *profileStruct = profileSettings->structSettings;
    profileStruct->setAdvancedEdited(backupAdvancedEdited);
    for (HParser::StructSetting *setting : profileStruct->getSettingsList())
        setting->setAdvancedViewFlag(backupAdvancedEdited);
    // Every value exactly as at Edit: a value held at its default then is at it again, and a
    // checksum or a calculated value that no editor shows keeps what the charger gave.
    profileStruct->takeExactValuesFrom(editBackup.get());
    // The limits may have changed since (another hardware model): what they no longer allow is not given back.
    for (HParser::StructSetting *setting : profileStruct->getSettingsInDependencyOrder()) {
        if (!setting->isChecksum() && !setting->isCalculated())
            setting->holdWithinLimits();
    }
}

void ProfileName::on_activeProfileButton_clicked()
{
    emit activeStatusChangeRequest(this, !isActive());
}

void ProfileName::on_defaultProfileButton_clicked()
{
    emit defaultStatusChangeRequest(this, !isDefault());
}

void ProfileName::on_deleteProfileButton_clicked()
{
    emit deleteMeSignal(this);
}

void ProfileName::settingValueChanged()
{
    QString title = valueText(QStringLiteral("title"));
    if (changeSnapshot && !profileSettings->structSettings->equals(changeSnapshot.get()))
        title += unsavedMark;
    setTitle(title);
    updateDescription();
}

bool ProfileName::isMarkedChanged() const
{
    return getTitle() == valueText(QStringLiteral("title")) + unsavedMark;
}

void ProfileName::updateTitle()
{
    setTitle(valueText(QStringLiteral("title")));
}

void ProfileName::updateDescription()
{
    setSubtitle(valueText(QStringLiteral("description")));
}

void ProfileName::enterEvent(QEvent *event)
{
    setStyleOnce(ui->deleteProfileButton, deleteHoverStyle);
    QWidget::enterEvent(event);
}

void ProfileName::leaveEvent(QEvent *event)
{
    setStyleOnce(ui->deleteProfileButton, deleteStyle);
    QWidget::leaveEvent(event);
}

void ProfileName::paintEvent(QPaintEvent *)
{
    // A plain QWidget subclass paints no style-sheet background unless asked.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

HParser::StructSetting *ProfileName::profileSetting(const QString &name) const
{
    return profileSettings && profileSettings->structSettings
               ? profileSettings->structSettings->getSetting(name)
               : nullptr;
}

QString ProfileName::valueText(const QString &settingName) const
{
    const HParser::StructSetting *setting = profileSetting(settingName);
    return setting ? setting->valueString() : QString();
}

void ProfileName::setLabelsItalic(bool italic)
{
    for (QLabel *label : {ui->profileTitle, ui->profileSubtitle}) {
        QFont font = label->font();
        font.setItalic(italic);
        label->setFont(font);
    }
}
