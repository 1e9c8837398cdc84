#pragma once

#include <QString>

// One serial port as the enumerator reports it. Only the port name is used by
// the program; the other fields travel along for whoever wants to show them.
struct QextPortInfo
{
    QString portName;   // what the port choosers show, e.g. "COM3"
    QString friendName; // human-readable description
    QString physName;   // where the port lives on this system
    QString enumName;   // the enumerator that found it
    int vendorID = 0;
    int productID = 0;
};
