#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// A profiles file whose one Lithium profile has a title of any length, made at
// test time in pieces, so that neither the test nor the repository holds it:
// as a plain file, or streamed into a named pipe by a child process.
namespace LongTitleProfiles {

// The document before and after the title's text.
QByteArray head();
QByteArray tail();

// False when the file could not be written whole.
bool write(const QString &path, qint64 titleBytes);

// A named pipe that a child writes the document into; the child ends once the
// whole document went through, or when the reader closed the pipe early.
class Pipe
{
public:
    Pipe(const QString &path, qint64 titleBytes);
    ~Pipe();
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;

    // Empty when the pipe was made and the child started; else what went wrong.
    QString problem() const { return m_problem; }
    // True when the child ended by itself.
    bool waitForWriter();

private:
    QProcess m_writer;
    QString m_problem;
};

} // namespace LongTitleProfiles
