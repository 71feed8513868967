// tests/ui/tst_TirelDrag.cpp
// Drag payloads (bytes, formats, decoding of odd lists) and the drop filter's question and the addresses it hands on.
#include "tests/support/TestNames.h"
#include "ui/dnd/DndFilter.h"
#include "ui/dnd/TirelDrag.h"

#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tirel::test {
namespace {

struct EncodeCase {
    const char* name;
    QStringList urls;
    QByteArray bytes;
};

class UriListBytes : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UriListBytes, AreEncodedAndEndedByCrLf)
{
    TirelDrag drag(nullptr, TirelDrag::UrlListKind, "drag");
    drag.setUrls(GetParam().urls);
    EXPECT_EQ(drag.encodedData("text/uri-list"), GetParam().bytes);
}

// Every address gets its own CR LF, the last one included, while an empty list gives no bytes at
// all. Escapes are lower-case hex of the UTF-8 bytes, so é, stored as c3 a9, comes out as %c3%a9.
// CR and LF inside an address must be escaped too; left raw, the address of the last row would
// read back as two entries.
INSTANTIATE_TEST_SUITE_P(
    Drag, UriListBytes,
    ::testing::Values(
        EncodeCase {"empty", {}, ""},
        EncodeCase {"space_and_percent_utf8",
                    {"http://x/a b%", QString::fromUtf8("http://x/\xc3\xa9")},
                    "http://x/a%20b%25\r\nhttp://x/%c3%a9\r\n"},
        EncodeCase {"kept_signs", {"http://u@h:80/p;q?a=1&b=$,+!~*()'#f"}, "http://u@h:80/p;q?a=1&b=$,+!~*()'#f\r\n"},
        EncodeCase {
            "escaped_signs", {"http://h/<\"x\">{|}\\^[]`"}, "http://h/%3c%22x%22%3e%7b%7c%7d%5c%5e%5b%5d%60\r\n"},
        EncodeCase {"control_bytes", {QString::fromLatin1("a\r\nb\tc")}, "a%0d%0ab%09c\r\n"}),
    [](const auto& info) { return NameFromText(info.param.name); });

struct FormatCase {
    const char* name;
    int kind;
    std::vector<std::string> formats;
};

class DragFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DragFormats, AreOfferedInOrderUntilNone)
{
    TirelDrag drag(nullptr, GetParam().kind, "drag");
    std::vector<std::string> offered;
    for (int index = 0; const char* type = drag.format(index); ++index)
        offered.push_back(type);
    EXPECT_EQ(offered, GetParam().formats);
    // The longest lists in the table hold four types at indexes 0 to 3, so index 4 lies past the
    // end for each kind.
    EXPECT_EQ(drag.format(4), nullptr);
    EXPECT_EQ(drag.formats().size(), static_cast<qsizetype>(offered.size()));
}

// The URI list comes first for each kind and is all that kind 0 offers. Kinds 1 to 3 add their own
// type and the hot list, but only 1 and 2 go on to offer the path.
INSTANTIATE_TEST_SUITE_P(
    Drag, DragFormats,
    ::testing::Values(
        FormatCase {"address_list", 0, {"text/uri-list"}},
        FormatCase {
            "folder",
            1,
            {"text/uri-list", "application/tirel-folder", "application/tirel-hotlist", "application/tirel-path"}},
        FormatCase {"bookmark",
                    2,
                    {"text/uri-list", "application/tirel-node", "application/tirel-hotlist", "application/tirel-path"}},
        FormatCase {"rich_address", 3, {"text/uri-list", "application/tirel-richurl", "application/tirel-hotlist"}}),
    [](const auto& info) { return NameFromText(info.param.name); });

struct PayloadCase {
    const char* name;
    int kind;
    const char* type;
    QByteArray bytes;
};

class DragPayloads : public ::testing::TestWithParam<PayloadCase> {};

TEST_P(DragPayloads, FollowTheRequestedType)
{
    // Addresses, path and hot list are filled in for each kind, so a difference between rows can
    // only come from the kind and the requested type.
    TirelDrag drag(nullptr, GetParam().kind, "drag");
    drag.setUrls({"http://h/a"});
    drag.setPath(QString::fromUtf8("Top/Sub \xc3\xa9"));
    drag.setHotListData("Tirel Hotlist version 2.0\n\n");
    EXPECT_EQ(drag.encodedData(GetParam().type), GetParam().bytes);
}

const QByteArray kUris = "http://h/a\r\n";
// The path travels percent-encoded but keeps its slashes, and ends with a zero byte that belongs
// to the payload. The encoded text is 16 bytes long and the appended zero makes it 17.
const QByteArray kPathBytes = QByteArray("Top/Sub%20%c3%a9", 16) + '\0';
const QByteArray kHot = "Tirel Hotlist version 2.0\n\n";

// Kind 0 answers with its addresses whatever type is asked for, even image/png. The other kinds
// give empty bytes for a type they do not know, such as the folder type asked of kind 2, and they
// match type names without regard to case. Kind 3 still returns the path on request although it
// does not list that type among its formats.
INSTANTIATE_TEST_SUITE_P(
    Drag, DragPayloads,
    ::testing::Values(PayloadCase {"list_any_type", 0, "application/tirel-path", kUris},
                      PayloadCase {"list_unknown_type", 0, "image/png", kUris},
                      PayloadCase {"folder_uris", 1, "TEXT/URI-LIST", kUris},
                      PayloadCase {"folder_own_type", 1, "application/tirel-folder", kUris},
                      PayloadCase {"folder_path_with_zero", 1, "application/tirel-path", kPathBytes},
                      PayloadCase {"node_hotlist", 2, "Application/Tirel-Hotlist", kHot},
                      PayloadCase {"node_other_kind_type", 2, "application/tirel-folder", ""},
                      PayloadCase {"rich_own_type", 3, "application/tirel-richurl", kUris},
                      PayloadCase {"rich_path_still_kept", 3, "application/tirel-path", kPathBytes},
                      PayloadCase {"rich_unknown", 3, "text/plain", ""}),
    [](const auto& info) { return NameFromText(info.param.name); });

// Hands out its bytes as they are, as a drop from another program does (a plain QMimeData
// would parse a URI list itself).
class RawData : public QMimeData {
public:
    RawData(QString type, QByteArray bytes) : m_type(std::move(type)), m_bytes(std::move(bytes)) {}
    QStringList formats() const override { return {m_type}; }
    bool hasFormat(const QString& type) const override { return type == m_type; }

protected:
    // QMimeData::data() fetches its bytes through this method. The wanted meta type is ignored, so
    // the bytes come out unparsed, and another type name gets an invalid QVariant.
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        return type == m_type ? QVariant(m_bytes) : QVariant();
    }

private:
    QString m_type;
    QByteArray m_bytes;
};

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    bool decoded;
    QStringList urls;
};

class UriListDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(UriListDecoding, TakesEachEntryWhole)
{
    RawData data(QStringLiteral("text/uri-list"), GetParam().bytes);
    QStringList urls;
    EXPECT_EQ(TirelDrag::decodeUriList(&data, urls), GetParam().decoded);
    EXPECT_EQ(urls, GetParam().urls);
}

INSTANTIATE_TEST_SUITE_P(
    Drag, UriListDecoding,
    ::testing::Values(DecodeCase {"two_entries", "http://h/p\r\nftp://f/x\r\n", true, {"http://h/p", "ftp://f/x"}},
                      DecodeCase {"escapes_undone",
                                  "http://x/a%20b%25\r\nhttp://x/%c3%a9\r\n",
                                  true,
                                  {"http://x/a b%", QString::fromUtf8("http://x/\xc3\xa9")}},
                      DecodeCase {"without_cr", "http://a/\nhttp://b/", true, {"http://a/", "http://b/"}},
                      DecodeCase {"bad_escape_kept", "http://h/%zz%4\r\n", true, {"http://h/%zz%4"}},
                      DecodeCase {
                          "comments_and_empty_lines", "# a comment\r\n\r\nhttp://h/\r\n\r\n", true, {"http://h/"}},
                      DecodeCase {"ends_at_zero_byte",
                                  QByteArray("http://a/\r\nhttp://b\0/\r\nhttp://c/\r\n", 33),
                                  true,
                                  {"http://a/", "http://b"}},
                      DecodeCase {"only_comments", "# nothing\r\n", false, {}}, DecodeCase {"empty", "", false, {}}),
    [](const auto& info) { return NameFromText(info.param.name); });

TEST(DragDecoding, WithoutUriListFindsNothing)
{
    QMimeData data;
    data.setText(QStringLiteral("http://h/"));
    QStringList urls;
    EXPECT_FALSE(TirelDrag::decodeUriList(&data, urls));
    EXPECT_FALSE(TirelDrag::canDecode(&data));
    data.setData(QStringLiteral("application/tirel-path"), "a");
    EXPECT_FALSE(TirelDrag::canDecode(&data)) << "the path alone is no drop";
    // The hot list is what makes the drop decodable. Together with the path it still does not make
    // a folder.
    data.setData(QStringLiteral("application/tirel-hotlist"), "x");
    EXPECT_TRUE(TirelDrag::canDecode(&data));
    EXPECT_TRUE(TirelDrag::canDecodeHotList(&data));
    EXPECT_FALSE(TirelDrag::canDecodeFolder(&data));
}

TEST(DragDecoding, PathAndHotListComeBack)
{
    TirelDrag drag(nullptr, TirelDrag::FolderKind, "drag");
    EXPECT_TRUE(TirelDrag::decodePath(&drag).isNull());
    QByteArray hot;
    EXPECT_FALSE(TirelDrag::decodeHotList(&drag, hot));
    // The space, the accented letter and the bare percent sign each need escaping, so the path
    // only survives the round trip if decoding undoes what encoding did and drops the closing zero
    // byte.
    drag.setPath(QString::fromUtf8("A/b c/\xc3\xa9%"));
    drag.setHotListData("Tirel Hotlist version 2.0\n");
    QString path;
    ASSERT_TRUE(TirelDrag::decodePath(&drag, path));
    EXPECT_EQ(path, QString::fromUtf8("A/b c/\xc3\xa9%"));
    ASSERT_TRUE(TirelDrag::decodeHotList(&drag, hot));
    EXPECT_EQ(hot, "Tirel Hotlist version 2.0\n");
    EXPECT_TRUE(TirelDrag::canDecodeFolder(&drag));
    EXPECT_FALSE(TirelDrag::canDecodeNode(&drag));
}

// Answers the next message box with the button of the text and counts the boxes.
class BoxAnswer : public QObject {
public:
    // A filter on the application object sees events before they reach their receivers, so it
    // catches a box that is created inside the call under test and that the test has no pointer
    // to.
    explicit BoxAnswer(QString button) : m_button(std::move(button)) { qApp->installEventFilter(this); }
    ~BoxAnswer() override { qApp->removeEventFilter(this); }
    int boxes = 0;
    QString text;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            ++boxes;
            text = box->text();
            // The click is put off to the event loop because the box is still in the middle of
            // being shown. With the box as context, the call is dropped if the box is destroyed
            // first.
            QTimer::singleShot(0, box, [this, box] {
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == m_button)
                        button->click();
                }
            });
        }
        return false;
    }

private:
    QString m_button;
};

struct ConfirmCase {
    const char* name;
    int count;
    int limit;
    const char* answer;
    int boxes;
    bool result;
};

class DropQuestion : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(DropQuestion, ComesAtTheLimit)
{
    BoxAnswer answer(QString::fromLatin1(GetParam().answer));
    EXPECT_EQ(DndFilter::confirmOpen(nullptr, GetParam().count, GetParam().limit), GetParam().result);
    EXPECT_EQ(answer.boxes, GetParam().boxes);
    if (answer.boxes) {
        EXPECT_EQ(answer.text,
                  QStringLiteral("You are about to open %1 documents.\n\nProceeed?").arg(GetParam().count));
    }
}

// The question comes when the count reaches the limit, not when it passes it. A limit of 0 or
// below selects the default, where 4 documents open unasked and 5 bring up the box; a limit of 2
// already asks at 2. Without a question the answer is true.
INSTANTIATE_TEST_SUITE_P(Drop, DropQuestion,
                         ::testing::Values(ConfirmCase {"four_default_limit", 4, 0, "No", 0, true},
                                           ConfirmCase {"five_yes", 5, 0, "Yes", 1, true},
                                           ConfirmCase {"five_no", 5, -3, "No", 1, false},
                                           ConfirmCase {"limit_two_at_two", 2, 2, "Yes", 1, true},
                                           ConfirmCase {"ten_thousand_no", 10000, 0, "No", 1, false}),
                         [](const auto& info) { return NameFromText(info.param.name); });

// Drops a URI list on a widget that carries the filter and keeps what the filter reports.
class DropFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target.resize(100, 100);
        target.installEventFilter(&filter);
        // Each signal adds one entry to all three lists, so the same index in urls, targets and
        // controls describes the same address.
        QObject::connect(&filter, &DndFilter::urlDecoded, &filter,
                         [this](const QString& url, QObject* to, bool control) {
                             urls.append(url);
                             targets.push_back(to);
                             controls.push_back(control);
                         });
        // The probe reads the member each time it is called, so a test can set control after
        // SetUp(). It captures this, which is why TearDown() has to take it out before the fixture
        // is gone.
        DndFilter::setControlProbe([this] { return control; });
        // The filter makes a widget take drops as soon as an event passes it.
        target.show();
    }
    void TearDown() override { DndFilter::setControlProbe(nullptr); }

    bool Drop(const QByteArray& list)
    {
        RawData data(QStringLiteral("text/uri-list"), list);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // With the flag cleared first, a true result can only come from whoever handled the drop.
        drop.setAccepted(false);
        QApplication::sendEvent(&target, &drop);
        return drop.isAccepted();
    }

    QWidget target;
    DndFilter filter {nullptr, false};
    QStringList urls;
    std::vector<QObject*> targets;
    std::vector<bool> controls;
    bool control = false;
};

TEST_F(DropFilterTest, FirstAddressToTheWindowOthersToNewOnes)
{
    control = true;
    EXPECT_TRUE(Drop("http://h/1\r\nhttps://h/2\r\nftp://h/3\r\nfile:///tmp/4\r\n"));
    EXPECT_EQ(urls, QStringList({"http://h/1", "https://h/2", "ftp://h/3", "file:///tmp/4"}));
    EXPECT_EQ(targets, std::vector<QObject*>({&target, nullptr, nullptr, nullptr}));
    EXPECT_EQ(controls, std::vector<bool>(4, true));
    EXPECT_TRUE(target.acceptDrops());
}

TEST_F(DropFilterTest, ScriptAndInternalAddressesAreLeftOut)
{
    EXPECT_TRUE(Drop("javascript:alert(1)\r\ndata:text/html,x\r\ntirel:about\r\ngopher://g/\r\nhttp:\r\n"));
    EXPECT_EQ(urls, QStringList({"gopher://g/"}));
    EXPECT_EQ(targets, std::vector<QObject*>({&target}));
    urls.clear();
    EXPECT_FALSE(Drop("javascript:alert(1)\r\n"));
    EXPECT_TRUE(urls.isEmpty());
}

TEST_F(DropFilterTest, ManyAddressesAskOnceAndNoOpensNothing)
{
    BoxAnswer answer(QStringLiteral("No"));
    QByteArray list;
    for (int i = 0; i < 10000; ++i)
        list += "http://h/" + QByteArray::number(i) + "\r\n";
    // One box covers the whole list, and No also holds back the first address, so the question has
    // to come before the first signal.
    EXPECT_FALSE(Drop(list));
    EXPECT_EQ(answer.boxes, 1);
    EXPECT_TRUE(urls.isEmpty());
}

}  // namespace
}  // namespace tirel::test
