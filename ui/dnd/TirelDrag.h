// ui/dnd/TirelDrag.h
// The browser's drag payload: address lists, hot-list folders, bookmarks and rich addresses, their formats and decoders.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Offers "text/uri-list" first, then the kind's own format, the hot-list text and the path
// (see format()). The URI list holds each address percent-encoded (lower-case hex) and
// ended by CR LF; the path is encoded the same way and ends in one zero byte; the hot-list
// text is the creator's bytes unchanged. Drags start through start(), which a tool or a
// test may replace with a recorder (setStarter).
class TirelDrag : public QMimeData {
    Q_OBJECT
public:
    enum Kind : int {
        UrlListKind = 0,
        FolderKind = 1,
        NodeKind = 2,
        RichUrlKind = 3
    };

    static const char* const kUriList;
    static const char* const kFolder;
    static const char* const kNode;
    static const char* const kRichUrl;
    static const char* const kHotList;
    static const char* const kPath;
    // Dropping this many addresses or more at once asks first.
    static constexpr int kDefaultOpenLimit = 5;

    TirelDrag(QWidget* source, int kind, const char* name);
    ~TirelDrag() override;

    int kind() const { return m_kind; }
    QWidget* source() const { return m_source; }

    // The type offered at the index, or null past the last one.
    const char* format(int index) const;
    // The payload of the type (compared without regard to case); empty for other types.
    QByteArray encodedData(const char* type) const;

    void setUrls(const QStringList& urls);
    void setUriList(const QList<QByteArray>& encoded);
    void setPath(const QString& path);
    void setHotListData(const QByteArray& data);
    // The picture the pointer carries, its hot spot the centre.
    void setPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }

    // One address as it stands in a URI list (UTF-8, everything outside the unreserved
    // set escaped as %xx).
    static QByteArray encodeUri(const QString& address);

    // Tests of a drop's data.
    static bool canDecode(const QMimeData* source);
    static bool canDecodeFolder(const QMimeData* source);
    static bool canDecodeNode(const QMimeData* source);
    static bool canDecodeRichUrl(const QMimeData* source);
    static bool canDecodeHotList(const QMimeData* source);
    // Appends the entries of the URI list, each unescaped and decoded from UTF-8 and taken
    // whole; comment lines and empty lines are skipped, the list ends at a zero byte. False
    // without a URI list or without an entry.
    static bool decodeUriList(const QMimeData* source, QStringList& urls);
    static bool decodePath(const QMimeData* source, QString& path);
    static QString decodePath(const QMimeData* source);
    static bool decodeHotList(const QMimeData* source, QByteArray& data);

    // Starts the drag as a copy; Qt's drag machinery (or the installed starter) owns it then.
    void start();
    using Starter = std::function<void(TirelDrag* drag)>;
    // Takes every drag started from now on; the starter deletes the drag. None: the platform's.
    static void setStarter(Starter starter);

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override;

private:
    static QByteArray payload(const QMimeData* source, const char* type);

    QPointer<QWidget> m_source;
    int m_kind;
    QByteArray m_uriData;
    QByteArray m_pathData;
    QByteArray m_hotListData;
    QPixmap m_pixmap;
};
