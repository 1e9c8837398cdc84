#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A virtual X server of our own, and what a person does on it: look for a
// window by its title, select a box's text with the mouse, press
// keys, click. Windows are looked for by polling with a generous limit.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // Empty when the server runs; else what is missing.
    QString problem() const { return m_problem; }
    QString name() const { return m_name; }
    // The environment that puts a program on this display.
    QProcessEnvironment environment() const;

    // The id of a visible window of that process whose title matches the
    // pattern, once one is there (up to 60 s); empty if none came.
    QString waitForWindow(qint64 pid, const QString &titlePattern) const;
    // Whether the window is gone (up to 60 s), as after its box was answered.
    bool waitUntilClosed(const QString &window) const;
    // The first paragraph of a box's text, selected with the mouse.
    QString selectBoxText(const QString &window) const;
    void pressKeys(const QString &window, const QStringList &keys) const;
    // Types the text into the window's focused widget, key by key.
    void typeText(const QString &window, const QString &text) const;
    // Clicks at a point of the window, in its own coordinates.
    void click(const QString &window, int x, int y) const;

    // Runs a tool against this display; its standard output, trimmed.
    QString run(const QString &program, const QStringList &arguments) const;

private:
    QProcess m_server;
    QString m_name;
    QString m_problem;
};
