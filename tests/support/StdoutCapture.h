#pragma once

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Collects what the code under test writes to standard output during its
// lifetime (diagnostics go there, not to a stream we could hand in).
class StdoutCapture
{
public:
    StdoutCapture()
    {
        m_file.open();
        std::fflush(stdout);
        m_savedFd = dup(fileno(stdout));
        dup2(m_file.handle(), fileno(stdout));
    }

    ~StdoutCapture() { restore(); }

    // Stops capturing and returns everything written so far.
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_savedFd < 0)
            return;
        std::fflush(stdout);
        dup2(m_savedFd, fileno(stdout));
        close(m_savedFd);
        m_savedFd = -1;
    }

    QTemporaryFile m_file;
    int m_savedFd = -1;
};
