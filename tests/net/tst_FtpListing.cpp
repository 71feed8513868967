// tests/net/tst_FtpListing.cpp
// FTP listing lines parsed into directory entries, and the directory page written from them.
#include "tests/net/NetDataCases.h"
#include "tests/support/TestNames.h"
#include "tests/support/TimeZoneGuard.h"
#include "url/loading/FileLoadHandler.h"
#include "url/ftp/FtpListing.h"
#include "url/names/UrlEscape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tirel::test {
namespace {

// 15 June 2026 12:00:00 UTC.
constexpr time_t kJune2026 = 1781524800;

// Gives one entry as one line, such as "0 10 02.01.2001 03:04:58 [f1]": kind, size, date, time and
// the escaped name. The brackets make blanks at either end of a name visible in a failed
// comparison.
std::string DumpEntry(const DirectoryEntry& e)
{
    char line[96];
    std::snprintf(line, sizeof line, "%d %u %02d.%02d.%d %02d:%02d:%02d ", e.kind, e.size, e.Day(), e.Month(), e.Year(),
                  e.Hours(), e.Minutes(), e.Seconds());
    // The parentheses matter: the inner sum is a std::string first, so the char array is joined to
    // a string. Without them the code would try to add two pointers.
    return line + ("[" + EscapeNetData(e.name) + "]\n");
}

std::string DumpListing(FtpListing& listing)
{
    std::string out;
    for (const DirectoryEntry& e : listing.Entries())
        out += DumpEntry(e);
    return out;
}

// Feeds the pieces to one listing in order, so a line may begin in one piece and end in a later
// one. The clock is fixed at June 2026, which keeps the year of entries without one the same on
// any day the tests run.
std::string ParsePieces(const std::vector<std::string>& pieces, size_t capacity = 8192)
{
    FtpListing listing(capacity, kJune2026);
    for (const std::string& piece : pieces)
        listing.Take(piece.data(), piece.size());
    return DumpListing(listing);
}

class FtpListingFiles : public ::testing::TestWithParam<NetDataCase> {};

// The same expected text must come out however the input is cut. The last argument for the cutting
// grows with the seed, from 4 for seed 1 to 37 for seed 12, and the seed is printed so that a
// failing split can be repeated.
TEST_P(FtpListingFiles, WholeAndInPieces)
{
    const NetDataCase& c = GetParam();
    EXPECT_EQ(ParsePieces({c.input}), c.expected) << "whole";
    for (unsigned seed = 1; seed <= 12; ++seed)
        EXPECT_EQ(ParsePieces(RandomNetPieces(c.input, seed, 1 + seed * 3)), c.expected) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Listings, FtpListingFiles,
                         ::testing::ValuesIn(ReadNetDataFolder(TIREL_TEST_DATA "/ftp-listing")),
                         [](const ::testing::TestParamInfo<NetDataCase>& info) { return info.param.name; });

// The twelve forms, each with a line that only it matches first.
struct FormCase {
    const char* name;
    const char* line;
    int form;
    const char* expected;
};

// The expected times show the two-second steps of a DOS time: 03:04:59 in the first row comes back
// as 03:04:58, while even seconds survive. Rows without a year get 2026 from kJune2026, since
// January and February are not later than June.
constexpr FormCase kFormCases[] = {
    {"unix_group_year_seconds", "-rw-r--r-- 1 own grp 10 Jan 2 2001 03:04:59 f1", 1, "0 10 02.01.2001 03:04:58 [f1]\n"},
    {"unix_group_year_minutes", "-rw-r--r-- 1 own grp 10 Jan 2 2001 03:04 f2", 2, "0 10 02.01.2001 03:04:00 [f2]\n"},
    {"unix_year_seconds", "-rw-r--r-- 1 own 10 Jan 2 2001 03:04:06 f3", 3, "0 10 02.01.2001 03:04:06 [f3]\n"},
    {"unix_group_seconds", "drwxr-xr-x 1 own grp 10 Feb 2 03:04:08 f4", 4, "1 10 02.02.2026 03:04:08 [f4]\n"},
    {"unix_seconds", "-rw-r--r-- 1 own 10 Feb 2 03:04:08 f5", 5, "0 10 02.02.2026 03:04:08 [f5]\n"},
    {"unix_group_minutes", "-rw-r--r-- 1 owner group 1234 Jan 15 12:34 name.txt", 6,
     "0 1234 15.01.2026 12:34:00 [name.txt]\n"},
    {"unix_minutes", "-rw-r--r-- 1 owner 1234 Jan 15 12:34 name.txt", 7, "0 1234 15.01.2026 12:34:00 [name.txt]\n"},
    {"dos_dotted", "03.02.2001 04:05 PM 1,000 f8", 8, "0 1000 03.02.2001 04:05:00 [f8]\n"},
    {"dos_dashed", "01-15-00 12:34PM <DIR> sub", 9, "1 0 15.01.2000 12:34:00 [sub]\n"},
    {"unix_links_year", "drwxr-xr-x 2 owner group 512 Mar 3 1999 sub", 10, "1 512 03.03.1999 00:00:00 [sub]\n"},
    {"unix_no_group_year", "-rw-r--r-- x owner 512 Mar 3 1999 f11", 11, "0 512 03.03.1999 00:00:00 [f11]\n"},
    {"unix_no_links_year", "-rw-r--r-- owner 512 Mar 3 1999 f12", 12, "0 512 03.03.1999 00:00:00 [f12]\n"},
};

class FtpListingForms : public ::testing::TestWithParam<FormCase> {};

// Checking the form number as well as the entry catches a line that an earlier, looser form takes
// with the same result. The line end is added here, and the expected names show that neither of
// its characters may end up in the name.
TEST_P(FtpListingForms, MatchedByItsForm)
{
    const FormCase& c = GetParam();
    DirectoryEntry entry;
    int form = 0;
    const std::string line = std::string(c.line) + "\r\n";
    ASSERT_TRUE(FtpListing::ParseListing(line.data(), line.size(), &entry, kJune2026, &form));
    EXPECT_EQ(form, c.form);
    EXPECT_EQ(DumpEntry(entry), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, FtpListingForms, ::testing::ValuesIn(kFormCases),
                         [](const ::testing::TestParamInfo<FormCase>& info) {
                             // The number in front ties a failing test to its form. GoogleTest
                             // needs names that are unique and made of letters, digits and
                             // underscores.
                             return "form" + std::to_string(info.param.form) + "_" + info.param.name;
                         });

// The year of entries without one comes from the UTC date, whatever the local zone says.
struct ClockCase {
    const char* name;
    const char* zone;
    time_t now;
    const char* month;
    int year;
};

// 1 January 2027 02:00 UTC is still 31 December 2026 in New York.
constexpr time_t kNewYear2027 = 1798768800;
// A month later than the current one belongs to last year: in June 2026 "Jul" gives 2025 and "Jun"
// gives 2026. The New York row with "Jan" is the one that tells the clocks apart, because a local
// date of December 2026 would give 2026 instead of 2027.
constexpr ClockCase kClockCases[] = {
    {"utc_december_entry_in_january", "UTC", kNewYear2027, "Dec", 2026},
    {"utc_january_entry_in_january", "UTC", kNewYear2027, "Jan", 2027},
    {"new_york_december_entry_in_january", "America/New_York", kNewYear2027, "Dec", 2026},
    {"new_york_january_entry_in_january", "America/New_York", kNewYear2027, "Jan", 2027},
    {"utc_same_month", "UTC", kJune2026, "Jun", 2026},
    {"new_york_next_month", "America/New_York", kJune2026, "Jul", 2025},
};

class FtpListingClock : public ::testing::TestWithParam<ClockCase> {
protected:
    void SetUp() override { m_zone.emplace(GetParam().zone); }
    void TearDown() override { m_zone.reset(); }

private:
    // Being optional, the guard can be built from the parameter in SetUp and destroyed in
    // TearDown, so it lives just around the test body.
    std::optional<tirel::test::TimeZoneGuard> m_zone;
};

TEST_P(FtpListingClock, CurrentYearRule)
{
    const ClockCase& c = GetParam();
    // The entry has a time in place of a year, which is what brings the current year rule into
    // play. The day is 5 in each case, so only the month varies.
    const std::string line = std::string("-rw-r--r-- 1 o g 1 ") + c.month + " 5 10:00 f\n";
    DirectoryEntry entry;
    ASSERT_TRUE(FtpListing::ParseListing(line.data(), line.size(), &entry, c.now));
    EXPECT_EQ(entry.Year(), c.year);
}

INSTANTIATE_TEST_SUITE_P(Clock, FtpListingClock, ::testing::ValuesIn(kClockCases),
                         [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// Each line arrives complete in its own call. The last name kept is f2045, counted from f0, so the
// limit is 2046 entries and the other 54 of the 2100 lines must show up as dropped.
TEST(FtpListingLimits, EntriesPastTheLimitAreDroppedAndTheRestIsRead)
{
    FtpListing listing(4096, kJune2026);
    for (int i = 0; i < 2100; ++i) {
        const std::string line = "-rw-r--r-- 1 o g 1 Mar 3 1999 f" + std::to_string(i) + "\r\n";
        listing.Take(line.data(), line.size());
    }
    // This has to be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_EQ(listing.Entries().size(), FtpListing::kMaxEntries);
    EXPECT_EQ(listing.Entries().back().name, "f2045");
    EXPECT_EQ(listing.DroppedLines(), 2100u - FtpListing::kMaxEntries);
}

// The long line has 331 characters against a buffer of 100, while its neighbours fit. Neither its
// start nor its tail may appear as an entry, and reading must pick up again at the line after it,
// also when the pieces split the long line.
TEST(FtpListingLimits, LineLongerThanTheBufferIsDroppedWhole)
{
    const std::string longLine = "-rw-r--r-- 1 o g 1 Mar 3 1999 " + std::string(300, 'x') + "\n";
    const std::string text =
        "-rw-r--r-- 1 o g 1 Mar 3 1999 before\n" + longLine + "-rw-r--r-- 1 o g 1 Mar 3 1999 after\n";
    EXPECT_EQ(ParsePieces({text}, 100), "0 1 03.03.1999 00:00:00 [before]\n0 1 03.03.1999 00:00:00 [after]\n");
    for (unsigned seed = 1; seed <= 8; ++seed)
        EXPECT_EQ(ParsePieces(RandomNetPieces(text, seed, 40), 100),
                  "0 1 03.03.1999 00:00:00 [before]\n0 1 03.03.1999 00:00:00 [after]\n")
            << "seed " << seed;
}

// Calls the parser directly, since a line of 9000 characters would not fit the 8192 bytes
// ParsePieces uses by default. A name that is too long is cut to kMaxName and the line still
// counts as parsed.
TEST(FtpListingLimits, NamesOfFourThousandCharactersAndMoreNeverOverflow)
{
    for (size_t length : {3999u, 4000u, 4001u, 9000u}) {
        const std::string line = "-rw-r--r-- 1 o g 1 Mar 3 1999 " + std::string(length, 'n') + "\n";
        DirectoryEntry entry;
        ASSERT_TRUE(FtpListing::ParseListing(line.data(), line.size(), &entry, kJune2026)) << length;
        EXPECT_EQ(entry.name.size(), std::min<size_t>(length, FtpListing::kMaxName)) << length;
    }
}

// The directory page.
DirectoryEntry Entry(uint8_t kind, uint32_t size, const char* name)
{
    DirectoryEntry e;
    e.kind = kind;
    e.size = size;
    e.name = name;
    // DOS date layout: years since 1980 from bit 9, the month from bit 5, the day below. 3 March
    // 1999 is 19 << 9 | 3 << 5 | 3, or 9827. The time is left alone and the pages show it as
    // 00:00:00.
    e.dosDate = static_cast<uint16_t>((1999 - 1980) << 9 | 3 << 5 | 3);
    return e;
}

// One call must write the whole list. The writer reports its position through next, which has to
// equal the number of entries at the end.
std::string Lines(const std::vector<DirectoryEntry>& entries)
{
    std::string out;
    size_t next = 0;
    EXPECT_TRUE(FileLoadHandler::WriteListingEntries(out, entries, &next));
    EXPECT_EQ(next, entries.size());
    return out;
}

// The 25 blanks are two paddings together: 20 fill the name column of 25 after "b.txt", and 5
// right-align the ten characters of "1.00 kB   " in the size column of 15.
TEST(DirectoryPage, EntryLineOfAFile)
{
    EXPECT_EQ(Lines({Entry(0, 1025, "b.txt")}),
              "<IMG SRC=\"internal-unknown\">  <A HREF=\"b.txt\">b.txt</A>" + std::string(25, ' ') +
                  "1.00 kB    03.03.1999  00:00:00\r\n");
}

TEST(DirectoryPage, DirectoriesAndLinksGetTheDirectoryIconAndASlash)
{
    // 21 columns of padding, then the empty size column of 15 and its blank.
    const std::string expected = "<IMG SRC=\"internal-directory\">  <A HREF=\"sub/\">sub/</A>" +
        std::string(21 + 15 + 1, ' ') + "03.03.1999  00:00:00\r\n";
    EXPECT_EQ(Lines({Entry(1, 512, "sub")}), expected);
    EXPECT_EQ(Lines({Entry(2, 7, "sub")}), expected);
}

// The link keeps the full name while the visible text is cut to 21 characters and three dots. That
// makes 24 of the 25 columns, hence one blank, and 8 more put "0 bytes" at the right of its 15.
TEST(DirectoryPage, LongNamesAreCutAndNamesEscaped)
{
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    EXPECT_EQ(Lines({Entry(0, 0, thirty.c_str())}),
              "<IMG SRC=\"internal-unknown\">  <A HREF=\"" + thirty + "\">abcdefghijklmnopqrstu...</A>" +
                  std::string(1 + 8, ' ') + "0 bytes 03.03.1999  00:00:00\r\n");
    // The padding counts "a<b&c" as five characters, before the entities.
    EXPECT_EQ(Lines({Entry(0, 1, "a<b&c")}),
              "<IMG SRC=\"internal-unknown\">  <A HREF=\"a%3Cb&c\">a&lt;b&amp;c</A>" + std::string(20, ' ') +
                  "        1 bytes 03.03.1999  00:00:00\r\n");
    EXPECT_EQ(EscapeUrlName("a b#c%d\"e"), "a%20b%23c%25d%22e");
}

struct SizeCase {
    uint32_t size;
    const char* text;
};

// The edges differ: exactly 1024 is still bytes, but exactly 1048576 is already MB. One byte less
// prints as 1024.00 kB because 1023.999 is rounded up. The three blanks after a unit make it as
// wide as "bytes", so the numbers line up.
constexpr SizeCase kSizeCases[] = {
    {0, "0 bytes"},          {1024, "1024 bytes"},          {1025, "1.00 kB   "},       {1048575, "1024.00 kB   "},
    {1048576, "1.00 MB   "}, {1073741823, "1024.00 MB   "}, {1073741824, "1.00 GB   "}, {4294967295u, "4.00 GB   "},
};

class DirectoryPageSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DirectoryPageSizes, SizeColumn)
{
    EXPECT_EQ(FileLoadHandler::SizeText(GetParam().size), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DirectoryPageSizes, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             return "size_" + std::to_string(info.param.size);
                         });

// The base address loses ";type=d" and gains a slash, so that relative links such as "b.txt"
// resolve inside the directory; the title and heading keep the address as given. An address
// already ending in a slash must not get a second one.
TEST(DirectoryPage, HeadAndFoot)
{
    std::string out;
    FileLoadHandler::WriteListingHead(out, "ftp://u@h/pub/a<b;type=d");
    EXPECT_EQ(out,
              "<HTML>\r\n<HEAD>\r\n<BASE href=\"ftp://u@h/pub/a&lt;b/\">\r\n</HEAD>\r\n"
              "<TITLE>Directory listing of ftp://u@h/pub/a&lt;b;type=d</TITLE>\r\n"
              "<H3>ftp://u@h/pub/a&lt;b;type=d</H3>\r\n<HR>\r\n<PRE>\r\n");
    out.clear();
    FileLoadHandler::WriteListingHead(out, "ftp://h/pub/");
    EXPECT_NE(out.find("<BASE href=\"ftp://h/pub/\">"), std::string::npos);
    out.clear();
    FileLoadHandler::WriteListingFoot(out);
    EXPECT_EQ(out, "</PRE>\r\n<HR>\r\n</BODY>\r\n</HTML>\r\n");
}

}  // namespace
}  // namespace tirel::test
