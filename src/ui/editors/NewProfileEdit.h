#pragma once

#include <QWidget>

#include <memory>

class ProfileSettings;

namespace HParser {
class Generator;
}

namespace Ui {
class NewProfileEdit;
}

// The new-profile wizard's editor: the two name lines, the basic settings and, under
// "Override Defaults", the advanced ones. Always editable; the advanced settings
// only while the button is checked. The generator and the profile are not owned.
class NewProfileEdit : public QWidget
{
    Q_OBJECT
public:
    NewProfileEdit(HParser::Generator *generator, ProfileSettings *profile, QWidget *parent = nullptr);
    ~NewProfileEdit() override;

signals:
    void editAdvancedSignal(bool edit);

public slots:
    void editAdvancedSlot(bool checked);

private:
    std::unique_ptr<Ui::NewProfileEdit> ui;
    HParser::Generator *generator;
    ProfileSettings *profile;
    bool advancedEdit = false;
};
