// tests/ui/tst_ViewMenus.cpp
// The view's context menus on a served page: the menu per hit, copied addresses, saved images, links opened anew.
#include "tests/support/TestNames.h"
#include "tests/ui/UiFixture.h"
#include "tests/net/PeerProcess.h"
#include "ui/prefs/StandardDialogs.h"
#include "ui/view/TirelView.h"
#include "windows/seams/DocumentWindowFactory.h"
#include "windows/seams/WindowListServices.h"
#include "windows/window/WindowList.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tirel::test {
namespace {

// The bytes as the scripted peer reads them: \r \n \t \\ and \xHH outside printable ASCII.
std::string Escaped(const QByteArray& bytes)
{
    std::string out;
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c > 0x7e) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

QByteArray PngBytes()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::string Response(const char* type, const QByteArray& body)
{
    return "@close HTTP/1.0 200 OK\\r\\nContent-Type: " + std::string(type) +
        "\\r\\nContent-Length: " + std::to_string(body.size()) + "\\r\\n\\r\\n" + Escaped(body);
}

// Answers the save dialog with a path and keeps what it was shown.
class SaveAnswer : public StandardDialogs {
public:
    bool chooseSaveFile(QString& path, QWidget*, const QString& caption, const QString& name, const QString& filter,
                        const QString&) override
    {
        shown = caption + "|" + name + "|" + filter;
        if (answer.isEmpty())
            return false;
        path = answer;
        return true;
    }
    QString answer;
    QString shown;
};

// A page with a link, an image and a linked image, each found by scanning the view.
class ViewMenuTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        if (HasFatalFailure())
            return;
        png = PngBytes();
        const QByteArray page =
            "<html><body><p><a href=\"http://me:secret@127.0.0.1:1/l.html\">a link with "
            "text</a></p><p><img src=\"/i.png\" width=\"40\" height=\"40\"></p><p><a "
            "href=\"/m.html\"><img src=\"/i.png\" width=\"40\" height=\"40\"></a></p></body></html>";
        ASSERT_TRUE(peer.StartHttpPeer(QDir::homePath() + QStringLiteral("/script"),
                                       {Response("text/html", page), Response("image/png", png),
                                        Response("text/html", "<p>next</p>"), Response("text/html", "<p>next</p>")}));
        // The program's window list: links opened anew become document windows.
        WindowListServices::Install(&list);
        DocumentWindowFactory::Install(&MakeMain());
        window = main->newWin();
        window->gotoUrl(QStringLiteral("http://127.0.0.1:%1/p.html").arg(peer.Port()));
        ASSERT_TRUE(WaitShown(window));
        view = qobject_cast<TirelView*>(window->viewStack()->currentWidget());
        ASSERT_NE(view, nullptr);
        // The image arrives after the page.
        RunEventLoopUntil([&] { return !window->isLoading() && FindPoints().size() == 3; }, 5000);
        points = FindPoints();
        StandardDialogs::Install(&dialogs);
    }
    void TearDown() override
    {
        StandardDialogs::Install(nullptr);
        DocumentWindowFactory::Install(nullptr);
        main.reset();
        WindowListServices::Install(nullptr);
        UiFixture::TearDown();
    }

    std::map<int, QPoint> FindPoints()
    {
        std::map<int, QPoint> found;
        for (int y = 0; y < 250; y += 3)
            for (int x = 0; x < 300; x += 3)
                if (const int hit = view->hitTest(QPoint(x, y)); hit && !found.count(hit))
                    found[hit] = QPoint(x, y);
        return found;
    }

    // Right-clicks the point and gives the menu's entries ("-" for a separator).
    std::vector<std::string> MenuAt(const QPoint& point, QMenu** menu = nullptr)
    {
        QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, point);
        std::vector<std::string> texts;
        QMenu* shown = view->contextMenu();
        if (menu)
            *menu = shown;
        if (!shown)
            return texts;
        for (QAction* action : shown->actions())
            texts.push_back(
                action->isSeparator() ? "-" : action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
        return texts;
    }

    void Choose(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                return;
            }
            if (action->menu())
                Choose(action->menu(), text);
        }
    }

    WindowList list;
    PeerProcess peer;
    QByteArray png;
    DocumentWindow* window = nullptr;
    TirelView* view = nullptr;
    std::map<int, QPoint> points;
    SaveAnswer dialogs;
};

const std::vector<std::string> kLinkMenu = {"&Open link",
                                            "Open in &new window\tButton2",
                                            "Add link to &Bookmarks...",
                                            "-",
                                            "Copy &link address",
                                            "-",
                                            "Save link document &as...",
                                            "-",
                                            "Link &presentation..."};
const std::vector<std::string> kImageMenu = {"S&how image",    "-", "Copy &image",
                                             "&Save image...", "-", "Copy image &address"};

TEST_F(ViewMenuTest, EachHitHasItsMenu)
{
    ASSERT_EQ(points.size(), 3u) << "link, image and linked image on the page";
    EXPECT_EQ(MenuAt(points[1]), kLinkMenu);
    EXPECT_EQ(MenuAt(points[2]), kImageMenu);
    std::vector<std::string> both = kLinkMenu;
    both[1] = "Open in &new window";
    both.push_back("-");
    both.insert(both.end(), kImageMenu.begin(), kImageMenu.end());
    EXPECT_EQ(MenuAt(points[3]), both);
    QMenu* menu = nullptr;
    const std::vector<std::string> page = MenuAt(QPoint(290, 240), &menu);
    const std::vector<std::string> expected = {"&Previous\tCtrl+Left (off)",
                                               "&Next\tCtrl+Right (off)",
                                               "&Reload\tF5",
                                               "&Stop\tEscape",
                                               "&Home\tCtrl+Space",
                                               "-",
                                               "&Copy",
                                               "-",
                                               "D&uplicate window\tCtrl+Shift+N",
                                               "&Close\tCtrl+W",
                                               "-",
                                               "Copy &document address",
                                               "Add to Bookmarks...\tCtrl+T",
                                               "-",
                                               "Displa&y",
                                               "-",
                                               "&Frame",
                                               "-",
                                               "&Background"};
    EXPECT_EQ(page, expected);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("ContextMenu"));
}

TEST_F(ViewMenuTest, CopiedLinkAddressHidesThePassword)
{
    ASSERT_TRUE(points.count(1));
    QMenu* menu = nullptr;
    MenuAt(points[1], &menu);
    ASSERT_NE(menu, nullptr);
    QApplication::clipboard()->clear();
    Choose(menu, QStringLiteral("Copy &link address"));
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("/l.html"))) << copied.toStdString();
    EXPECT_FALSE(copied.contains(QStringLiteral("secret"))) << copied.toStdString();
    MenuAt(points[2], &menu);
    Choose(menu, QStringLiteral("Copy image &address"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("http://127.0.0.1:%1/i.png").arg(peer.Port()));
}

TEST_F(ViewMenuTest, SavedImageHoldsItsBytes)
{
    ASSERT_TRUE(points.count(2));
    QMenu* menu = nullptr;
    MenuAt(points[2], &menu);
    dialogs.answer = QDir::homePath() + QStringLiteral("/saved.png");
    Choose(menu, QStringLiteral("&Save image..."));
    EXPECT_EQ(dialogs.shown, QStringLiteral("Save image as...|i.png|Portable network graphics (*.png)"));
    QFile saved(dialogs.answer);
    ASSERT_TRUE(RunEventLoopUntil([&] { return saved.exists() && saved.size() == png.size(); }, 5000));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), png);
}

TEST_F(ViewMenuTest, MiddleButtonOpensTheLinkInANewWindow)
{
    ASSERT_TRUE(points.count(3));
    const qsizetype before = main->documentWindows().size();
    QTest::mouseClick(view->viewport(), Qt::MiddleButton, Qt::NoModifier, points[3]);
    ASSERT_EQ(main->documentWindows().size(), before + 1);
    DocumentWindow* opened = main->documentWindows().last();
    ASSERT_TRUE(WaitShown(opened));
    EXPECT_TRUE(opened->currentUrl().endsWith(QStringLiteral("/m.html"))) << opened->currentUrl().toStdString();
}

TEST_F(ViewMenuTest, OpenLinkLoadsItHere)
{
    ASSERT_TRUE(points.count(3));
    QMenu* menu = nullptr;
    MenuAt(points[3], &menu);
    Choose(menu, QStringLiteral("&Open link"));
    ASSERT_TRUE(RunEventLoopUntil([&] { return window->currentUrl().endsWith(QStringLiteral("/m.html")); }, 5000));
    EXPECT_EQ(main->documentWindows().size(), 1);
}

struct FilterCase {
    const char* name;
    const char* file;
    const char* filter;
};

class SaveFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SaveFilter, FollowsTheWholeExtension)
{
    EXPECT_EQ(TirelView::imageFilter(QString::fromLatin1(GetParam().file)), QString::fromLatin1(GetParam().filter));
}

INSTANTIATE_TEST_SUITE_P(Menus, SaveFilter,
                         ::testing::Values(FilterCase {"upper_jpg", "PHOTO.JPG", "JPEG images (*.jpg *.jpeg)"},
                                           FilterCase {"jpeg", "a.jpeg", "JPEG images (*.jpg *.jpeg)"},
                                           FilterCase {"gif", "a.gif", "Compuserve GIF images (*.gif)"},
                                           FilterCase {"png", "a.png", "Portable network graphics (*.png)"},
                                           FilterCase {"two_dots", "a.tar.gz", ""},
                                           FilterCase {"two_dots_png", "a.b.png", ""},
                                           FilterCase {"none", "image", ""}),
                         [](const auto& info) { return NameFromText(info.param.name); });

}  // namespace
}  // namespace tirel::test
