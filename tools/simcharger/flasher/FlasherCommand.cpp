/*
 * Matches a command line against four fixed shapes, by option and exact argument count. The kind
 * is set only after everything in a shape has matched, so a wrong count, order or number leaves it
 * Invalid, though an address may already have been stored by then.
 */
#include "FlasherCommand.h"

// The prefix alone decides the base: "0x400" gives 1024, and "010" gives 10 rather than an octal
// value. Empty text or a number too large for unsigned int returns false, with value already
// overwritten by 0.
bool FlasherCommand::parseNumber(const QString &text, unsigned int *value)
{
    bool ok = false;
    *value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                       : text.toUInt(&ok, 10);
    return ok;
}

FlasherCommand FlasherCommand::parse(const QStringList &arguments)
{
    FlasherCommand command;
    // At least five arguments means rest has an element, which first() needs.
    if (arguments.size() < 5 || arguments.at(0) != QLatin1String("-s")
        || arguments.at(2) != QLatin1String("-h") || arguments.at(3) != QLatin1String("-V"))
        return command;
    command.device = arguments.at(1);
    const QStringList rest = arguments.mid(4);
    const QString option = rest.first();
    if (option == QLatin1String("-l") && rest.size() == 4 && parseNumber(rest.at(1), &command.startWord)
        && parseNumber(rest.at(2), &command.endWord)) {
        command.kind = ReadArea;
        command.file = rest.at(3);
    } else if (option == QLatin1String("-E") && rest.size() == 3
               && parseNumber(rest.at(1), &command.startWord)
               && parseNumber(rest.at(2), &command.endWord)) {
        command.kind = EraseArea;
    } else if (option == QLatin1String("-w") && rest.size() == 2) {
        command.kind = WriteFile;
        command.file = rest.at(1);
    } else if (option == QLatin1String("-e") && rest.size() == 5 && rest.at(1) == QLatin1String("-w")
               && rest.at(3) == QLatin1String("-v")) {
        command.kind = FlashFirmware;
        command.file = rest.at(2);
        command.verifyFile = rest.at(4);
    }
    return command;
}

QByteArray FlasherCommand::usage()
{
    return "usage: vrel.exe -s <device> -h -V -l <start> <end> <file>\n"
           "       vrel.exe -s <device> -h -V -E <start> <end>\n"
           "       vrel.exe -s <device> -h -V -w <file>\n"
           "       vrel.exe -s <device> -h -V -e -w <image> -v <image>\n"
           "       vrel.exe --attach <port name>\n"
           "       vrel.exe --hold-buttons\n";
}
