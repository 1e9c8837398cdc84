#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// Asks for a file to open or to save and remembers the folder of the file
// chosen, so that the next question of either kind opens there.
class FileChooser
{
public:
    explicit FileChooser(QWidget *parent, const QString &startFolder = QStringLiteral("saved_profiles"));

    // The chosen path, or an empty text when the user cancelled.
    QString openFile(const QString &caption, const QString &filter);
    QString saveFile(const QString &caption, const QString &filter);

    // The file's absolute folder becomes the folder of the next question.
    void remember(const QString &filePath);
    QString folder() const { return lastFolder; }

private:
    QString chosen(const QString &path);

    QPointer<QWidget> parent;
    QString lastFolder;
};
