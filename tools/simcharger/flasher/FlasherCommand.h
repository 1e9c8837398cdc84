#pragma once

#include <QString>
#include <QStringList>

// One of the command lines the suite gives the flasher, all starting with
// "-s" <device> "-h" "-V":
//   "-l" <start> <end> <file>         read flash into a HEX file
//   "-E" <start> <end>                erase flash
//   "-w" <file>                       write a HEX file into flash
//   "-e" "-w" <image> "-v" <image>    the firmware run: erase, write, verify
struct FlasherCommand
{
    enum Kind { Invalid, ReadArea, EraseArea, WriteFile, FlashFirmware };

    Kind kind = Invalid;
    QString device;
    unsigned int startWord = 0;
    unsigned int endWord = 0;
    QString file;
    QString verifyFile;

    static FlasherCommand parse(const QStringList &arguments);
    // An address or size as the flasher takes them: "0x" and hexadecimal digits, or decimal.
    static bool parseNumber(const QString &text, unsigned int *value);
    static QByteArray usage();
};
