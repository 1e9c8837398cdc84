#pragma once

#include <QDialog>

#include <memory>

namespace HParser {
class Generator;
}

namespace Ui {
class DisplayUnitStats;
}

// The charger's lifetime statistics, read-only. Shown without being modal; it
// frees itself when closed, so asking for the statistics again makes no pile of
// hidden dialogs. The generator is not owned.
class DisplayUnitStats : public QDialog
{
    Q_OBJECT
public:
    explicit DisplayUnitStats(HParser::Generator *generator, QWidget *parent = nullptr);
    ~DisplayUnitStats() override;

public slots:
    void on_OKButtonClicked();

private:
    std::unique_ptr<Ui::DisplayUnitStats> ui;
    HParser::Generator *generator;
};
