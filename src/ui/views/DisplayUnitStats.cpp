#include "DisplayUnitStats.h"
#include "ui_DisplayUnitStats.h"

#include "AdvancedSettingsGrid.h"
#include "Generator.h"

DisplayUnitStats::DisplayUnitStats(HParser::Generator *gen, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DisplayUnitStats)
    , generator(gen)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Its editors start disabled, and nothing here enables them.
    auto *grid = new AdvancedSettingsGrid(generator->getGlobalStats(), generator);
    ui->unitstats->setStyleSheet(QStringLiteral("background-color: white;"));
    ui->unitstats->setLayout(grid);
    connect(ui->ok, &QPushButton::clicked, this, &DisplayUnitStats::on_OKButtonClicked);
    // The statistics shown belong to the structure loaded now; a new one frees them.
    connect(generator, &HParser::Generator::finished, this, &QWidget::close);
}

DisplayUnitStats::~DisplayUnitStats() = default;

void DisplayUnitStats::on_OKButtonClicked()
{
    close();
}
