// hotlist/file/HotListWriter.cpp
// The records of the hot-list format, the description continuation lines, and the replacing file write.
#include "hotlist/file/HotListWriter.h"

#include "core/files/ReplacingFile.h"
#include "hotlist/file/HotListDates.h"
#include "hotlist/file/HotListEncoding.h"
#include "hotlist/items/HotListFolderRoles.h"
#include "hotlist/items/HotListItem.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A line break in a one-line value would end the line; it becomes a blank.
QString OneLine(QString value)
{
    // Each character is replaced on its own, so a CR LF becomes two blanks.
    for (QChar& c : value)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return value;
}

// The reader trims the tab away before it looks for the key. The value must hold no line break, so
// free texts pass through OneLine or are split by AppendDescription first. The key in front also
// keeps a value such as "-" from being read as the end of a folder.
void AppendKey(QString& text, const char* key, const QString& value)
{
    text += QLatin1Char('\t');
    text += QLatin1StringView(key);
    text += value;
    text += QLatin1Char('\n');
}

// The first line goes to DESCRIPTION=, each further one to a DESCRIPTION+= line after it. CR LF,
// CR and LF all break lines.
void AppendDescription(QString& text, const QString& description)
{
    QString lines = description;
    // The pairs must go first: replacing single CRs before them would turn each CR LF into two
    // line feeds and add an empty line.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const char* key = "DESCRIPTION=";
    qsizetype start = 0;
    // The text a LF b LF gives "DESCRIPTION=a", "DESCRIPTION+=b" and an empty "DESCRIPTION+=",
    // from which the reader joins the same text again, final line break included. The last piece
    // has no line feed after it, and the length -1 takes all that is left.
    for (;;) {
        const qsizetype end = lines.indexOf(QLatin1Char('\n'), start);
        AppendKey(text, key, lines.mid(start, end < 0 ? -1 : end - start));
        if (end < 0)
            break;
        key = "DESCRIPTION+=";
        start = end + 1;
    }
}

}  // namespace

HotListWriter::HotListWriter(const HotListFolderRoles* roles) : HotListWriter(roles, HotListEncoding::localeCodeset())
{
}

HotListWriter::HotListWriter(const HotListFolderRoles* roles, const QByteArray& codeset)
    : m_roles(roles),
      m_codeset(codeset)
{
}

const char* HotListWriter::header()
{
    // The first line must stay equal to kHeader in HotListFileReader.cpp, or the reader refuses
    // what is written here.
    return "Tirel Hotlist version 2.0\n\n";
}

void HotListWriter::writeItem(QString& text, const HotListItem* item) const
{
    if (!item)
        return;
    const bool folder = item->isFolder();
    text += folder ? QLatin1String("#FOLDER\n") : QLatin1String("#URL\n");
    AppendKey(text, "NAME=", OneLine(item->name()));
    if (!folder)
        AppendKey(text, "URL=", OneLine(item->url()));
    AppendKey(text, "CREATED=", QString::number(DateTimeToTime(item->created())));
    AppendKey(text, "VISITED=", QString::number(DateTimeToTime(item->visited())));
    // HotListFileReader does not take this key; it makes the items in the sequence of their
    // records.
    AppendKey(text, "ORDER=", QString::number(item->order()));
    // Without roles no marks are written, so a reader of the text reports no active or link bar
    // folder and passes false to setExpanded.
    if (folder && m_roles) {
        if (m_roles->isActiveFolder(item))
            text += QLatin1String("\tACTIVE FOLDER=YES\n");
        if (m_roles->isLinkBarFolder(item))
            text += QLatin1String("\tLINKBAR FOLDER=YES\n");
        if (m_roles->isFolderOpen(item))
            text += QLatin1String("\tEXPANDED=YES\n");
    }
    if (!item->description().isEmpty())
        AppendDescription(text, item->description());
    if (!item->nickname().isEmpty())
        AppendKey(text, "NICKNAME=", OneLine(item->nickname()));
    text += QLatin1Char('\n');
    // The "-" follows the last child, nested folders included, and is written for an empty folder
    // too, because the reader goes up one folder for each such line.
    if (folder) {
        for (const HotListItem* child : item->childItems())
            writeItem(text, child);
        text += QLatin1String("-\n\n");
    }
}

QString HotListWriter::hotListText(const HotListItem* mainRoot) const
{
    QString text = QLatin1String(header());
    // With no root the text is the header alone, which the reader accepts as a list without items.
    if (mainRoot)
        for (const HotListItem* child : mainRoot->childItems())
            writeItem(text, child);
    return text;
}

QString HotListWriter::selectionText(const QList<const HotListItem*>& items) const
{
    QString text = QLatin1String(header());
    for (const HotListItem* item : items)
        writeItem(text, item);
    return text;
}

QByteArray HotListWriter::fileBytes(const QString& text) const
{
    return HotListEncoding::encodeFile(text, m_codeset);
}

bool HotListWriter::writeFileBytes(const QString& fileName, const QByteArray& bytes, QString* error)
{
    ReplacingFile file(QFile::encodeName(fileName).toStdString());
    file.SetReportErrors(false);
    bool ok = file.Open("wb", true);
    int writeError = 0;
    if (ok) {
        ok = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file.Stream()) ==
            static_cast<size_t>(bytes.size());
        if (!ok) {
            // errno is saved before Abandon can change it.
            writeError = errno ? errno : EIO;
            file.Abandon();
        } else {
            // stdio may still hold the bytes in its buffer, so a full disk may show only now, and
            // the result of Commit counts as much as that of fwrite.
            ok = file.Commit();
        }
    }
    if (!ok && error) {
        // The saved write error comes before the one the file object reports, and EIO is the last
        // resort, so strerror is not asked about 0.
        const int reason = writeError ? writeError : file.GetError() ? file.GetError() : EIO;
        *error = QString::fromLocal8Bit(std::strerror(reason));
    }
    return ok;
}

bool HotListWriter::writeHotListFile(const QString& fileName, const HotListItem* mainRoot, QString* error,
                                     qint64* bytes) const
{
    const QByteArray data = fileBytes(hotListText(mainRoot));
    if (!writeFileBytes(fileName, data, error))
        return false;
    // Set only after the write succeeded; on failure the caller's value is left alone.
    if (bytes)
        *bytes = data.size();
    return true;
}

bool HotListWriter::writeSelection(const QString& fileName, const QList<const HotListItem*>& items, QString* error,
                                   qint64* bytes) const
{
    const QByteArray data = fileBytes(selectionText(items));
    if (!writeFileBytes(fileName, data, error))
        return false;
    if (bytes)
        *bytes = data.size();
    return true;
}

void HotListWriter::selectionToByteArray(QByteArray& bytes, const QList<const HotListItem*>& items) const
{
    // m_codeset plays no part here, so HotListFileReader::readBuffer can decode a payload without
    // knowing the writer's locale.
    bytes = HotListEncoding::encodePayload(selectionText(items));
}

void HotListWriter::itemToByteArray(QByteArray& bytes, const HotListItem* item) const
{
    if (!item)
        return;
    // A folder given as the single item brings its whole subtree along through writeItem.
    bytes = HotListEncoding::encodePayload(selectionText({item}));
}
