/*
 * Builds the settings form for a profile that is not in the list yet. Three grids are laid into
 * the form's panes, all over the profile's one structure, so the profile must already have that
 * structure when the constructor runs. A click on the button goes through editAdvancedSlot, which
 * writes the state into the structure before the advanced grid hears of it by signal.
 */
#include "NewProfileEdit.h"
#include "ui_NewProfileEdit.h"

#include "AdvancedSettingsGrid.h"
#include "BasicSettingsGrid.h"
#include "NameSettingsGrid.h"
#include "PaneFit.h"
#include "ProfileSettings.h"
#include "StructSettings.h"

NewProfileEdit::NewProfileEdit(HParser::Generator *gen, ProfileSettings *profileSettings, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::NewProfileEdit)
    , generator(gen)
    , profile(profileSettings)
{
    ui->setupUi(this);
    // Return in a name line must not toggle advanced editing.
    ui->editAdvanced->setDefault(false);
    ui->editAdvanced->setAutoDefault(false);

    HParser::StructSettings *structSettings = profile->structSettings;
    ui->profileName->setLayout(new NameSettingsGrid(structSettings));
    ui->profileSettings->setLayout(new BasicSettingsGrid(structSettings, generator));
    auto *advancedGrid = new AdvancedSettingsGrid(structSettings, generator);
    ui->profileSettingsAdvanced->setLayout(advancedGrid);
    // Must follow setLayout: a pane without a layout is left at its height.
    PaneFit::growToFit(ui->profileSettingsAdvanced);

    connect(ui->editAdvanced, &QPushButton::clicked, this, &NewProfileEdit::editAdvancedSlot);
    // Both slots get the same flag, editSettings first, because Qt calls slots in the order of
    // their connection.
    connect(this, &NewProfileEdit::editAdvancedSignal, advancedGrid, &AdvancedSettingsGrid::editSettings);
    connect(this, &NewProfileEdit::editAdvancedSignal, advancedGrid, &AdvancedSettingsGrid::setAdvancedMode);
}

NewProfileEdit::~NewProfileEdit() = default;

void NewProfileEdit::editAdvancedSlot(bool checked)
{
    advancedEdit = checked;
    profile->structSettings->setAdvancedEdited(checked);
    emit editAdvancedSignal(checked);
}
