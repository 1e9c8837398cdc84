#include "TextFile.h"

#include <QFile>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace TextFile {

QByteArray toCrLf(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r') {
            out.append("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            out.append("\r\n");
        } else {
            out.append(c);
        }
    }
    return out;
}

namespace {

// The bytes written beside the file, not yet in its place; null (with `error`
// set) when they could not be written.
std::unique_ptr<QSaveFile> writeBeside(const QString &path, const QByteArray &bytes, QString *error)
{
    auto file = std::make_unique<QSaveFile>(path);
    // commit() ignores a failed flush of buffered bytes (a full disk, a size limit)
    // and would put the cut file in place, so flush first and check it.
    if (file->open(QIODevice::WriteOnly) && file->write(bytes) == bytes.size() && file->flush())
        return file;
    if (error)
        *error = file->errorString();
    return nullptr;
}

bool holds(const QString &path, const QByteArray &bytes)
{
    QFile current(path);
    // The size first: a file of another size is not read at all.
    return current.size() == bytes.size() && current.open(QIODevice::ReadOnly) && current.readAll() == bytes
           && current.error() == QFileDevice::NoError;
}

bool putInPlace(QSaveFile &file, QString *error)
{
    if (file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    const std::unique_ptr<QSaveFile> file = writeBeside(path, bytes, error);
    return file && putInPlace(*file, error);
}

bool writeBytesIfChanged(const QString &path, const QByteArray &bytes, QString *error)
{
    return holds(path, bytes) || writeBytes(path, bytes, error);
}

bool writeAllIfChanged(const QMap<QString, QByteArray> &files, QString *error)
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    QString why;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (holds(file.key(), file.value()))
            continue;
        // Those written so far are dropped unused when this one fails.
        written.push_back(writeBeside(file.key(), file.value(), &why));
        if (!written.back()) {
            if (error)
                *error = QStringLiteral("\"%1\": %2").arg(file.key(), why);
            return false;
        }
    }
    for (const std::unique_ptr<QSaveFile> &file : written) {
        if (!putInPlace(*file, &why)) {
            if (error)
                *error = QStringLiteral("\"%1\": %2").arg(file->fileName(), why);
            return false;
        }
    }
    return true;
}

bool writeCrLf(const QString &path, const QString &text, QString *error)
{
    return writeBytes(path, toCrLf(text.toUtf8()), error);
}

} // namespace TextFile
