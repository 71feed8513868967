// tests/ui/tst_ToolbarImages.cpp
// Bar images: look-ups in the button set and the built-in images, bad sets and files, the grey formulas and their cache, button sizes and the grey image until the pointer comes.
#include "core/viewers/ViewerList.h"
#include "tests/core/PrefsFixture.h"
#include "url/registry/UrlRegistry.h"
#include "tests/support/TestNames.h"
#include "ui/toolbars/ToolBarButton.h"
#include "ui/toolbars/ToolbarImages.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFontMetrics>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

// The preferences read the button set when they start, so every test writes its set and the
// user file naming it first, then starts the preferences and the registry over them.
class ToolbarImageTest : public PrefsFixture {
protected:
    void TearDown() override
    {
        // The registry was built on the raw pointer from prefs, so it has to go before the base
        // fixture clears up.
        registry.reset();
        PrefsFixture::TearDown();
    }
    QString ButtonDir() const { return home.filePath(QStringLiteral("buttons")); }

    // Writes the button set and its files, names them in the user file ("Button Set" is
    // setName; null leaves "Button Directory" empty) and starts the preferences.
    void MakeSet(const char* setText, const char* setName = "buttons.ini")
    {
        // mkpath() also creates the button directory itself, which must exist before an image is
        // saved into it. The folder inside serves the rows where the set or an image name turns
        // out to be a directory.
        QDir().mkpath(ButtonDir() + "/folder");
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(QColor(200, 100, 50));
        ASSERT_TRUE(red.save(ButtonDir() + "/new.png"));
        QImage wide(4100, 1, QImage::Format_RGB32);
        wide.fill(Qt::white);
        ASSERT_TRUE(wide.save(ButtonDir() + "/huge.png"));
        // The length is passed because the text has zero bytes inside, where a plain literal would
        // end.
        WriteFile("binary.png", std::string("\x89PNG\r\n\x1a\n\0\0garbage\xff\xfe", 20));
        WriteFile("text.png", "not an image\n");
        WriteFile("empty.png", "");
        // With a null text no set file is written, but the user file below still names one.
        if (setText)
            WriteFile("buttons.ini", setText);
        const std::string user = "[User Prefs]\nButton Directory=" + (setName ? Path(ButtonDir()) : std::string()) +
            "\nButton Set=" + (setName ? setName : "buttons.ini") + "\n";
        WriteHomeFile(QStringLiteral("tirel.ini"), user.c_str());
        Start();
        registry = std::make_unique<UrlRegistry>(prefs.get(), &viewers);
    }
    void WriteFile(const char* name, const std::string& text)
    {
        QFile file(ButtonDir() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    ViewerList viewers;
    std::unique_ptr<UrlRegistry> registry;
};

// source tells where the look-up settled, not whether it got an image: File with an empty size
// means that the set named a file that gave no pixmap.
struct LookupCase {
    const char* name;
    const char* set;  // the button set's text, or null for no set
    int kind;
    int index;
    ToolbarImage::Source source;
    QSize size;                           // of the pixmap; empty for a null one
    const char* setName = "buttons.ini";  // "Button Set"; null for an empty "Button Directory"
};

using Source = ToolbarImage::Source;

// Kind 0 reads the Toolbar section of the set and kind 1 the Progressbar section; a key in the
// other section does not count. The builtin image steps in when the set cannot be used or lacks
// the key. Once the key is there its file decides, so New=gone.png or an empty name gives a null
// pixmap and not the builtin one. Blanks around the set's name are dropped.
const LookupCase kLookups[] = {
    {"builtin bar image without a set", nullptr, 0, 0, Source::Builtin, QSize(32, 32)},
    {"builtin cascade", nullptr, 0, 13, Source::Builtin, QSize(32, 32)},
    {"builtin stop of the address bar", nullptr, 1, 16, Source::Builtin, QSize(20, 16)},
    {"builtin user mode", nullptr, 1, 27, Source::Builtin, QSize(20, 16)},
    {"no image for Abc", nullptr, 0, 14, Source::None, QSize()},
    {"no image for Keyb", nullptr, 0, 15, Source::None, QSize()},
    {"no image past the table", nullptr, 0, 28, Source::None, QSize()},
    {"no image below the table", nullptr, 0, -1, Source::None, QSize()},
    {"unknown kind takes the builtin", "[Toolbar]\nNew=new.png\n", 2, 0, Source::Builtin, QSize(32, 32)},
    {"set file", "[Toolbar]\nNew=new.png\n", 0, 0, Source::File, QSize(32, 32)},
    {"set file in the other section only", "[Progressbar]\nNew=new.png\n", 0, 0, Source::Builtin, QSize(32, 32)},
    {"key missing takes the builtin", "[Toolbar]\nOpen=new.png\n", 0, 0, Source::Builtin, QSize(32, 32)},
    {"missing file is null, not builtin", "[Toolbar]\nNew=gone.png\n", 0, 0, Source::File, QSize()},
    {"directory is null", "[Toolbar]\nNew=folder\n", 0, 0, Source::File, QSize()},
    {"empty name is null", "[Toolbar]\nNew=\n", 0, 0, Source::File, QSize()},
    {"binary file is null", "[Toolbar]\nNew=binary.png\n", 0, 0, Source::File, QSize()},
    {"text file is null", "[Toolbar]\nNew=text.png\n", 0, 0, Source::File, QSize()},
    {"empty file is null", "[Toolbar]\nNew=empty.png\n", 0, 0, Source::File, QSize()},
    {"huge image is null", "[Toolbar]\nNew=huge.png\n", 0, 0, Source::File, QSize()},
    {"stop from the set", "[Progressbar]\nStop=new.png\n", 1, 16, Source::File, QSize(32, 32)},
    {"binary set takes the builtin", "\x01\x02\xff[\0\n==\n", 0, 0, Source::Builtin, QSize(32, 32)},
    {"set that is a directory", "[Toolbar]\nNew=new.png\n", 0, 0, Source::Builtin, QSize(32, 32), "folder"},
    {"set that is missing", "[Toolbar]\nNew=new.png\n", 0, 0, Source::Builtin, QSize(32, 32), "absent.ini"},
    {"empty set name", "[Toolbar]\nNew=new.png\n", 0, 0, Source::Builtin, QSize(32, 32), ""},
    {"set name with blanks", "[Toolbar]\nNew=new.png\n", 0, 0, Source::File, QSize(32, 32), "  buttons.ini "},
    {"empty button directory", "[Toolbar]\nNew=new.png\n", 0, 0, Source::Builtin, QSize(32, 32), nullptr},
};

class LookupTest : public ToolbarImageTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, SetEntryFileOrBuiltinImage)
{
    const LookupCase& c = GetParam();
    MakeSet(c.set, c.setName);
    const ToolbarImage image = findToolbarImage(c.kind, c.index, prefs.get());
    EXPECT_EQ(image.source, c.source);
    EXPECT_EQ(image.pixmap.isNull(), c.size.isEmpty());
    if (!c.size.isEmpty()) {
        EXPECT_EQ(image.pixmap.size(), c.size);
    }
    EXPECT_EQ(loadToolbarIcon(c.kind, c.index, prefs.get()).isNull(), c.size.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Images, LookupTest, ::testing::ValuesIn(kLookups), NameField());

TEST_F(ToolbarImageTest, EveryBuiltinImageHasItsSize)
{
    MakeSet(nullptr);
    for (int index = 0; index <= 27; ++index) {
        // Indexes 0 to 15 are asked for as kind 0 and 16 to 27 as kind 1, which has the smaller 20
        // x 16 images. 14 and 15 have no builtin image.
        const ToolbarImage image = findToolbarImage(index < 16 ? 0 : 1, index, prefs.get());
        if (index == 14 || index == 15)
            EXPECT_EQ(image.source, Source::None) << index;
        else
            EXPECT_EQ(image.pixmap.size(), index < 16 ? QSize(32, 32) : QSize(20, 16)) << index;
    }
}

// The same colour gives different greys by format. For (200, 100, 50) a 32-bit image works out (50
// + 100) / 2 = 75 and (75 + 200) / 2 = 137, a colour table (100 + 200) / 2 = 150 and (150 + 50) /
// 2 = 100. Both divisions drop the fraction, so (10, 21, 30) in 32 bits goes over 25 to 17. depth
// is that of the result.
struct GrayCase {
    const char* name;
    QImage::Format format;
    QRgb colour;
    QRgb gray;
    int depth;
};

// 32-bit: v = ((b + g) / 2 + r) / 2; colour tables: v = ((g + r) / 2 + b) / 2.
const GrayCase kGrays[] = {
    {"argb32 weighs red by half", QImage::Format_ARGB32, qRgba(200, 100, 50, 255), qRgba(137, 137, 137, 255), 32},
    {"argb32 keeps alpha", QImage::Format_ARGB32, qRgba(10, 21, 30, 128), qRgba(17, 17, 17, 128), 32},
    {"rgb32 rounds down", QImage::Format_RGB32, qRgb(1, 2, 3), qRgb(1, 1, 1), 32},
    {"white stays white", QImage::Format_RGB32, qRgb(255, 255, 255), qRgb(255, 255, 255), 32},
    {"indexed weighs blue by half", QImage::Format_Indexed8, qRgb(200, 100, 50), qRgb(100, 100, 100), 8},
    {"indexed blue", QImage::Format_Indexed8, qRgb(0, 0, 255), qRgb(127, 127, 127), 8},
    {"indexed keeps a transparent entry", QImage::Format_Indexed8, qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0), 8},
    {"24 bit becomes 32 bit", QImage::Format_RGB888, qRgb(200, 100, 50), qRgb(137, 137, 137), 32},
};

class GrayTest : public ::testing::TestWithParam<GrayCase> {};

TEST_P(GrayTest, PixelOrColourTableFormula)
{
    const GrayCase& c = GetParam();
    QImage image(3, 2, c.format);
    // An indexed image is filled with an index and not a colour, so the table gets a single entry
    // and each pixel points to it.
    if (c.format == QImage::Format_Indexed8) {
        image.setColorTable({c.colour});
        image.fill(0);
    } else {
        image.fill(QColor::fromRgba(c.colour));
    }
    const QImage gray = makeGrayImage(image);
    EXPECT_EQ(gray.depth(), c.depth);
    EXPECT_EQ(gray.size(), QSize(3, 2));
    // (2, 1) is the last pixel of the 3 x 2 image, so the check fails if the conversion stops
    // short in either direction.
    EXPECT_EQ(gray.pixel(2, 1), c.gray) << std::hex << gray.pixel(2, 1);
}

INSTANTIATE_TEST_SUITE_P(Images, GrayTest, ::testing::ValuesIn(kGrays), NameField());

TEST(GrayPixmap, EmptyImageStaysAndASecondCallComesFromTheCache)
{
    EXPECT_TRUE(makeGrayImage(QImage()).isNull());
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(QColor(200, 100, 50));
    const QPixmap pixmap = QPixmap::fromImage(image);
    QPixmap cached;
    EXPECT_EQ(grayPixmapKey(pixmap).toStdString(),
              "$tirel-icon-gray-" + QString::number(static_cast<quint64>(pixmap.cacheKey()), 16).toStdString());
    ASSERT_FALSE(QPixmapCache::find(grayPixmapKey(pixmap), &cached));
    const QPixmap first = makeGrayPixmap(pixmap);
    ASSERT_TRUE(QPixmapCache::find(grayPixmapKey(pixmap), &cached));
    // Equal cache keys mean the same pixmap, not just equal pixels. A pixmap converted anew would
    // have a key of its own, so the next check shows that the second call took the stored one.
    EXPECT_EQ(cached.cacheKey(), first.cacheKey());
    EXPECT_EQ(makeGrayPixmap(pixmap).cacheKey(), first.cacheKey());
    EXPECT_EQ(first.toImage().pixel(0, 0), qRgb(137, 137, 137));
}

// look is 1 for the image alone, 2 for the text alone and 3 for both. When labels is not empty,
// its widest entry is measured in place of text.
struct SizeCase {
    const char* name;
    int look;
    bool image;
    QStringList labels;
    QString text;
};

const SizeCase kSizes[] = {
    {"image only", 1, true, {}, QStringLiteral("New")},
    {"text only", 2, true, {}, QStringLiteral("New")},
    {"text only empty", 2, false, {}, QString()},
    {"image and text", 3, true, {}, QStringLiteral("Reload")},
    {"image and widest label", 3, true, {QStringLiteral("Off"), QStringLiteral("Load images")}, QStringLiteral("Off")},
    {"no image and text", 3, false, {}, QStringLiteral("Stop")},
};

class ButtonSizeTest : public ToolbarImageTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ButtonSizeTest, ImageWidestLabelAndMargins)
{
    const SizeCase& c = GetParam();
    MakeSet(nullptr);
    ToolBarButton button(nullptr);
    button.setText(c.text);
    button.setLabels(c.labels);
    button.setLook(c.look);
    if (c.image)
        button.setToolbarImage(0, 0);
    const QFontMetrics metrics(button.font());
    int label = c.labels.isEmpty() ? metrics.horizontalAdvance(c.text) : 0;
    for (const QString& text : c.labels)
        label = std::max(label, metrics.horizontalAdvance(text));
    // The two blanks are added even to an empty text, so a text-only button without text is still
    // as wide as two blanks and 7 pixels.
    label += metrics.horizontalAdvance(QStringLiteral("  "));
    const int image = c.image ? 32 : 0;
    // A 32 x 32 image on its own gives 39 x 38. In look 3 the wider of image and label sets the
    // width while the heights add up, so without an image the height is the line spacing plus 9.
    const QSize expected = c.look == 1 ? QSize(image + 7, image + 6)
        : c.look == 2                  ? QSize(label + 7, metrics.lineSpacing() + 12)
                                       : QSize(std::max(label, image) + 7, image + metrics.lineSpacing() + 9);
    EXPECT_EQ(button.sizeHint(), expected);
    EXPECT_EQ(button.minimumSizeHint(), expected);
}

INSTANTIATE_TEST_SUITE_P(Images, ButtonSizeTest, ::testing::ValuesIn(kSizes), NameField());

TEST_F(ToolbarImageTest, LookThreeWith32ImageAndForty_PixelLabels)
{
    // Labels 40 pixels wide with two blanks of 8 and a line spacing of 13 give 55 x 54.
    MakeSet(nullptr);
    ToolBarButton button(nullptr);
    // No look is set here, yet the expected size follows the formula for look 3, so a new button
    // must start with image and text.
    button.setToolbarImage(0, 0);
    const QFontMetrics metrics(button.font());
    QString label;
    // The label grows by one letter while the next one still fits, so with its two blanks it stays
    // within 40 pixels. The width is then measured, as it depends on the font.
    while (metrics.horizontalAdvance(label + "i") <= 40 - metrics.horizontalAdvance(QStringLiteral("  ")))
        label += "i";
    button.setLabels({label});
    const int width = metrics.horizontalAdvance(label) + metrics.horizontalAdvance(QStringLiteral("  "));
    EXPECT_EQ(button.sizeHint(), QSize(std::max(width, 32) + 7, 32 + metrics.lineSpacing() + 9));
}

TEST_F(ToolbarImageTest, GreyUntilThePointerComesUnlessButtonColor)
{
    MakeSet("[Toolbar]\nNew=new.png\n");
    ToolBarButton button(nullptr);
    button.setToolbarImage(0, 0);
    const QRgb colour = qRgb(200, 100, 50);
    const QRgb gray = qRgb(137, 137, 137);
    // The file has one colour throughout, so one pixel stands for the whole image. (200, 100, 50)
    // turns into grey 137, which the button shows before the pointer comes.
    EXPECT_EQ(button.shownPixmap().toImage().pixel(5, 5), gray);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHover());
    EXPECT_EQ(button.shownPixmap().toImage().pixel(5, 5), colour);
    EXPECT_EQ(button.icon().pixmap(32, 32).toImage().pixel(5, 5), colour);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHover());
    EXPECT_EQ(button.icon().pixmap(32, 32).toImage().pixel(5, 5), gray);
    button.setEnabled(false);
    // A disabled button must not take up the hover state even though it gets the same enter event.
    QApplication::sendEvent(&button, &enter);
    EXPECT_FALSE(button.isHover());
    button.setEnabled(true);
    // The button is not in the hover state at this point, so the colour can only come from the
    // changed preference, which has to take effect without building the button again.
    prefs->SetButtonColor(1);
    EXPECT_EQ(button.shownPixmap().toImage().pixel(5, 5), colour);
}

}  // namespace
}  // namespace tirel::test
