#pragma once

#include <QWidget>

#include <memory>

class AdvancedSettingsGrid;
class BasicSettingsGrid;
class ProfileSettings;
class StatsSettingsGrid;

namespace HParser {
class Generator;
}

namespace Ui {
class ProfileEdit;
}

// The settings pane's editor of a stored profile: its basic settings, the advanced
// ones under "Override Defaults", and its statistics. Editing stays off until the
// pane switches it on. The advanced-edited flag lives in the profile's struct, so
// it outlives the editor; while it is off every setting that is not basic is held
// at its default. The generator and the profile are not owned.
class ProfileEdit : public QWidget
{
    Q_OBJECT
public:
    ProfileEdit(HParser::Generator *generator, ProfileSettings *profile, QWidget *parent = nullptr);
    ~ProfileEdit() override;

signals:
    void editAdvancedSignal(bool edit);
    void enableEditingSignal(bool editing);

public slots:
    // Follows the "Override Defaults" button into the struct and the advanced settings.
    void editAdvancedSlot();
    void enableEditingSlot(bool editing);

private:
    std::unique_ptr<Ui::ProfileEdit> ui;
    HParser::Generator *generator;
    ProfileSettings *profile;
    BasicSettingsGrid *basicGrid;
    AdvancedSettingsGrid *advancedGrid;
    StatsSettingsGrid *statsGrid;
    bool advancedEdit;
};
