#pragma once

#include <QByteArray>
#include <QString>

// A text setting as the charger's image holds it: a field of the declared array
// size, the text's UTF-8 cut at a whole character so that one 0x00 still fits.
// The image writer stores these bytes and a setting keeps the text they read
// back as, so what the pane, the list, a file and the charger hold is the same.
namespace FieldText {

// The field's bytes: exactly `length` of them, the text and then 0x00 to the end;
// none for a length of 0 or less.
QByteArray bytes(const QString &text, int length);
// The text the field gives back; a length of 0 or less (no array) keeps it whole.
QString held(const QString &text, int length);
// The text of a field's bytes: up to the first 0x00, as UTF-8.
QString text(const char *bytes, int size);

} // namespace FieldText
