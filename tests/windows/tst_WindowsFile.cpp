// tests/windows/tst_WindowsFile.cpp
// The saved-windows file: golden bytes of the current version, older versions read, and damaged files survived.
#include "tests/support/GoldenFiles.h"
#include "tests/windows/WindowListFixture.h"

#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "url/registry/UrlRecord.h"
#include "windows/manager/DocHistoryEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using tirel::test::WindowListFixture;

using Bytes = std::string;

// Hex pairs; "#" starts a comment to the end of the line; quoted text stands for its bytes.
Bytes ParseHex(const std::string& text)
{
    Bytes out;
    int high = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                out += text[i];
            continue;
        }
        const int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (c >= 'A' && c <= 'F')                                  ? c - 'A' + 10
            : (c >= 'a' && c <= 'f')                                  ? c - 'a' + 10
                                                                      : -1;
        if (value < 0)
            continue;
        if (high < 0) {
            high = value;
        } else {
            out += static_cast<char>(high * 16 + value);
            high = -1;
        }
    }
    return out;
}

std::string DumpHex(const Bytes& bytes)
{
    std::string out;
    char pair[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(bytes[i]));
        out += pair;
        out += (i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : " ";
    }
    return out;
}

std::string ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray data = file.readAll();
    return std::string(data.constData(), static_cast<size_t>(data.size()));
}

void WriteAll(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Big-endian fields, in the order a test lists them.
class ByteWriter {
public:
    ByteWriter& U8(int value)
    {
        m_bytes += static_cast<char>(value & 0xFF);
        return *this;
    }
    ByteWriter& U16(int value) { return U8(value >> 8).U8(value); }
    ByteWriter& U32(uint32_t value) { return U16(static_cast<int>(value >> 16)).U16(static_cast<int>(value & 0xFFFF)); }
    ByteWriter& Text(const std::string& text)
    {
        U16(static_cast<int>(text.size()));
        m_bytes += text;
        return *this;
    }
    ByteWriter& Raw(const Bytes& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    ByteWriter& Zeros(int count)
    {
        m_bytes.append(static_cast<size_t>(count), '\0');
        return *this;
    }
    const Bytes& Get() const { return m_bytes; }

private:
    Bytes m_bytes;
};

class WindowsFileTest : public WindowListFixture {
protected:
    QString Path(const char* name) const { return files.filePath(QString::fromLatin1(name)); }

    Bytes Save()
    {
        EXPECT_EQ(list->SaveSession(QFile::encodeName(Path("tirel.win")).constData()), 1);
        return ReadAll(Path("tirel.win"));
    }

    // Reads the bytes as a windows file into a fresh list.
    void Read(const Bytes& bytes, bool restore = false)
    {
        WriteAll(Path("read.win"), bytes);
        list->ReadSession(QFile::encodeName(Path("read.win")).constData(), restore);
    }

    static std::vector<std::string> Entries(Window* window)
    {
        std::vector<std::string> out;
        for (DocHistoryEntry* entry = window->GetDocManager0()->FirstEntry(); entry; entry = entry->Next()) {
            const char* title = entry->GetTitle();
            out.push_back(std::to_string(entry->GetNumber()) + " " + entry->GetUrl().GetNameWithAnchor(0) + " " +
                          std::to_string(entry->GetDocument() ? entry->GetDocument()->GetKind() : -1) + " " +
                          (title ? title : "-"));
        }
        return out;
    }

    int TotalEntries()
    {
        int total = 0;
        for (Window* window = list->FirstWindow(); window; window = list->NextWindow(window))
            total += window->GetDocManager0()->GetEntryCount();
        return total;
    }

    // Two windows: the first with three entries (a password in one address, a fragment in
    // another, a plain document), zoom 130, images shown only, no scroll bars and links into
    // the second; the second, active, with none.
    void MakeTwoWindows()
    {
        Window* one = list->AddWindow(nullptr);
        Window* two = list->AddWindow(nullptr);
        AddEntry(one, "http://user:secret@127.0.0.1:9/a.html", "A");
        AddEntry(one, "http://127.0.0.1:9/b.html#part", nullptr);
        AddEntry(one, "http://127.0.0.1:9/c.txt", "C", false);
        one->SetHistoryPos(2, false);
        one->SetScale(130);
        one->SetImageMode(2);
        one->SetShowScrollbars(false, false);
        one->SetLinkTargetWindow(two);
        one->SetDocumentMode(1);
        two->SetDocumentMode(0);
        list->SetActiveWindow(two);
    }

    QTemporaryDir files;
};

TEST_F(WindowsFileTest, TwoWindowsAreWrittenAsTheGoldenBytes)
{
    MakeTwoWindows();
    const Bytes written = Save();
    const QString golden = QStringLiteral(TIREL_WINDOWS_DATA "/windows/two_windows.hex");
    if (tirel::test::UpdateGoldenFiles()) {
        WriteAll(golden, DumpHex(written));
        return;
    }
    EXPECT_EQ(DumpHex(written), DumpHex(ParseHex(ReadAll(golden))));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(Path("tirel.win")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(WindowsFileTest, TheGoldenFileReadsBackAsItsWindows)
{
    Read(ParseHex(ReadAll(QStringLiteral(TIREL_WINDOWS_DATA "/windows/two_windows.hex"))));
    ASSERT_EQ(list->GetWindowCount(), 2);
    Window* one = list->FirstWindow();
    Window* two = list->NextWindow(one);
    EXPECT_EQ(one->GetId(), 1);
    EXPECT_EQ(one->GetScale(), 130);
    EXPECT_TRUE(one->GetShowImages());
    EXPECT_FALSE(one->GetLoadImages());
    EXPECT_FALSE(one->GetShowScrollbars());
    EXPECT_EQ(one->GetDocumentMode(), 1);
    EXPECT_EQ(one->GetLinkTargetWindow(), two);
    EXPECT_EQ(one->GetHistoryCurrent(), 2);
    EXPECT_EQ(one->GetHistoryMaximum(), 3);
    EXPECT_EQ(Entries(one),
              (std::vector<std::string> {
                  "1 http://user@127.0.0.1:9/a.html 6 A",
                  "2 http://127.0.0.1:9/b.html#part 6 -",
                  "3 http://127.0.0.1:9/c.txt 0 C",
              }));
    EXPECT_EQ(two->GetDocumentMode(), 0);
    EXPECT_TRUE(Entries(two).empty());
    // And written again, the same bytes (the second window is active again).
    list->SetActiveWindow(two);
    EXPECT_EQ(DumpHex(Save()),
              DumpHex(ParseHex(ReadAll(QStringLiteral(TIREL_WINDOWS_DATA "/windows/two_windows.hex")))));
}

TEST_F(WindowsFileTest, HistoryStopsBeforeAnAddressKeptOutOfHistories)
{
    Window* one = list->AddWindow(nullptr);
    const char* addresses[] = {"http://127.0.0.1:9/1", "http://127.0.0.1:9/2", "http://127.0.0.1:9/3",
                               "http://127.0.0.1:9/4", "http://127.0.0.1:9/5"};
    for (const char* address : addresses)
        AddEntry(one, address, "t");
    registry->GetUrl(addresses[2]).GetRep()->SetFlag(URL_FLAG_PRIVATE_A, true);
    EXPECT_EQ(one->GetHistoryCurrent(), 5);
    const Bytes written = Save();
    // After the fixed part of the record (52 bytes from the version on): count 2, current 2.
    ASSERT_GE(written.size(), 56u);
    EXPECT_EQ(DumpHex(written.substr(52, 4)), "00 02 00 02\n");
    Read(written);
    ASSERT_EQ(list->GetWindowCount(), 2);
    EXPECT_EQ(Entries(list->NextWindow(list->FirstWindow())),
              (std::vector<std::string> {
                  "1 http://127.0.0.1:9/1 6 t",
                  "2 http://127.0.0.1:9/2 6 t",
              }));
}

TEST_F(WindowsFileTest, EntriesWithoutADocumentAreNeitherWrittenNorCounted)
{
    Window* one = list->AddWindow(nullptr);
    AddEntry(one, "http://127.0.0.1:9/1", "one");
    AddEntry(one, "http://127.0.0.1:9/2", "two");
    one->GetDocManager0()->FirstEntry()->SetDocument(nullptr);
    const Bytes written = Save();
    ASSERT_GE(written.size(), 56u);
    EXPECT_EQ(DumpHex(written.substr(52, 4)), "00 01 00 01\n");
    Read(written);
    EXPECT_EQ(Entries(list->NextWindow(list->FirstWindow())),
              (std::vector<std::string> {"1 http://127.0.0.1:9/2 6 two"}));
}

// A record of an older version, from the differences the format lists: the window id and
// the unused words 16-bit before 1010; the toolbar byte from 1006; 3, 4 and 5 unused bytes
// from 1008, 1009 and 1013; the link target from 1011; the document mode (inverted in 1012
// and 1013), an unused byte and word from 1012; a word and three values after kind 3 entries
// from 1007.
Bytes OldFile(int version, int modeByte)
{
    ByteWriter w;
    w.U16(version).U16(1);
    if (version < 1010)
        w.U16(7);
    else
        w.U32(7);
    w.U8(0);
    if (version >= 1006)
        w.U8(1);
    w.Zeros(version >= 1013 ? 5 : version >= 1009 ? 4 : version >= 1008 ? 3 : 0);
    w.Zeros(version < 1010 ? 6 : 12);
    if (version >= 1011)
        w.U32(0);
    w.U16(10).U16(20).U16(640).U16(480).U8(2).U8(3).U8(0).U16(250);
    if (version >= 1012)
        w.U8(modeByte).U8(0).U32(0);
    w.Text("kept text");
    w.U16(2).U16(2);
    w.Text("http://127.0.0.1:9/old.html").U8(0).U8(3).Text("Old");
    if (version >= 1007)
        w.U32(0).U16(0).U16(0).U16(0);
    w.Text("http://127.0.0.1:9/form").U8(1).Text("q=1").U8(6).Text("Form");
    w.U32(7);
    return w.Get();
}

struct VersionCase {
    const char* name;
    int version;
    int modeByte;
    int expectedMode;
};

class WindowsFileVersionTest : public WindowsFileTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(WindowsFileVersionTest, AnOlderRecordReadsInStep)
{
    const VersionCase& c = GetParam();
    list->AddWindow(nullptr)->SetDocumentMode(c.expectedMode == 0 ? 1 : 0);
    Read(OldFile(c.version, c.modeByte));
    ASSERT_EQ(list->GetWindowCount(), 2);
    Window* read = list->NextWindow(list->FirstWindow());
    EXPECT_EQ(read->GetId(), 7);
    EXPECT_FALSE(read->GetShowScrollbars());
    EXPECT_EQ(read->GetScale(), 250);
    EXPECT_TRUE(read->GetLoadImages());
    if (c.version >= 1012) {
        EXPECT_EQ(read->GetDocumentMode(), c.expectedMode);
    }
    EXPECT_EQ(Entries(read),
              (std::vector<std::string> {
                  "1 http://127.0.0.1:9/old.html 6 Old",
                  "2 http://127.0.0.1:9/form 6 Form",
              }));
    // The entry with form data is its own record, asked for again with the data.
    DocHistoryEntry* form = read->GetDocManager0()->FirstEntry()->Next();
    EXPECT_TRUE(form->GetUrl().GetRep()->GetFlag(URL_FLAG_UNIQUE));
    EXPECT_FALSE(read->GetDocManager0()->FirstEntry()->GetUrl().GetRep()->GetFlag(URL_FLAG_UNIQUE));
}

const VersionCase kVersionCases[] = {
    {"v1005", 1005, 0, 0},
    {"v1010", 1010, 0, 0},
    {"v1012_zero_is_mode_one", 1012, 0, 1},
    {"v1012_other_is_mode_zero", 1012, 5, 0},
    {"v1013_inverted", 1013, 0, 1},
    {"v1015_plain", 1015, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Versions, WindowsFileVersionTest, ::testing::ValuesIn(kVersionCases),
                         [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

TEST_F(WindowsFileTest, OtherVersionsAndMissingFilesMakeNoWindow)
{
    for (int version : {1004, 1016, 0}) {
        Bytes bytes = OldFile(1015, 1);
        bytes[0] = static_cast<char>(version >> 8);
        bytes[1] = static_cast<char>(version & 0xFF);
        Read(bytes);
        EXPECT_EQ(list->GetWindowCount(), 0) << version;
    }
    list->ReadSession(QFile::encodeName(Path("missing.win")).constData(), false);
    Read(Bytes());
    EXPECT_EQ(list->GetWindowCount(), 0);
}

TEST_F(WindowsFileTest, AFileCutAtAnyByteKeepsWhatWasRead)
{
    MakeTwoWindows();
    const Bytes whole = Save();
    list = std::make_unique<WindowList>();
    factory = std::make_unique<tirel::test::HeadlessWindows>(*list);
    DocumentWindowFactory::Install(factory.get());
    int previousEntries = 0;
    for (size_t length = 0; length <= whole.size(); ++length) {
        Read(whole.substr(0, length));
        const int windows = list->GetWindowCount();
        const int entries = TotalEntries();
        EXPECT_LE(windows, 2) << length;
        EXPECT_GE(entries, previousEntries) << length;
        previousEntries = entries;
        while (Window* window = list->FirstWindow())
            list->DeleteWindow(window);
    }
    EXPECT_EQ(previousEntries, 3);
}

TEST_F(WindowsFileTest, CountsBeyondTheEndAndOverTheLimit)
{
    // A count of 300 with two records: two windows. 300 records: 255 windows.
    const auto record = [](int id) {
        ByteWriter w;
        w.U32(static_cast<uint32_t>(id)).U8(1).U8(1).Zeros(5 + 12 + 4 + 8).U8(0).U8(3).U8(0).U16(100);
        w.U8(0).U8(0).U32(0).Text("").U16(0).U16(0);
        return w.Get();
    };
    ByteWriter two;
    two.U16(1015).U16(300).Raw(record(1)).Raw(record(2));
    ByteWriter many;
    many.U16(1015).U16(300);
    for (int i = 1; i <= 300; ++i)
        many.Raw(record(i));
    Read(two.Get());
    EXPECT_EQ(list->GetWindowCount(), 2);
    while (Window* window = list->FirstWindow())
        list->DeleteWindow(window);
    Read(many.Get());
    EXPECT_EQ(list->GetWindowCount(), WindowList::kMaxSavedWindows);
}

TEST_F(WindowsFileTest, LongTextsAreDroppedAndZoomIsClamped)
{
    ByteWriter w;
    w.U16(1015).U16(2);
    for (int zoom : {5000, 0}) {
        w.U32(static_cast<uint32_t>(zoom ? 1 : 2)).U8(1).U8(1).Zeros(5 + 12 + 4 + 8).U8(0).U8(3).U8(0).U16(zoom);
        w.U8(0).U8(0).U32(0);
        // An extra text longer than its 32767 bytes of room.
        w.Text(std::string(40000, 'e'));
        w.U16(1).U16(1).Text("http://127.0.0.1:9/z").U8(0).U8(6).Text("Z");
    }
    w.U32(1);
    Read(w.Get());
    ASSERT_EQ(list->GetWindowCount(), 2);
    EXPECT_EQ(list->FirstWindow()->GetScale(), 1000);
    EXPECT_EQ(list->NextWindow(list->FirstWindow())->GetScale(), 20);
    EXPECT_EQ(Entries(list->FirstWindow()), (std::vector<std::string> {"1 http://127.0.0.1:9/z 6 Z"}));
}

TEST_F(WindowsFileTest, ASavedIdIsTakenOnlyWhenFree)
{
    list->AddWindow(nullptr);  // id 1
    Bytes file = OldFile(1015, 1);
    file[7] = 1;  // the record's id becomes 1
    Read(file);
    ASSERT_EQ(list->GetWindowCount(), 2);
    EXPECT_EQ(list->NextWindow(list->FirstWindow())->GetId(), 2);
}

TEST_F(WindowsFileTest, RestoringWithAStartupTypeLeavesTheHistoryOut)
{
    prefs->Store().WriteString("User Prefs", "Startup Type", "1");
    prefs->ReadAll();
    Read(OldFile(1015, 1), true);
    ASSERT_EQ(list->GetWindowCount(), 1);
    EXPECT_TRUE(Entries(list->FirstWindow()).empty());
    prefs->Store().DropChanges();
}

TEST_F(WindowsFileTest, AFailedWriteGivesZeroAndKeepsTheOldFile)
{
    MakeTwoWindows();
    // Without a folder to write into.
    EXPECT_EQ(list->SaveSession(QFile::encodeName(Path("no/such/folder/tirel.win")).constData()), 0);
    // Over a folder in the target's place, which a rename cannot replace.
    ASSERT_TRUE(QDir(files.path()).mkdir("taken.win"));
    EXPECT_EQ(list->SaveSession(QFile::encodeName(Path("taken.win")).constData()), 0);
    EXPECT_TRUE(QFileInfo(Path("taken.win")).isDir());
    const QStringList left = QDir(files.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST_F(WindowsFileTest, WithoutAPathThePreferenceNamesTheFile)
{
    MakeTwoWindows();
    const char* configured = prefs->GetWindowsStorageFile();
    ASSERT_NE(configured, nullptr);
    EXPECT_EQ(list->SaveSession(nullptr), 1);
    EXPECT_EQ(ReadAll(QFile::decodeName(configured)).substr(0, 4), ParseHex("03 F7 00 02"));
}

}  // namespace
