#pragma once

#include "QextPortInfo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

// Polls the present serial ports once a second and reports the ports that
// appeared and vanished since the last poll, compared by name.
class COMDeviceWatcher : public QObject
{
    Q_OBJECT

public:
    explicit COMDeviceWatcher(QObject *parent = nullptr);
    ~COMDeviceWatcher() override;

    void start();
    void stop();

signals:
    void devicesAdded(QList<QextPortInfo> added);
    void devicesRemoved(QList<QextPortInfo> removed);

public slots:
    void onTimerFired();

private:
    static QHash<QString, QextPortInfo> presentPorts();

    bool m_running = false;
    QTimer m_timer;
    QHash<QString, QextPortInfo> m_knownPorts;
};
