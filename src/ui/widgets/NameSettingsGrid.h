#pragma once

#include <QGridLayout>
#include <QList>

class SettingsLineEdit;

namespace HParser {
class StructSettings;
}

// The profile's name lines in large type: the first two settings of the struct's
// display order (its title and description), each with its display name beside it.
class NameSettingsGrid : public QGridLayout
{
    Q_OBJECT
public:
    explicit NameSettingsGrid(HParser::StructSettings *structSettings, QWidget *parent = nullptr);

public slots:
    void editSettings(bool edit);

private:
    QList<SettingsLineEdit *> lineEdits;
};
