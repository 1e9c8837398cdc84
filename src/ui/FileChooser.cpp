/*
 * Starts both questions in lastFolder and passes their results through chosen(), which moves that
 * folder only if a file was picked.
 */
#include "FileChooser.h"

#include "DialogSeam.h"

#include <QFileInfo>

FileChooser::FileChooser(QWidget *parent, const QString &startFolder)
    : parent(parent)
    , lastFolder(startFolder)
{
}

QString FileChooser::openFile(const QString &caption, const QString &filter)
{
    return chosen(DialogSeam::getOpenFileName(parent, caption, lastFolder, filter));
}

QString FileChooser::saveFile(const QString &caption, const QString &filter)
{
    return chosen(DialogSeam::getSaveFileName(parent, caption, lastFolder, filter));
}

void FileChooser::remember(const QString &filePath)
{
    // A relative path is resolved against the working directory: in "/work", "saved/a.txt" gives
    // "/work/saved".
    lastFolder = QFileInfo(filePath).absolutePath();
}

QString FileChooser::chosen(const QString &path)
{
    if (!path.isEmpty())
        remember(path);
    return path;
}
