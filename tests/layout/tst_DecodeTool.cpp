// tests/layout/tst_DecodeTool.cpp
// tirel-render --decode and page images: the report of an image fed in pieces, exit codes, and IMG boxes with their sizes and alternative text.
#include "tests/layout/ImageTestData.h"
#include "tests/layout/RenderToolRun.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace tirel::test {
namespace {

// Gives each test a temporary directory for its input files. A test writes them with Write, runs
// the tool through Render and compares the exit code and the printed report.
class DecodeTool : public ::testing::Test {
protected:
    // Returns the full path for the tool's command line. A file that cannot be opened is reported
    // with EXPECT, since ASSERT cannot be used in a function that returns a value.
    std::string Write(const char* name, const std::string& data)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The size is passed explicitly, so image data with zero bytes in it is written whole.
        file.write(data.data(), static_cast<qint64>(data.size()));
        return path.toStdString();
    }
    // Removed with its files when the fixture is destroyed, so paths from Write are good only
    // within one test.
    QTemporaryDir dir;
};

// Builds the PNG by hand, signature, header, packed rows and end chunk, so its bytes do not come
// from the image writer of a library.
std::string RedPng()
{
    // 3 x 2, every pixel red.
    std::string raw;
    // A row is a filter byte 0 and three RGB triples, 1 + 3 * 3 = 10 bytes. The explicit length is
    // needed because the literal contains zeros.
    for (int y = 0; y < 2; ++y)
        raw += std::string("\0\xFF\0\0\xFF\0\0\xFF\0\0", 10);
    // Holds the upper bound first; compress then overwrites it with the length really used.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    // Cuts off the unused tail of the buffer, which would otherwise end up in the IDAT chunk.
    packed.resize(size);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    TestPng::Put32(ihdr, 3);
    TestPng::Put32(ihdr, 2);
    // Eight bits a sample, colour type 2 for RGB, then the standard compression and filter methods
    // and no interlacing.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    TestPng::Chunk(png, "IHDR", ihdr);
    TestPng::Chunk(png, "IDAT", packed);
    TestPng::Chunk(png, "IEND", "");
    return png;
}

// Feeding single bytes makes the decoder stop and resume at each position in the file. The scaled
// checksum is computed from an image filled with the same red, and the size 0x3 must give an empty
// picture, not an error.
TEST_F(DecodeTool, ARedPngInOneBytePieces)
{
    const std::string file = Write("red.png", RedPng());
    const ToolRun run =
        Render({"--decode", QString::fromStdString(file), "--chunks", "1", "--scale", "6x4", "--scale", "0x3"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "format PNG\nsize 3 2\nrows 2\ndecoded 1\nloop -\nframes 1\nframe 0 3 2 0 crc=cf3e1269\n"
              "scaled 6 4 crc=" +
                  RgbCrc([] {
                      QImage red(6, 4, QImage::Format_RGB32);
                      red.fill(qRgb(255, 0, 0));
                      return red;
                  }()) +
                  "\nscaled 0 3 empty\n");
}

// The pieces vary in size, yet the events must come row by row. The rectangles name their last
// column and row inclusively: 0 0 2 0 is the whole first row of a picture 3 pixels wide.
TEST_F(DecodeTool, EventsAreTheConsumerCallsInOrder)
{
    const std::string file = Write("red.png", RedPng());
    const ToolRun run =
        Render({"--decode", QString::fromStdString(file), "--events", "--random-chunks", "3", "--no-crc"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "format PNG\nevent size 3 2\nevent changed 0 0 2 0\nevent changed 0 1 2 1\nevent end\n"
              "event frame\nsize 3 2\nrows 2\ndecoded 1\nloop -\nframes 1\nframe 0 3 2 0\n");
}

// The report is printed in full even on failure, with size -1 -1 and no frames; the exit code
// tells the caller that nothing was decoded.
TEST_F(DecodeTool, DataThatIsNoImageExitsWithOne)
{
    const std::string file = Write("text.png", "just some text, no picture at all");
    const ToolRun run = Render({"--decode", QString::fromStdString(file)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "format none\nsize -1 -1\nrows 0\ndecoded 1\nloop -\nframes 0\n");
}

// Covers a missing file name, a scale without its second number, --events without --decode and a
// negative scale. They must give 2, not the 1 of data that is no image.
TEST_F(DecodeTool, BadUsageExitsWithTwo)
{
    for (const QStringList& arguments :
         {QStringList {"--decode"}, QStringList {"--decode", "x.png", "--scale", "3"},
          QStringList {"--events", "x.png"}, QStringList {"--decode", "x.png", "--scale", "-1x2"}}) {
        EXPECT_EQ(Render(arguments).exitCode, 2) << arguments.join(' ').toStdString();
    }
}

// Of five images two load. The missing one without alt text shows IMAGE, the broken one shows its
// own text, and the one whose alt is a single space gets no alt box.
TEST_F(DecodeTool, PagesShowImagesAtTheirSizeScaledOrTheirAlternativeText)
{
    // The picture is 120 x 40, so width=60 alone must give a height of 60 * 40 / 120 = 20.
    Write("wide.png", TestPng(2, 8, false, 120, 40).Bytes());
    // Begins with a valid signature but has no proper chunks after it, so it fails later than a
    // file of another type would.
    Write("bad.png", "\x89PNG\r\n\x1a\n garbage");
    const std::string page = Write("page.html",
                                   "<p>a <img id=w src=wide.png width=60> <img src=wide.png> <img src=none.png> "
                                   "<img src=bad.png alt=Broken> <img src=none.png alt=\" \"></p>");
    const ToolRun run = Render({"--boxes", QString::fromStdString(page)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Collects the printed boxes that begin with the given text, each cut down to the words the
    // test compares. Words 2 and 3 are left out, and a line needs at least six words.
    auto lines = [&](const std::string& start) {
        std::vector<std::string> found;
        size_t at = 0;
        while ((at = run.out.find(start, at)) != std::string::npos) {
            // If the last line has no newline this is npos: substr then takes the rest, and the
            // next search finds nothing and ends the loop.
            const size_t end = run.out.find('\n', at);
            const std::string line = run.out.substr(at, end - at);
            // Kind, element, width, height; the text of an alt box.
            std::vector<std::string> words;
            size_t from = 0;
            for (size_t to; (to = line.find(' ', from)) != std::string::npos; from = to + 1)
                words.push_back(line.substr(from, to - from));
            // The loop above stops at the last space, so the final word is added here.
            words.push_back(line.substr(from));
            std::string text = words[0] + ' ' + words[1] + ' ' + words[4] + ' ' + words[5];
            // Alternative text may contain spaces, so it is taken from the line itself and not
            // from the split words.
            const size_t quote = line.find('"');
            if (quote != std::string::npos)
                text += ' ' + line.substr(quote);
            found.push_back(text);
            at = end;
        }
        return found;
    };
    EXPECT_EQ(lines("image IMG"), (std::vector<std::string> {"image IMG#w 60 20", "image IMG 120 40"}));
    const std::vector<std::string> alts = lines("alt IMG");
    ASSERT_EQ(alts.size(), 2u);
    EXPECT_NE(alts[0].find("\"IMAGE\""), std::string::npos);
    EXPECT_NE(alts[1].find("\"Broken\""), std::string::npos);
}

// Runs the whole way from page to picture: the page is rendered to a PNG, which is read back and
// probed at chosen pixels.
TEST_F(DecodeTool, BackgroundAndMarkerImagesArePainted)
{
    // A 16 x 16 tile, green at its top left quarter and white elsewhere, and an 8 x 8 red dot.
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(Qt::white);
    // Only a quarter of the tile is green, so a wrong tiling offset changes the colour at the
    // probed points.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, qRgb(0, 160, 0));
    tile.save(dir.filePath("tile.png"), "PNG");
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(qRgb(220, 0, 0));
    dot.save(dir.filePath("dot.png"), "PNG");
    const std::string page = Write("bg.html",
                                   "<body background=tile.png style=\"margin:0\">"
                                   "<div style=\"background: white url(dot.png) no-repeat; height: 40px; "
                                   "margin: 0 0 0 100px\">x</div>"
                                   "<ul style=\"list-style-image: url(dot.png); background: white; margin: 0\">"
                                   "<li>item</ul></body>");
    const std::string picture = dir.filePath("bg.png").toStdString();
    const ToolRun run = Render(
        {"--width", "300", "--height", "120", "--png", QString::fromStdString(picture), QString::fromStdString(page)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage shot(QString::fromStdString(picture));
    ASSERT_FALSE(shot.isNull());
    // BODY's tiles repeat from the top left; the DIV (inside BODY's 8-pixel margin) has the dot
    // at its top left and white beside it.
    EXPECT_EQ(shot.pixel(3, 3) & 0xFFFFFF, 0x00A000u);
    // Pixel 19 is 16 + 3, the same place in the next tile. The mask drops the alpha byte that
    // pixel() returns on top.
    EXPECT_EQ(shot.pixel(19, 19) & 0xFFFFFF, 0x00A000u);
    EXPECT_EQ(shot.pixel(12, 3) & 0xFFFFFF, 0xFFFFFFu);
    // The DIV starts at 8 + 100 = 108, so its dot covers 108 to 115 across and 8 to 15 down. Pixel
    // 130 lies past it and stays white because of no-repeat.
    EXPECT_EQ(shot.pixel(111, 11) & 0xFFFFFF, 0xDC0000u);
    EXPECT_EQ(shot.pixel(130, 11) & 0xFFFFFF, 0xFFFFFFu);
    // The list item's marker is the dot.
    bool marker = false;
    // Looks for one red pixel in an area, so the marker's exact place is left open. The DIV's dot
    // starts at 108 and cannot be met here.
    for (int y = 40; y < 70 && !marker; ++y)
        for (int x = 0; x < 60 && !marker; ++x)
            marker = (shot.pixel(x, y) & 0xFFFFFF) == 0xDC0000u;
    EXPECT_TRUE(marker);
}

}  // namespace
}  // namespace tirel::test
