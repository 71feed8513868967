// hotlist/file/HotListEncoding.cpp
// Encoding and decoding of hot-list text: fast paths for Latin-1 and UTF-8, iconv for other sets, UTF-16 with a mark.
#include "hotlist/file/HotListEncoding.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

namespace {

// Upper-casing first makes "latin1" match as well. A match selects Qt's direct conversion; a
// spelling not listed here goes to iconv instead.
bool IsLatin1Name(const QByteArray& codeset)
{
    const QByteArray name = codeset.toUpper();
    return name == "ISO-8859-1" || name == "ISO8859-1" || name == "ISO_8859-1" || name == "LATIN1" || name == "L1";
}

bool IsUtf8Name(const QByteArray& codeset)
{
    const QByteArray name = codeset.toUpper();
    return name == "UTF-8" || name == "UTF8";
}

// Latin-1 holds U+0000 to U+00FF, one byte each, so a single euro sign (U+20AC) makes the whole
// text unfit.
bool FitsLatin1(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Every surrogate stands in a pair.
bool SurrogatesPaired(const QString& text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= size || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            // Skips the low half just checked, which would otherwise be taken for a lone one. D83D
            // DE00 passes; DE00 alone, or D83D at the end, fails.
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Runs the converter over the whole input; false on any invalid or incomplete sequence.
bool ConvertAll(iconv_t converter, const char* input, size_t inputSize, QByteArray* output)
{
    output->clear();
    // A first guess that doubles when it proves too small: 10 input bytes start with 36. The added
    // 16 keeps the size above zero for empty input, so doubling always makes room.
    QByteArray buffer(static_cast<qsizetype>(inputSize * 2 + 16), '\0');
    char* in = const_cast<char*>(input);
    size_t inLeft = inputSize;
    qsizetype used = 0;
    for (;;) {
        // Worked out afresh on each pass because resizing can move the buffer; only the offset in
        // used stays valid.
        char* out = buffer.data() + used;
        size_t outLeft = static_cast<size_t>(buffer.size() - used);
        // iconv moves in and inLeft past what it has converted, so after a full buffer the next
        // pass resumes where this one stopped.
        const size_t result = ::iconv(converter, inLeft ? &in : nullptr, inLeft ? &inLeft : nullptr, &out, &outLeft);
        used = out - buffer.data();
        if (result != static_cast<size_t>(-1)) {
            if (inLeft == 0) {
                // Flush the converter's shift state.
                out = buffer.data() + used;
                outLeft = static_cast<size_t>(buffer.size() - used);
                // Sets with shift states, such as ISO-2022-JP, need a closing sequence to return
                // to the initial state, and this call writes it.
                if (::iconv(converter, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1))
                    return false;
                used = out - buffer.data();
                break;
            }
            continue;
        }
        // Only a full output buffer is worth another try. An invalid or cut-off sequence fails,
        // leaving the output empty.
        if (errno != E2BIG)
            return false;
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(used);
    *output = std::move(buffer);
    return true;
}

}  // namespace

// Depends on the process locale, so setlocale must have run for the user's setting to show. Plain
// ASCII is widened to Latin-1, which gives bytes above 0x7F a meaning: 0xE9 reads as é.
QByteArray HotListEncoding::localeCodeset()
{
    const char* name = ::nl_langinfo(CODESET);
    const QByteArray codeset = name ? QByteArray(name) : QByteArray();
    if (codeset.isEmpty() || codeset == "ANSI_X3.4-1968" || codeset.toUpper() == "ASCII" ||
        codeset.toUpper() == "US-ASCII")
        return "ISO-8859-1";
    return codeset;
}

// Succeeds only if the whole text can be written in the set. On false the contents of bytes must
// not be used: the direct branches leave them alone, while the iconv branch may have cleared them.
bool HotListEncoding::encodeIn(const QString& text, const QByteArray& codeset, QByteArray* bytes)
{
    if (IsLatin1Name(codeset)) {
        if (!FitsLatin1(text))
            return false;
        *bytes = text.toLatin1();
        return true;
    }
    if (IsUtf8Name(codeset)) {
        // toUtf8 would put a substitute in place of a lone surrogate instead of failing, so such
        // text is refused first.
        if (!SurrogatesPaired(text))
            return false;
        *bytes = text.toUtf8();
        return true;
    }
    iconv_t converter = ::iconv_open(codeset.constData(), "UTF-16LE");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    // The two mark bytes are cut off because "UTF-16LE" already states the byte order, and the
    // mark would be converted as a character.
    const QByteArray units = utf16WithMark(text).mid(2);
    const bool ok = ConvertAll(converter, units.constData(), static_cast<size_t>(units.size()), bytes);
    ::iconv_close(converter);
    return ok;
}

bool HotListEncoding::decodeFrom(const QByteArray& bytes, const QByteArray& codeset, QString* text)
{
    if (IsLatin1Name(codeset)) {
        *text = QString::fromLatin1(bytes);
        return true;
    }
    if (IsUtf8Name(codeset)) {
        // Stateless makes a sequence cut off at the end an error; otherwise the decoder would hold
        // it back, waiting for more input.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString decoded = decoder.decode(bytes);
        if (decoder.hasError())
            return false;
        *text = std::move(decoded);
        return true;
    }
    iconv_t converter = ::iconv_open("UTF-16LE", codeset.constData());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    QByteArray units;
    const bool ok = ConvertAll(converter, bytes.constData(), static_cast<size_t>(bytes.size()), &units);
    ::iconv_close(converter);
    if (!ok)
        return false;
    QString decoded(units.size() / 2, Qt::Uninitialized);
    // Joins the bytes low one first, whatever the machine's own order: 41 00 becomes U+0041. The
    // uchar casts stop bytes from 0x80 up being sign-extended.
    for (qsizetype i = 0; i < decoded.size(); ++i)
        decoded[i] = QChar(
            static_cast<char16_t>(static_cast<uchar>(units[2 * i]) | (static_cast<uchar>(units[2 * i + 1]) << 8)));
    *text = std::move(decoded);
    return true;
}

// Writes FF FE and then each unit low byte first, so "A" becomes FF FE 41 00. Surrogates are
// copied as they are, so no text is refused.
QByteArray HotListEncoding::utf16WithMark(const QString& text)
{
    QByteArray bytes(2 + text.size() * 2, Qt::Uninitialized);
    bytes[0] = '\xFF';
    bytes[1] = '\xFE';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        bytes[2 + 2 * i] = static_cast<char>(unit & 0xFF);
        bytes[3 + 2 * i] = static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Accepts either byte order, but only behind a mark; without one it returns false and leaves the
// text untouched. A mark alone gives empty text, and an odd last byte is dropped: 5 bytes hold one
// unit.
bool HotListEncoding::decodeMarked(const QByteArray& bytes, QString* text)
{
    if (bytes.size() < 2)
        return false;
    const uchar first = static_cast<uchar>(bytes[0]);
    const uchar second = static_cast<uchar>(bytes[1]);
    const bool little = first == 0xFF && second == 0xFE;
    if (!little && !(first == 0xFE && second == 0xFF))
        return false;
    const qsizetype units = (bytes.size() - 2) / 2;
    QString decoded(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i) {
        const uchar a = static_cast<uchar>(bytes[2 + 2 * i]);
        const uchar b = static_cast<uchar>(bytes[3 + 2 * i]);
        decoded[i] = QChar(static_cast<char16_t>(little ? (a | (b << 8)) : ((a << 8) | b)));
    }
    *text = std::move(decoded);
    return true;
}

// Text that does not fit the codeset is written as marked UTF-16 instead of losing characters;
// decodeFile recognises the mark.
QByteArray HotListEncoding::encodeFile(const QString& text, const QByteArray& codeset)
{
    QByteArray bytes;
    if (encodeIn(text, codeset, &bytes))
        return bytes;
    return utf16WithMark(text);
}

// Takes no codeset, so the bytes do not depend on the locale: Latin-1 when everything fits, marked
// UTF-16 otherwise.
QByteArray HotListEncoding::encodePayload(const QString& text)
{
    if (FitsLatin1(text))
        return text.toLatin1();
    return utf16WithMark(text);
}

// The mark has to be tried first, since Latin-1 accepts any bytes and would turn FF FE into two
// letters. Latin-1 comes last for the same reason: it cannot fail, so the caller always gets text.
QString HotListEncoding::decodeFile(const QByteArray& bytes, const QByteArray& codeset)
{
    QString text;
    if (decodeMarked(bytes, &text))
        return text;
    if (decodeFrom(bytes, codeset, &text))
        return text;
    return QString::fromLatin1(bytes);
}

// Counterpart of encodePayload: marked bytes are UTF-16 and everything else is Latin-1, so UTF-8
// bytes without a mark come out as one character per byte.
QString HotListEncoding::decodePayload(const QByteArray& bytes)
{
    QString text;
    if (decodeMarked(bytes, &text))
        return text;
    return QString::fromLatin1(bytes);
}
