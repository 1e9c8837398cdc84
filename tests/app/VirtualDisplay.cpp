#include "VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr int WINDOW_WAIT_MS = 60000;
constexpr int POLL_MS = 100;

} // namespace

VirtualDisplay::VirtualDisplay()
{
    for (const QString &tool : {QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("xclip")}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            m_problem = tool + QStringLiteral(" is missing (scripts/install-deps installs it)");
            return;
        }
    }
    // The server picks a free display and writes its number to standard output:
    // two test runs at once never share one, as a number chosen here could.
    // Without -noreset it starts over each time its last client leaves, and a
    // program started in that moment cannot connect and ends at once.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (m_server.waitForStarted()) {
        const QDeadlineTimer deadline(WINDOW_WAIT_MS);
        while (m_server.state() == QProcess::Running && !m_server.canReadLine() && !deadline.hasExpired())
            m_server.waitForReadyRead(POLL_MS);
        bool isNumber = false;
        const int display = m_server.canReadLine() ? m_server.readLine().trimmed().toInt(&isNumber) : -1;
        if (isNumber && m_server.state() == QProcess::Running) {
            m_name = QStringLiteral(":%1").arg(display);
            return;
        }
        m_server.kill();
        m_server.waitForFinished();
    }
    m_problem = QStringLiteral("no virtual X server could be started");
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished();
    }
}

QProcessEnvironment VirtualDisplay::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("XAUTHORITY"));
    return environment;
}

QString VirtualDisplay::run(const QString &program, const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished();
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QString VirtualDisplay::waitForWindow(qint64 pid, const QString &titlePattern) const
{
    const QDeadlineTimer deadline(WINDOW_WAIT_MS);
    while (!deadline.hasExpired()) {
        const QString found = run(QStringLiteral("xdotool"),
                                  // All conditions: without --all any one of them picks a window.
                                  {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                   QString::number(pid), QStringLiteral("--name"), titlePattern});
        if (!found.isEmpty())
            return found.split(QLatin1Char('\n')).last();
        QThread::msleep(POLL_MS);
    }
    return QString();
}

bool VirtualDisplay::waitUntilClosed(const QString &window) const
{
    const QDeadlineTimer deadline(WINDOW_WAIT_MS);
    while (!deadline.hasExpired()) {
        const QStringList visible = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                   QStringLiteral("--name"), QStringLiteral(".*")})
                                        .split(QLatin1Char('\n'));
        if (!visible.contains(window))
            return true;
        QThread::msleep(POLL_MS);
    }
    return false;
}

QString VirtualDisplay::selectBoxText(const QString &window) const
{
    // A box just mapped may not take clicks yet, and the selection is read
    // before the program may have set it: start from an empty selection and
    // select again until the text is there.
    QProcess clear;
    clear.setProcessEnvironment(environment());
    clear.start(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("primary")});
    clear.closeWriteChannel();
    clear.waitForFinished(30000);
    const QDeadlineTimer deadline(WINDOW_WAIT_MS);
    QString selected;
    while (selected.isEmpty() && !deadline.hasExpired()) {
        // A triple click on the first line selects its paragraph, as it does for a person.
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                        QStringLiteral("80"), QStringLiteral("22"), QStringLiteral("click"),
                                        QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("--delay"),
                                        QStringLiteral("80"), QStringLiteral("1")});
        const QDeadlineTimer settle(2000);
        while (selected.isEmpty() && !settle.hasExpired()) {
            selected = run(QStringLiteral("xclip"),
                           {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("primary")});
            if (selected.isEmpty())
                QThread::msleep(POLL_MS);
        }
    }
    return selected;
}

void VirtualDisplay::pressKeys(const QString &window, const QStringList &keys) const
{
    // Without a window manager the window only gets the keyboard when given it.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys);
}

void VirtualDisplay::typeText(const QString &window, const QString &text) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

void VirtualDisplay::click(const QString &window, int x, int y) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                    QString::number(x), QStringLiteral("%1").arg(y), QStringLiteral("click"),
                                    QStringLiteral("1")});
}
