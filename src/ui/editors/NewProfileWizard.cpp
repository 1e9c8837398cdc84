#include "NewProfileWizard.h"
#include "ui_NewProfileWizard.h"

#include "DialogSeam.h"
#include "Generator.h"
#include "NewProfileEdit.h"
#include "ProfileSettings.h"
#include "StructSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

NewProfileWizard::NewProfileWizard(HParser::Generator *gen, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::NewProfileWizard)
    , generator(gen)
    , profile(new ProfileSettings)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Profile Wizard"));

    // Modality only takes effect on a hidden window.
    hide();
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(size());

    ui->backButton->setEnabled(false);
    ui->finishButton->setEnabled(false);
    buildChemistryPage();
    showChemistryPage();
    DialogSeam::show(*this);
}

// A profile not handed on goes with the wizard; editors still bound to it go first.
NewProfileWizard::~NewProfileWizard()
{
    qDeleteAll(ui->editSettings->findChildren<NewProfileEdit *>());
}

void NewProfileWizard::buildChemistryPage()
{
    auto *page = new QVBoxLayout;
    page->addItem(new QSpacerItem(0, 5));
    auto *prompt = new QLabel(QStringLiteral("Please choose which type of battery chemistry this profile will be charging:"));
    // A font wider than the one the page was drawn for must not cut the question off.
    prompt->setWordWrap(true);
    page->addWidget(prompt);
    page->addItem(new QSpacerItem(0, 5));

    auto *row = new QWidget;
    auto *buttons = new QHBoxLayout(row);
    for (const HParser::StructSettings *chemistry : generator->getChemistrySettings()) {
        auto *button = new QPushButton(chemistry->getDescriptiveName());
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, &NewProfileWizard::chemistryChosen);
        buttons->insertWidget(0, button);
    }
    page->addWidget(row);
    page->addItem(new QSpacerItem(0, 0, QSizePolicy::Maximum, QSizePolicy::Expanding));
    ui->setChem->setLayout(page);
}

void NewProfileWizard::showChemistryPage()
{
    ui->subtitle->setText(QStringLiteral("------------------"));
    ui->editSettings->hide();
    ui->setChem->show();
}

void NewProfileWizard::showEditPage(const QString &chemistry)
{
    ui->subtitle->setText(chemistry);
    // A fresh copy with its defaults: nothing typed for an earlier choice remains.
    profile->createFromChemistry(chemistry, generator);
    ui->setChem->hide();
    ui->editSettings->show();
    // An editor taller than the page scrolls inside it.
    auto *editor = new NewProfileEdit(generator, profile.get());
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(editor);
    // The page's white shows through.
    scroll->viewport()->setAutoFillBackground(false);
    editor->setAutoFillBackground(false);
    auto *page = new QVBoxLayout;
    // Inside the page's 2-pixel border, so that the editor keeps its width beside the scroll bar.
    page->setContentsMargins(2, 2, 2, 2);
    page->addWidget(scroll);
    ui->editSettings->setLayout(page);
}

void NewProfileWizard::chemistryChosen()
{
    const auto *chemistryButton = qobject_cast<const QPushButton *>(sender());
    if (!chemistryButton)
        return;
    ui->backButton->setEnabled(true);
    ui->finishButton->setEnabled(true);
    showEditPage(chemistryButton->text());
}

void NewProfileWizard::on_backButton_clicked()
{
    if (QLayout *page = ui->editSettings->layout()) {
        while (QLayoutItem *item = page->takeAt(0)) {
            if (QWidget *shown = item->widget())
                shown->deleteLater();
            delete item;
        }
        delete page;
    }
    ui->backButton->setEnabled(false);
    ui->finishButton->setEnabled(false);
    showChemistryPage();
}

void NewProfileWizard::on_finishButton_clicked()
{
    profile->markAsNew();
    // Handed on only to a receiver that takes it; otherwise it goes with the wizard.
    if (isSignalConnected(QMetaMethod::fromSignal(&NewProfileWizard::newProfileMade)))
        emit newProfileMade(profile.release());
    close();
}

void NewProfileWizard::on_cancelButton_clicked()
{
    close();
}
