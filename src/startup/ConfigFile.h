#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The shared fixed-width configuration file "TORVANEX.INI". A setting line is
// the 48-character key (label filled with dots, ":" in character 48), one
// separator character that is never read, and the value in characters 50 to
// 109. Lines end with CR LF, LF or a lone CR.
namespace ConfigFile {

constexpr int KeyLength = 48;
constexpr int ValueStart = 50; // 1-based
constexpr int ValueLength = 60;
constexpr int KeyCount = 129;

// The recognised keys, in the order the reader tests them.
const QStringList& keys();
// Widest value kept for each key (the colour key holds an integer).
int valueWidth(int keyIndex);

enum Key {
    IpServidorCentral = 0,
    CorDeFundo = 5,
    ValidadeManipulado = 39,
};

constexpr qint32 ButtonFaceColour = qint32(0xFF00000F);

// The values of every key, starting empty except the colour.
struct Values {
    QStringList text = QStringList(QList<QString>(KeyCount));
    qint32 corDeFundo = ButtonFaceColour;

    QString ipServidorCentral() const { return text.at(IpServidorCentral); }
    QString validadeManipulado() const { return text.at(ValidadeManipulado); }
};

// The text without its leading and trailing blanks (code 32 only).
QString LimpaValor(const QString& text);

// A minus sign before hexadecimal digits negates the 32 bits they write,
// modulo 2^32: defined for every value, -$80000000 included.
constexpr qint32 negatedBits(quint32 bits)
{
    return qint32(0u - bits);
}

// Integer conversion of a colour value: blanks, optional sign, decimal digits
// or hexadecimal after "$", "x", "X", "0x" or "0X"; must fit 32 bits. Throws
// ConversionError "'%s' is not a valid integer value".
qint32 toInteger(const QString& text);

// Reads the file's contents into values. On a conversion error the reading
// stops there: values of later lines keep what they had. Returns the error's
// text, or an empty text when the whole file was read.
QString read(const QByteArray& contents, Values& values);

// One setting line (without end-of-line marker) as the layout requires.
QString formatLine(int keyIndex, const QString& value);

// The value field written for a text value, such that reading it back
// gives the value again: every value the reader produces survives a write
// and a read unchanged.
QString writtenValue(int keyIndex, const QString& value);

// A whole file with every key in order, CR LF line ends, Windows-1252.
QByteArray write(const Values& values);

} // namespace ConfigFile
