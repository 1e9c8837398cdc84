#pragma once

#include <QDialog>
#include <QMetaObject>

namespace Ui {
class ConfigFile;
}

// The update-notification choice (automatic or manual checks), kept in
// "config.txt" in the data folder. The "Setup" dialog asks for it on the first
// run and whenever the user wants to change it; parsed() says it is known.
class ConfigFile : public QDialog
{
    Q_OBJECT

public:
    explicit ConfigFile(QWidget *parent = nullptr);
    ~ConfigFile() override;

    // Reads the file, or shows the first-run dialog when there is none to read
    // (or one far larger than the file it writes).
    void checkFile();
    bool isAutomatic() const { return m_automatic; }

signals:
    void parsed();

public slots:
    void writeFile();
    void editFile();
    void rewriteFile();

private:
    void onDone(void (ConfigFile::*handler)());
    void showChoice(bool automatic);
    void saveOrWarn(const QString &title, const QString &failure);
    void readFile(const QByteArray &contents);
    // Writes the dialog's choice; false when the file could not be written.
    bool saveSettings();

    Ui::ConfigFile *m_form;
    // Anything but an explicit "false" means automatic, and so does a file without the key.
    bool m_automatic = true;
    QMetaObject::Connection m_doneHandler;
};
