/*
 * Shows a stored profile in three grids and keeps the button, the profile's structure and the
 * advanced grid in step. A click runs editAdvancedSlot, which updates the structure and then
 * signals the grid; a change made to the structure elsewhere comes back to the button through
 * advancedEditedChanged. enableEditingSlot switches the button and passes the editing state on to
 * the basic and advanced grids, while the statistics grid is connected to neither signal.
 */
#include "ProfileEdit.h"
#include "ui_ProfileEdit.h"

#include "AdvancedSettingsGrid.h"
#include "BasicSettingsGrid.h"
#include "ChemistryRef.h"
#include "PaneFit.h"
#include "ProfileSettings.h"
#include "StatsSettingsGrid.h"
#include "StructSettings.h"

using HParser::StructSettings;

namespace {

QList<HParser::StructSetting *> statisticsOf(const ProfileSettings *profile)
{
    // A profile without statistics gives an empty list, so the grid below is still built, just
    // with no settings.
    const ChemistryRef *stats = profile->getProfileStats();
    if (!stats || !stats->structSettings)
        return {};
    return stats->structSettings->getSortedSettingsList();
}

} // namespace

ProfileEdit::ProfileEdit(HParser::Generator *gen, ProfileSettings *profileSettings, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ProfileEdit)
    , generator(gen)
    , profile(profileSettings)
{
    ui->setupUi(this);
    StructSettings *structSettings = profile->structSettings;

    basicGrid = new BasicSettingsGrid(structSettings, generator);
    ui->profileSettings->setLayout(basicGrid);
    advancedGrid = new AdvancedSettingsGrid(structSettings, generator);
    ui->profileSettingsAdvanced->setLayout(advancedGrid);
    statsGrid = new StatsSettingsGrid(statisticsOf(profile));
    ui->profileStats->setLayout(statsGrid);
    // The widgets under the advanced pane are named here so that they move down by as much as it
    // grows.
    PaneFit::growToFit(ui->profileSettingsAdvanced, {ui->hline2, ui->label, ui->profileStats});

    advancedEdit = structSettings->isAdvancedEdited();
    ui->editAdvanced->setChecked(advancedEdit);

    connect(structSettings, &StructSettings::advancedEditedChanged, ui->editAdvanced, &QPushButton::setChecked);
    // Listens to clicked, which setChecked does not emit, so a change arriving from the structure
    // does not run the slot again.
    connect(ui->editAdvanced, &QPushButton::clicked, this, &ProfileEdit::editAdvancedSlot);
    connect(this, &ProfileEdit::enableEditingSignal, advancedGrid, &AdvancedSettingsGrid::editSettings);
    connect(this, &ProfileEdit::editAdvancedSignal, advancedGrid, &AdvancedSettingsGrid::setAdvancedMode);
    connect(this, &ProfileEdit::enableEditingSignal, basicGrid, &BasicSettingsGrid::editSettings);

    // Everything disabled, and a profile outside advanced edit back at its defaults.
    emit enableEditingSignal(false);
    emit editAdvancedSignal(advancedEdit);
}

ProfileEdit::~ProfileEdit() = default;

void ProfileEdit::editAdvancedSlot()
{
    advancedEdit = ui->editAdvanced->isChecked();
    StructSettings *structSettings = profile->structSettings;
    // The structure is told only of a real change, but the grid is signalled either way, since
    // enableEditingSlot relies on this call to set its mode again.
    if (structSettings->isAdvancedEdited() != advancedEdit)
        structSettings->setAdvancedEdited(advancedEdit);
    emit editAdvancedSignal(advancedEdit);
}

void ProfileEdit::enableEditingSlot(bool editing)
{
    ui->editAdvanced->setEnabled(editing);
    // Advanced view first: the grids' editSettings then settles which editors are enabled.
    editAdvancedSlot();
    emit enableEditingSignal(editing);
}
