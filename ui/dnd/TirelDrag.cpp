// ui/dnd/TirelDrag.cpp
// The browser's drag payload: address lists, hot-list folders, bookmarks and rich addresses, their formats and decoders.
#include "ui/dnd/TirelDrag.h"

#include <QDrag>
#include <QPixmap>
#include <QWidget>

#include <cstring>

// Carries dragged addresses and hot-list data as MIME data and reads them back on the receiving
// side. The setters store ready-encoded bytes, format decides by kind which types are offered, and
// Qt fetches them through formats, hasFormat and retrieveData. The static decoders work on any
// QMimeData, so drops from other programs take the same path. Data must be set before start, which
// hands the object over to a drag or to an installed starter.
const char* const TirelDrag::kUriList = "text/uri-list";
const char* const TirelDrag::kFolder = "application/tirel-folder";
const char* const TirelDrag::kNode = "application/tirel-node";
const char* const TirelDrag::kRichUrl = "application/tirel-richurl";
const char* const TirelDrag::kHotList = "application/tirel-hotlist";
const char* const TirelDrag::kPath = "application/tirel-path";

namespace {

// Allocated once and never deleted, so it stays usable while other static objects are being
// destroyed.
TirelDrag::Starter& InstalledStarter()
{
    static TirelDrag::Starter* starter = new TirelDrag::Starter;
    return *starter;
}

bool Unreserved(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // The zero test is needed because strchr also finds the terminating zero of the string. "%" is
    // not in the set, so encodeUri writes it as "%25" and Unescape restores it.
    return c != 0 && std::strchr("/-_.!~*()'#;?:&=+$,@", c) != nullptr;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes %xx escapes; a "%" without two hex digits stays as it is.
QByteArray Unescape(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The bounds test leaves a cut-off "%4" at the end untouched. "%2F" gives 2 * 16 + 15 =
        // 47, which is "/".
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // Skips the two digits, and the result is not scanned again: "%2541" becomes "%41",
            // not "A".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

TirelDrag::TirelDrag(QWidget* source, int kind, const char* name) : m_source(source), m_kind(kind)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
}

TirelDrag::~TirelDrag() = default;

// The indexes must run without a gap, because formats stops at the first null. Every kind offers
// the address list at index 0.
const char* TirelDrag::format(int index) const
{
    if (index == 0)
        return kUriList;
    switch (m_kind) {
    case FolderKind:
    case NodeKind:
        if (index == 1)
            return m_kind == FolderKind ? kFolder : kNode;
        if (index == 2)
            return kHotList;
        if (index == 3)
            return kPath;
        return nullptr;
    case RichUrlKind:
        if (index == 1)
            return kRichUrl;
        if (index == 2)
            return kHotList;
        return nullptr;
    default:
        return nullptr;
    }
}

QByteArray TirelDrag::encodedData(const char* type) const
{
    // An address list has one format: every request gets its list.
    if (m_kind == UrlListKind)
        return m_uriData;
    const QByteArray wanted = QByteArray(type ? type : "").toLower();
    const char* own = format(1);
    // A kind's own type returns the address list as well; it marks what is being dragged, while
    // the details travel under the hot-list and path types.
    if (wanted == kUriList || (own && wanted == own))
        return m_uriData;
    if (wanted == kHotList)
        return m_hotListData;
    if (wanted == kPath)
        return m_pathData;
    return QByteArray();
}

QByteArray TirelDrag::encodeUri(const QString& address)
{
    static const char kHex[] = "0123456789abcdef";
    const QByteArray utf8 = address.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (char byte : utf8) {
        // The unsigned value matters for bytes above 127, which could otherwise be negative and
        // index outside kHex. "é" is C3 A9 in UTF-8 and comes out as "%c3%a9".
        const auto c = static_cast<unsigned char>(byte);
        if (Unreserved(c)) {
            out += byte;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void TirelDrag::setUrls(const QStringList& urls)
{
    QList<QByteArray> encoded;
    encoded.reserve(urls.size());
    for (const QString& url : urls)
        encoded.append(encodeUri(url));
    setUriList(encoded);
}

// Takes addresses that are already escaped and ends every one, the last included, with CR LF.
void TirelDrag::setUriList(const QList<QByteArray>& encoded)
{
    QByteArray joined;
    for (const QByteArray& line : encoded)
        joined += line + "\r\n";
    m_uriData = joined;
}

void TirelDrag::setPath(const QString& path)
{
    m_pathData = encodeUri(path);
    // The path is sent with a closing zero byte, which decodePath cuts off again.
    m_pathData += '\0';
}

void TirelDrag::setHotListData(const QByteArray& data)
{
    m_hotListData = data;
}

QStringList TirelDrag::formats() const
{
    QStringList list;
    for (int index = 0; const char* type = format(index); ++index)
        list.append(QString::fromLatin1(type));
    return list;
}

bool TirelDrag::hasFormat(const QString& type) const
{
    return formats().contains(type, Qt::CaseInsensitive);
}

QVariant TirelDrag::retrieveData(const QString& type, QMetaType) const
{
    // This check is needed because encodedData hands an address-list drag's data out for any type
    // at all.
    if (!hasFormat(type))
        return QVariant();
    return encodedData(type.toLatin1().constData());
}

QByteArray TirelDrag::payload(const QMimeData* source, const char* type)
{
    const QString name = QString::fromLatin1(type);
    if (!source || !source->hasFormat(name))
        return QByteArray();
    return source->data(name);
}

bool TirelDrag::canDecode(const QMimeData* source)
{
    if (!source)
        return false;
    // The path type is missing here on purpose of the check: a payload offering nothing but a path
    // does not count as decodable.
    for (const char* type : {kUriList, kFolder, kNode, kRichUrl, kHotList}) {
        if (source->hasFormat(QString::fromLatin1(type)))
            return true;
    }
    return false;
}

bool TirelDrag::canDecodeFolder(const QMimeData* source)
{
    return source && source->hasFormat(QString::fromLatin1(kFolder));
}

bool TirelDrag::canDecodeNode(const QMimeData* source)
{
    return source && source->hasFormat(QString::fromLatin1(kNode));
}

bool TirelDrag::canDecodeRichUrl(const QMimeData* source)
{
    return source && source->hasFormat(QString::fromLatin1(kRichUrl));
}

bool TirelDrag::canDecodeHotList(const QMimeData* source)
{
    return source && source->hasFormat(QString::fromLatin1(kHotList));
}

// Appends to the caller's list without clearing it, and returns true only if at least one address
// was added.
bool TirelDrag::decodeUriList(const QMimeData* source, QStringList& urls)
{
    if (!source || !source->hasFormat(QString::fromLatin1(kUriList)))
        return false;
    QByteArray bytes = source->data(QString::fromLatin1(kUriList));
    // The list is text: it ends at a zero byte.
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    bool any = false;
    // Splitting at LF and then dropping a CR accepts both line endings: "a\r\n#x\r\nb" yields "a"
    // and "b".
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        urls.append(QString::fromUtf8(Unescape(line)));
        any = true;
    }
    return any;
}

// The caller's path is overwritten even on failure, with a null string; that null is what signals
// the failure.
bool TirelDrag::decodePath(const QMimeData* source, QString& path)
{
    path = decodePath(source);
    return !path.isNull();
}

QString TirelDrag::decodePath(const QMimeData* source)
{
    QByteArray bytes = payload(source, kPath);
    // Cut before unescaping, so only a raw zero byte ends the path and not an escaped "%00".
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    if (bytes.isEmpty())
        return QString();
    return QString::fromUtf8(Unescape(bytes));
}

// The output keeps its old value when the format is missing or its data is empty.
bool TirelDrag::decodeHotList(const QMimeData* source, QByteArray& data)
{
    const QByteArray bytes = payload(source, kHotList);
    if (bytes.isEmpty())
        return false;
    data = bytes;
    return true;
}

void TirelDrag::setStarter(Starter starter)
{
    InstalledStarter() = std::move(starter);
}

void TirelDrag::start()
{
    if (const Starter& starter = InstalledStarter()) {
        // An installed starter replaces the real drag entirely, and this function does nothing
        // more with the object.
        starter(this);
        return;
    }
    QWidget* widget = m_source;
    if (!widget) {
        // Without a widget no QDrag is made to take ownership, so the object arranges its own
        // deletion.
        deleteLater();
        return;
    }
    auto* drag = new QDrag(widget);
    // QDrag takes ownership of the payload here, so nobody else may delete it.
    drag->setMimeData(this);
    if (!m_pixmap.isNull()) {
        drag->setPixmap(m_pixmap);
        // Centres the picture on the pointer: a 32 by 20 pixmap gets the hot spot (16, 10).
        drag->setHotSpot(QPoint(m_pixmap.width() / 2, m_pixmap.height() / 2));
    }
    // Copy is the only action offered, so a target cannot ask for the source to be moved.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
