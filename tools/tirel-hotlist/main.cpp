// tools/tirel-hotlist/main.cpp
// Drives the hot-list items, the hot-list file and the importers from the command line, one command after another.
#include "core/prefs/Prefs.h"
#include "hotlist/file/HotListFileReader.h"
#include "hotlist/file/HotListDates.h"
#include "hotlist/file/HotListWriter.h"
#include "hotlist/import/IEFavoritesReader.h"
#include "hotlist/import/KDEBookmarkReader.h"
#include "hotlist/import/NetscapeBookmarkReader.h"
#include "hotlist/items/HotListItem.h"
#include "hotlist/items/HotListItemList.h"
#include "hotlist/items/HotListRoots.h"
#include "tools/ToolPreferences.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <map>
#include <optional>

namespace {

// How many words follow each command.
const std::map<QString, int> kCommandArguments = {
    {"read", 1}, {"load", 0}, {"paste", 3}, {"import", 3}, {"write", 1}, {"payload", 2}, {"move", 3}, {"sort", 2},
    {"urls", 1}, {"find", 1}, {"clone", 2}, {"delete", 1}, {"set", 3},   {"role", 2},    {"dump", 0},
};

void Print(const QString& line)
{
    // The length is passed explicitly, so a NUL inside a name does not cut the line short. The
    // text goes out as UTF-8 whatever the locale.
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

// Quoted for the dump: \ " LF CR tab escaped, other units outside 0x20-0x7E as \uXXXX.
QString Quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (u < 0x20 || u > 0x7E)
                out += QStringLiteral("\\u%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// The argument's escapes \n, \\ and \uXXXX; nothing when one is malformed.
std::optional<QString> Unescaped(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            out += text[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, and text[++i] would read past
        // the end.
        if (i + 1 >= text.size())
            return std::nullopt;
        const QChar next = text[++i];
        if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (next == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
        } else if (next == QLatin1Char('u') && i + 4 < text.size()) {
            bool ok = false;
            const uint unit = text.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok)
                return std::nullopt;
            out += QChar(static_cast<char16_t>(unit));
            i += 4;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

QString IdOrNone(const HotListItem* item)
{
    return item ? QString::number(item->id()) : QStringLiteral("-");
}

// Prints the item before its children, two blanks deeper per level, so the dump reads as an
// indented tree. The recursion goes as deep as the folders nest.
void Dump(const HotListRoots& roots, const HotListItem* item, int level)
{
    QString line(level * 2, QLatin1Char(' '));
    // Having no parent is what marks a root here. A root line carries just the id and name,
    // without order, times or flags.
    if (!item->parentItem()) {
        line += QStringLiteral("root %1 %2").arg(item->id()).arg(Quoted(item->name()));
    } else {
        // Name and url go into one arg call, which fills both places in a single pass. With
        // separate calls a name holding %3 would itself be taken for the place of the url.
        line += item->isFolder()
            ? QStringLiteral("folder %1 %2").arg(item->id()).arg(Quoted(item->name()))
            : QStringLiteral("bookmark %1 %2 url=%3").arg(item->id()).arg(Quoted(item->name()), Quoted(item->url()));
        // The numbers are formatted in a string of their own and then appended, so percent signs
        // in the name already on the line are not looked at again.
        line += QStringLiteral(" order=%1 created=%2 visited=%3")
                    .arg(item->order())
                    .arg(DateTimeToTime(item->created()))
                    .arg(DateTimeToTime(item->visited()));
        // The remaining fields appear just when they are set, so a missing active=1 or desc= means
        // not active or an empty description.
        if (roots.isActiveFolder(item))
            line += QLatin1String(" active=1");
        if (roots.isLinkBarFolder(item))
            line += QLatin1String(" linkbar=1");
        if (roots.isFolderOpen(item))
            line += QLatin1String(" open=1");
        if (!item->description().isEmpty())
            line += QLatin1String(" desc=") + Quoted(item->description());
        if (!item->nickname().isEmpty())
            line += QLatin1String(" nick=") + Quoted(item->nickname());
    }
    Print(line);
    for (const HotListItem* child : item->childItems())
        Dump(roots, child, level + 1);
}

QString ReadOutcome(const char* command, bool ok, const HotListReader& reader)
{
    if (!ok)
        return QStringLiteral("%1 refused").arg(QLatin1String(command));
    if (reader.stoppedAtLine())
        return QStringLiteral("%1 stopped at line %2").arg(QLatin1String(command)).arg(reader.stoppedAtLine());
    return QStringLiteral("%1 ok").arg(QLatin1String(command));
}

// Holds one tree for the whole run, so each command works on what the earlier ones left. Failures
// to find, open or write something are printed and remembered in the status, and the next command
// still runs.
class HotListTool {
public:
    // Only a reference is kept, so the preferences must outlive the tool.
    explicit HotListTool(const Prefs& prefs) : m_prefs(prefs) {}

    int status() const { return m_status; }

    // Indexes words without checking: the caller must have matched their number to
    // kCommandArguments and passed them through WordsValid. Names not handled here go on to
    // runOnItem, which ignores one it does not know.
    void run(const QString& command, const QStringList& words)
    {
        if (command == "read")
            readFile(words[0]);
        else if (command == "load")
            load();
        else if (command == "paste")
            paste(words[0], words[1], words[2].toInt());
        else if (command == "import")
            import(words[0], words[1], words[2]);
        else if (command == "write")
            write(words[0]);
        else if (command == "payload")
            payload(words[0], words[1]);
        else if (command == "dump")
            for (const HotListItem* root : m_roots.roots())
                Dump(m_roots, root, 0);
        else
            runOnItem(command, words);
    }

private:
    // Looks an item up for commands that cannot go on without it. On null the message is already
    // printed and the status set, so callers just return.
    HotListItem* item(const QString& path)
    {
        HotListItem* found = m_roots.findByIdPath(path);
        if (!found) {
            Print(QStringLiteral("no item %1").arg(path));
            m_status = 1;
        }
        return found;
    }

    // On success the file is left open for reading and closes when the caller's QFile goes out of
    // scope. On failure the reason is printed and the status set.
    bool open(QFile& file, const QString& name)
    {
        file.setFileName(name);
        if (file.open(QIODevice::ReadOnly))
            return true;
        Print(QStringLiteral("cannot open %1: %2").arg(name, file.errorString()));
        m_status = 1;
        return false;
    }

    void readFile(const QString& name)
    {
        QFile file;
        if (!open(file, name))
            return;
        HotListFileReader reader;
        const bool ok = reader.read(&file, &m_roots, nullptr);
        // A read that stopped at some line still counts as ok, so its folders and expanded flags
        // are taken over as well. Each role is set only when the reader found a folder for it.
        if (ok) {
            if (reader.activeFolder())
                m_roots.setActiveFolder(reader.activeFolder());
            if (reader.linkBarFolder())
                m_roots.setLinkBarFolder(reader.linkBarFolder());
            m_roots.takeExpandedFlags();
        }
        // Only a read that ran to the end names the two folders, with "-" for one the file did not
        // give. A refused or stopped read gets the common wording.
        if (ok && !reader.stoppedAtLine())
            Print(QStringLiteral("read ok active=%1 linkbar=%2")
                      .arg(IdOrNone(reader.activeFolder()), IdOrNone(reader.linkBarFolder())));
        else
            Print(ReadOutcome("read", ok, reader));
    }

    void load()
    {
        // The preference holds the name in the file system's encoding, which decodeName turns into
        // text. The name is printed before reading, so it shows even when the file cannot be
        // opened.
        const QString name = QFile::decodeName(m_prefs.GetHotListFile());
        Print(QStringLiteral("file %1").arg(name));
        readFile(name);
    }

    void paste(const QString& name, const QString& path, int referenceId)
    {
        HotListItem* target = item(path);
        QFile file;
        // The target is tested first, so with a missing item the file is not opened and just one
        // message appears.
        if (!target || !open(file, name))
            return;
        HotListFileReader reader;
        const bool ok = reader.readBuffer(file.readAll(), &m_roots, target, referenceId);
        m_roots.takeExpandedFlags();
        Print(ReadOutcome("paste", ok, reader));
    }

    void import(const QString& kind, const QString& source, const QString& path)
    {
        HotListItem* target = item(path);
        if (!target)
            return;
        bool ok = false;
        // The outcome is worded while its reader still exists, but printed after the expanded
        // flags are taken over, for both kinds of import.
        std::optional<QString> outcome;
        if (kind == "netscape") {
            QFile file;
            if (!open(file, source))
                return;
            NetscapeBookmarkReader reader;
            ok = reader.read(&file, &m_roots, target);
            outcome = ReadOutcome("import", ok, reader);
        } else {
            // The directory is opened and closed again just to learn whether it can be read, since
            // errno gives a reason to print. The reader itself gets the path anew.
            DIR* handle = ::opendir(QFile::encodeName(source).constData());
            if (!handle) {
                Print(QStringLiteral("cannot open %1: %2").arg(source, QString::fromLocal8Bit(std::strerror(errno))));
                m_status = 1;
                return;
            }
            ::closedir(handle);
            IEFavoritesReader favorites;
            KDEBookmarkReader kde;
            // The cast gives both branches the common base type, so the reference binds to one of
            // the two readers without a copy. Anything but "ie" means kde here, as WordsValid lets
            // no other kind through.
            HotListDirectoryReader& reader = kind == "ie" ? static_cast<HotListDirectoryReader&>(favorites) : kde;
            ok = reader.readDirectory(QDir(source), &m_roots, target);
            outcome = ReadOutcome("import", ok, reader);
        }
        m_roots.takeExpandedFlags();
        Print(*outcome);
    }

    void write(const QString& name)
    {
        // Writing starts from the main root, whatever other roots the tree has. The byte count
        // printed is the one the writer hands back.
        HotListWriter writer(&m_roots);
        QString error;
        qint64 bytes = 0;
        if (writer.writeHotListFile(name, m_roots.mainRoot(), &error, &bytes)) {
            Print(QStringLiteral("written %1 %2").arg(name).arg(bytes));
        } else {
            Print(QStringLiteral("cannot write %1: %2").arg(name, error));
            m_status = 1;
        }
    }

    void payload(const QString& path, const QString& name)
    {
        const HotListItem* found = item(path);
        if (!found)
            return;
        // The item is turned into bytes in memory first, so the count printed is the size of the
        // array handed to the file.
        QByteArray bytes;
        HotListWriter(&m_roots).itemToByteArray(bytes, found);
        QString error;
        if (HotListWriter::writeFileBytes(name, bytes, &error)) {
            Print(QStringLiteral("payload %1").arg(bytes.size()));
        } else {
            Print(QStringLiteral("cannot write %1: %2").arg(name, error));
            m_status = 1;
        }
    }

    void runOnItem(const QString& command, const QStringList& words)
    {
        // Handled before the common lookup because a missing item is an answer here: it prints
        // "none" and leaves the status alone.
        if (command == "find") {
            const HotListItem* found = m_roots.findByIdPath(words[0]);
            Print(found ? QStringLiteral("found %1").arg(found->id()) : QStringLiteral("none"));
            return;
        }
        HotListItem* found = item(words[0]);
        if (!found)
            return;
        if (command == "move") {
            Print(found->moveChild(words[1].toInt(), words[2].toInt()) ? QStringLiteral("move ok")
                                                                       : QStringLiteral("move failed"));
        } else if (command == "sort") {
            // The children are sorted in a list of their own, and the ids are printed from its
            // last entry to its first: a sorted list of 3, 5, 9 prints "sorted 9 5 3".
            HotListItemList list;
            for (HotListItem* child : found->childItems())
                list.append(child);
            list.setSortMode(0, words[1].toInt());
            list.sort();
            QString line = QStringLiteral("sorted");
            for (qsizetype i = list.size() - 1; i >= 0; --i)
                line += QLatin1Char(' ') + QString::number(list[i]->id());
            Print(line);
        } else if (command == "urls") {
            const QStringList urls = found->urlList();
            for (const QString& url : urls)
                Print(QStringLiteral("url %1").arg(url));
            Print(QStringLiteral("urls %1").arg(urls.size()));
        } else if (command == "clone") {
            HotListItem* target = item(words[1]);
            if (!target)
                return;
            // Only a folder can take the copy, so the target is checked before clone is called and
            // its result is used for the id.
            if (!target->isFolder()) {
                Print(QStringLiteral("clone failed"));
                m_status = 1;
                return;
            }
            Print(QStringLiteral("clone %1").arg(found->clone(target)->id()));
        } else if (command == "delete") {
            Print(QStringLiteral("deleted %1").arg(m_roots.deleteItem(found)));
        } else if (command == "set") {
            // The optional is read without a test because WordsValid already unescaped the same
            // word with success.
            const QString text = *Unescaped(words[2]);
            // The field names are the four WordsValid admits, so the last branch stands for desc.
            if (words[1] == "name")
                found->setName(text);
            else if (words[1] == "nick")
                found->setNickname(text);
            else if (words[1] == "url")
                found->setUrl(text);
            else
                found->setDescription(text);
        } else if (command == "role") {
            if (words[1] == "active")
                m_roots.setActiveFolder(found);
            else if (words[1] == "linkbar")
                m_roots.setLinkBarFolder(found);
            else
                m_roots.setFolderOpen(found, words[1] == "open");
        }
    }

    const Prefs& m_prefs;
    HotListRoots m_roots;
    // Becomes 1 at the first failure and is never reset, so a later success does not hide it.
    int m_status = 0;
};

// Whether the command's words are well formed: numbers where numbers go, known field and role
// names, escapes that parse.
bool WordsValid(const QString& command, const QStringList& words)
{
    // Takes what fits a decimal int: -1 passes, while an empty word, 2x and 99999999999 do not.
    // The toInt calls made when the command runs therefore cannot fail.
    auto isNumber = [](const QString& word) {
        bool ok = false;
        word.toInt(&ok);
        return ok;
    };
    // The words are indexed directly, so their number must have been checked before. Commands not
    // listed take any words, as paths and file names are tried only when they run.
    if (command == "paste")
        return isNumber(words[2]);
    if (command == "import")
        return words[0] == "netscape" || words[0] == "ie" || words[0] == "kde";
    if (command == "move")
        return isNumber(words[1]) && isNumber(words[2]);
    if (command == "sort")
        return isNumber(words[1]);
    if (command == "set")
        return QStringList {"name", "nick", "url", "desc"}.contains(words[1]) && Unescaped(words[2]).has_value();
    if (command == "role")
        return QStringList {"active", "linkbar", "open", "closed"}.contains(words[1]);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads, changes, dumps and writes a hot-list tree. Commands: read FILE, load, paste FILE PATH REF, "
        "import netscape|ie|kde SOURCE PATH, write FILE, payload PATH FILE, move PATH CHILD REF, sort PATH MODE, "
        "urls PATH, find PATH, clone PATH TARGET, delete PATH, set PATH name|nick|url|desc TEXT, "
        "role PATH active|linkbar|open|closed, dump.");
    parser.addHelpOption();
    ToolPreferences preferences;
    preferences.AddTo(parser);
    parser.addPositionalArgument("command", "Commands, run in order.", "COMMAND...");
    // Options stand before the first command; after it every word belongs to the commands, so
    // that a reference id of -1 is not taken for an option.
    const QStringList all = application.arguments();
    qsizetype firstCommand = 1;
    while (firstCommand < all.size() && all[firstCommand].startsWith(QLatin1Char('-'))) {
        const QString& option = all[firstCommand];
        // An option written without = takes the next word as its value, which must be skipped too.
        // With "--home DIR dump" the scan goes from 1 to 3 and finds dump as the first command.
        const bool takesValue = !option.contains(QLatin1Char('=')) &&
            QStringList {"--home", "--set", "--global", "--fixed", "-home", "-set", "-global", "-fixed"}.contains(
                option);
        firstCommand += takesValue ? 2 : 1;
    }
    // A value option standing last steps past the end: from 1 to 3 with only two words. The limit
    // keeps the index usable for the calls to mid.
    firstCommand = std::min(firstCommand, all.size());
    // parse, unlike process, neither exits on an error nor acts on --help, so both are dealt with
    // here.
    if (!parser.parse(all.mid(0, firstCommand))) {
        std::fprintf(stderr, "tirel-hotlist: %s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet("help")) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }

    const QStringList arguments = all.mid(firstCommand);
    std::vector<std::pair<QString, QStringList>> commands;
    // All commands are checked before the first one runs, so a mistake in the last one leaves the
    // tree and the files untouched.
    for (qsizetype i = 0; i < arguments.size();) {
        const auto known = kCommandArguments.find(arguments[i]);
        if (known == kCommandArguments.end()) {
            std::fprintf(stderr, "tirel-hotlist: unknown command '%s'\n", qPrintable(arguments[i]));
            return 2;
        }
        // The last word needed stands at i plus the count and must exist: "move 1 2" has three
        // words, and index 3 is already outside.
        if (i + known->second >= arguments.size()) {
            std::fprintf(stderr, "tirel-hotlist: %s wants %d arguments\n", qPrintable(arguments[i]), known->second);
            return 2;
        }
        const QStringList words = arguments.mid(i + 1, known->second);
        if (!WordsValid(arguments[i], words)) {
            std::fprintf(stderr, "tirel-hotlist: malformed arguments to %s\n", qPrintable(arguments[i]));
            return 2;
        }
        commands.emplace_back(arguments[i], words);
        i += 1 + known->second;
    }
    if (commands.empty()) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }

    std::string error;
    const ToolPreferences::Pointer prefs = preferences.Read(parser, &error);
    if (!prefs) {
        std::fprintf(stderr, "tirel-hotlist: %s\n", error.c_str());
        return 2;
    }
    // Declared after prefs and so destroyed before it, which keeps the tool's reference valid.
    HotListTool tool(*prefs);
    for (const auto& [command, words] : commands)
        tool.run(command, words);
    std::fflush(stdout);
    // 0 or 1 comes from the commands themselves, while 2 is returned above for bad usage or
    // unreadable preferences, before any command has run.
    return tool.status();
}
