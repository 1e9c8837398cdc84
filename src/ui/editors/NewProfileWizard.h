#pragma once

#include <QDialog>

#include <memory>

class ProfileSettings;

namespace HParser {
class Generator;
}

namespace Ui {
class NewProfileWizard;
}

// Two pages: the battery chemistry, then the new profile's name lines and settings.
// Finish hands the profile to whoever listens to newProfileMade (it owns it then);
// Cancel or closing frees it, so nothing of a cancelled wizard is left anywhere.
// Application-modal, shown by the constructor, deletes itself when closed.
class NewProfileWizard : public QDialog
{
    Q_OBJECT
public:
    explicit NewProfileWizard(HParser::Generator *generator, QWidget *parent = nullptr);
    ~NewProfileWizard() override;

signals:
    void newProfileMade(ProfileSettings *profile);

public slots:
    void on_cancelButton_clicked();
    // Reached from the chemistry buttons (connected by hand: no form object bears
    // the name): the sender's text names the chemistry.
    void chemistryChosen();
    void on_finishButton_clicked();
    void on_backButton_clicked();

private:
    void buildChemistryPage();
    void showChemistryPage();
    void showEditPage(const QString &chemistry);

    std::unique_ptr<Ui::NewProfileWizard> ui;
    HParser::Generator *generator;
    std::unique_ptr<ProfileSettings> profile;
};
