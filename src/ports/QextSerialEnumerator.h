#pragma once

#include "QextPortInfo.h"

#include <QList>

// The present serial ports: those the system enumerates, then the ports that
// simulated chargers announce.
class QextSerialEnumerator
{
public:
    static QList<QextPortInfo> getPorts();
};
