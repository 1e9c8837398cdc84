#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace HEXGeneratorParser {

// Packs data bytes and bits into the image's four-byte words: three data bytes
// and a 0x00 pad byte per word, bits least significant first, every struct
// starting at a word boundary.
class HEXBuffer : public QObject
{
    Q_OBJECT

public:
    explicit HEXBuffer(int capacity, QObject *parent = nullptr);

    // A whole byte is only allowed after a complete byte (fatal otherwise).
    void addByte(char byte);
    void addBytes(const QByteArray &bytes);
    void addBit(bool bit);
    // The count lowest bits of the array; bits beyond the array are 0.
    void addBits(const QByteArray &bytes, int count);
    // Completes the open word (0xFF up to position 2, then the pad byte).
    void endStruct();

    int sumBytesStruct() const;
    char getByte(int index) const;
    int size() const;
    QByteArray bytes() const { return imageBytes; }

    // Writes the image as an Intel HEX file at byte address 2 x startWordAddress:
    // blank words FF FF FF 00 up to the end of the last 256-byte row, bytes 0 and 2
    // of every word exchanged, CR LF lines. All or nothing: false (with `error`
    // set when given) if the file could not be written.
    bool writeHEXFile(const QString &fileName, int startWordAddress, QString *error = nullptr) const;

    // Debug dump of every byte on one line of standard output.
    void print() const;

private:
    void openDataByte();

    QByteArray imageBytes;
    int wordPosition = -1;
    int lastBitAdded = 7;
    int structStart = 0;
};

} // namespace HEXGeneratorParser
