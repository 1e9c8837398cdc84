#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Text files the program writes end their lines with CR LF on every platform,
// so a data folder or an export is the same on Windows and Linux. Writes go
// through a temporary file, so a failed write never leaves half a file in
// place of a good one.
namespace TextFile {

// Turns every LF (and lone CR, and CR LF) into CR LF.
QByteArray toCrLf(const QByteArray &text);

// Writes the UTF-8 bytes of `text` with CR LF line ends. Returns false and
// sets `error` (when given) if the file could not be written completely.
bool writeCrLf(const QString &path, const QString &text, QString *error = nullptr);

// Writes bytes unchanged, with the same all-or-nothing guarantee.
bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// As writeBytes, but leaves a file that already holds exactly these bytes
// untouched: no rewrite, no sync to disk, no new modification time.
bool writeBytesIfChanged(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// As writeBytesIfChanged for a set of files, each path with its bytes: every
// changed file is written beside its own first, and only when all of them
// were written do they take their places. A file that cannot be written
// changes none of them; only a place that cannot be taken, after all were
// written, leaves those before it in theirs. `error` names the file and why.
bool writeAllIfChanged(const QMap<QString, QByteArray> &files, QString *error = nullptr);

} // namespace TextFile
