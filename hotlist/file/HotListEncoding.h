// hotlist/file/HotListEncoding.h
// The character sets of the hot-list file and its payload: the locale's set through iconv, Latin-1 and UTF-16.
#pragma once

#include <QByteArray>
#include <QString>

// A file is written in the locale's character set; a text that set cannot hold is written whole
// as UTF-16 little-endian behind the mark FF FE, so no character is lost. A payload is
// ISO 8859-1, else that UTF-16. Readers honour a UTF-16 mark (either byte order); without one a
// file is read in the locale's set, and when it does not decode in it (a UTF-8 locale reading an
// old 8-bit file) as ISO 8859-1.
class HotListEncoding {
public:
    // The locale's character set as iconv names it; ISO-8859-1 when the locale names none or
    // only ASCII (the C and POSIX locales).
    static QByteArray localeCodeset();

    static QByteArray encodeFile(const QString& text, const QByteArray& codeset);
    static QByteArray encodePayload(const QString& text);
    static QString decodeFile(const QByteArray& bytes, const QByteArray& codeset);
    static QString decodePayload(const QByteArray& bytes);

    // The text in the set, or false when the set cannot hold every character (or iconv does
    // not know the set).
    static bool encodeIn(const QString& text, const QByteArray& codeset, QByteArray* bytes);
    // The bytes from the set, or false when they are not valid in it.
    static bool decodeFrom(const QByteArray& bytes, const QByteArray& codeset, QString* text);
    // FF FE and the text as UTF-16 little-endian, lone surrogates kept.
    static QByteArray utf16WithMark(const QString& text);
    // The text behind a UTF-16 mark at the start of the bytes, or false without one; a last odd
    // byte is dropped.
    static bool decodeMarked(const QByteArray& bytes, QString* text);
};
