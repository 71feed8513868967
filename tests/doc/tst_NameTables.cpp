// tests/doc/tst_NameTables.cpp
// Every name table against the lists it was written from, and the entities against python3.
#include "doc/attr/AttrKeywords.h"
#include "doc/css/CssNames.h"
#include "doc/html/HtmlNames.h"
#include "doc/text/CharacterReferences.h"
#include "doc/text/ColorParser.h"
#include "doc/text/NameTable.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Holds the name tables to independent sources: text fixtures for tags, attributes, CSS names,
// keywords and colours, and python3's own entity list. The list tests pull codes and names out of
// a fixture, look the names up through the public functions, and use ExpectWellFormed to check the
// length buckets those tables carry. Entry counts are fixed as well, so a fixture that is misread
// cannot pass by yielding fewer names. The tests share no state and can run in any order.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(TIREL_TEST_DATA "/names/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "CODE NAME, CODE NAME, ..." as written in the lists.
std::vector<std::pair<int, std::string>> CodeNameList(const std::string& text)
{
    std::vector<std::pair<int, std::string>> entries;
    // Only a number, one blank and a word starting with a letter match, so other text between the
    // entries is skipped: "12 ABC, 13 D-E" gives (12, "ABC") and (13, "D-E").
    const std::regex item(R"((\d+) ([A-Za-z][A-Za-z0-9-]*))");
    for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it)
        entries.emplace_back(std::stoi((*it)[1]), (*it)[2]);
    return entries;
}

// The entries of the table in stored order are sorted by length, and the bucket index
// points at the first entry of each length.
void ExpectWellFormed(const NameTable& table)
{
    // Equal lengths are allowed next to each other; only a shorter name after a longer one breaks
    // the buckets.
    for (int i = 1; i < table.count; ++i)
        EXPECT_LE(std::strlen(table.names[i - 1]), std::strlen(table.names[i])) << table.names[i];
    // Names of one length fill the slots from starts[length] up to, not including, starts[length +
    // 1]. A length without names has two equal starts, so the inner loop does not run for it.
    for (int length = 0; length <= table.maxLength; ++length) {
        for (int i = table.starts[length]; i < table.starts[length + 1]; ++i)
            EXPECT_EQ(static_cast<int>(std::strlen(table.names[i])), length) << table.names[i];
    }
    // The slot after the longest length is the end mark that closes the last bucket, so starts
    // needs maxLength + 2 entries.
    EXPECT_EQ(table.starts[table.maxLength + 1], table.count);
}

std::string Lower(std::string s)
{
    // The cast to unsigned char comes first because tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(NameTables, TagTableMatchesTheList)
{
    const auto list = CodeNameList(ReadFixture("tags.txt"));
    // This has to be an ASSERT: the loop below uses list positions as indexes into the table.
    ASSERT_EQ(list.size(), 102u);
    ExpectWellFormed(HtmlTagTable());
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& [code, name] = list[i];
        // The list is in stored order, so moving an entry fails here even if its lookup still
        // works.
        EXPECT_EQ(HtmlTagTable().names[i], name) << "stored order";
        EXPECT_EQ(GetTagCode(name.c_str(), static_cast<int>(name.size())), code) << name;
        const std::string lower = Lower(name);
        EXPECT_EQ(GetTagCode(lower.c_str(), static_cast<int>(lower.size())), code) << lower;
        EXPECT_STREQ(GetTagName(code), name.c_str());
    }
    // Misses give HE_ANY, including BLOCKQUOTE with one letter added, which a comparison of the
    // prefix alone would accept.
    EXPECT_EQ(GetTagCode("BLINK", 5), HE_ANY);
    EXPECT_EQ(GetTagCode("BLOCKQUOTEX", 11), HE_ANY);
    EXPECT_EQ(GetTagCode("", 0), HE_ANY);
    EXPECT_EQ(GetTagName(HE_ANY), nullptr);
}

TEST(NameTables, AttributeTableMatchesTheList)
{
    const auto list = CodeNameList(ReadFixture("attributes.txt"));
    ASSERT_EQ(list.size(), 154u);
    ExpectWellFormed(HtmlAttrTable());
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& [code, name] = list[i];
        EXPECT_EQ(HtmlAttrTable().names[i], name) << "stored order";
        const std::string lower = Lower(name);
        EXPECT_EQ(GetAttrCode(lower.c_str(), static_cast<int>(lower.size())), code) << lower;
        EXPECT_STREQ(GetAttrName(code), name.c_str());
    }
    // An unknown name and an empty one are told apart here: ATTR_UNKNOWN for the first, ATTR_NONE
    // for the second. Tags give HE_ANY for both.
    EXPECT_EQ(GetAttrCode("data-x", 6), ATTR_UNKNOWN);
    EXPECT_EQ(GetAttrCode("", 0), ATTR_NONE);
    EXPECT_EQ(GetAttrCode("ACCEPT-CHARSETS", 15), ATTR_UNKNOWN);
}

TEST(NameTables, CssPropertiesMatchTheListAndItsBuckets)
{
    const auto list = CodeNameList(ReadFixture("css-properties.txt"));
    ASSERT_EQ(list.size(), 108u);
    ExpectWellFormed(CssPropertyTable());
    for (const auto& [code, name] : list) {
        // A property's code is its index in the table, so reordering the names changes the codes.
        EXPECT_STREQ(CssPropertyTable().names[code], name.c_str());
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(GetCssProperty(upper.c_str(), static_cast<int>(upper.size())), code) << name;
    }
    // "lengths 3 from 0, 4 from 1, ..., 20 and 21 from 107, end 108"
    const std::string buckets = ReadFixture("css-property-buckets.txt");
    // The optional second number covers two lengths with a common start. With "20 and 21 from 107"
    // and the end at 108, bucket 20 is empty and the name at 107 has 21 characters.
    const std::regex item(R"((\d+)(?: and (\d+))? from (\d+))");
    int checked = 0;
    for (std::sregex_iterator it(buckets.begin(), buckets.end(), item), end; it != end; ++it) {
        const int from = std::stoi((*it)[3]);
        EXPECT_EQ(CssPropertyTable().starts[std::stoi((*it)[1])], from) << it->str();
        if ((*it)[2].matched) {
            EXPECT_EQ(CssPropertyTable().starts[std::stoi((*it)[2])], from) << it->str();
        }
        // Matches are counted, not lengths, so "20 and 21 from 107" adds one.
        ++checked;
    }
    EXPECT_EQ(checked, 18);
    EXPECT_EQ(CssPropertyTable().starts[22], 108);
    // At 22 characters the name is one longer than the longest property, where the index holds
    // only its end mark.
    EXPECT_EQ(GetCssProperty("background-attachmentx", 22), -1);
}

TEST(NameTables, CssValuesMatchTheList)
{
    const auto list = CodeNameList(ReadFixture("css-values.txt"));
    ASSERT_EQ(list.size(), 153u);
    ExpectWellFormed(CssValueTable());
    for (const auto& [code, name] : list) {
        EXPECT_EQ(GetCssValueCode(name.c_str(), static_cast<int>(name.size())), code) << name;
        // The code must lead back to the same spelling. Stored order is not compared for the
        // values, unlike for tags and attributes.
        EXPECT_STREQ(GetCssValueName(code), name.c_str());
    }
    EXPECT_EQ(GetCssValueCode("XX-LARGE", 8), 134);
    EXPECT_EQ(GetCssValueCode("table-column-groupx", 19), -1);
    // A code without a value gives null, so callers have to check before using the name.
    EXPECT_EQ(GetCssValueName(45), nullptr);
}

TEST(NameTables, PseudoClassesAndMedia)
{
    const std::string fixture = ReadFixture("pseudo-classes.txt");
    // Cuts out the part between "): " and " (bit 11", so that words and numbers around the list
    // are not taken for entries. The 3 skips the characters of "): " itself.
    const size_t from = fixture.find("): ") + 3;
    const std::string text = fixture.substr(from, fixture.find(" (bit 11") - from);
    // The name comes before its number here, the reverse of what CodeNameList reads.
    const std::regex item(R"(([a-z-]+) (\d+))");
    int count = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it) {
        const std::string name = (*it)[1];
        EXPECT_EQ(GetCssPseudoClass(name.c_str(), static_cast<int>(name.size())), std::stoi((*it)[2])) << name;
        ++count;
    }
    EXPECT_EQ(count, 11);
    ExpectWellFormed(CssPseudoClassTable());
    EXPECT_EQ(GetCssPseudoClass("HOVER", 5), CSS_PSEUDO_HOVER);
    EXPECT_EQ(GetCssPseudoClass("first-letterx", 13), CSS_PSEUDO_UNKNOWN);
    // The last argument set to true makes the comparison ignore case; with false, "PRINT" is
    // unknown. "all" sets the twelve low bits, 0xFFF.
    EXPECT_EQ(ParseCssMedia("PRINT", 5, true), CSS_MEDIA_PRINT);
    EXPECT_EQ(ParseCssMedia("PRINT", 5, false), CSS_MEDIA_UNKNOWN);
    EXPECT_EQ(ParseCssMedia("all", 3, false), 0xFFF);
    EXPECT_EQ(ParseCssMedia("projection", 10, false), CSS_MEDIA_PROJECTION);
    EXPECT_EQ(ParseCssMedia("tv", 2, true), CSS_MEDIA_UNKNOWN);
}

TEST(NameTables, AttributeKeywordsMatchTheTable)
{
    const std::string text = ReadFixture("attr-keywords.txt");
    // Reads pairs of table cells such as "| 41 | pushbutton |". The closing bar is left unread, so
    // it can open the next pair on the same row.
    const std::regex cell(R"(\|\s*(\d+)\s*\|\s*([a-z]+)\s*)");
    int count = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), cell), end; it != end; ++it) {
        const std::string name = (*it)[2];
        EXPECT_EQ(GetAttrKeyword(name.c_str(), static_cast<int>(name.size())), std::stoi((*it)[1])) << name;
        ++count;
    }
    EXPECT_EQ(count, 44);
    ExpectWellFormed(AttrKeywordTable());
    EXPECT_EQ(GetAttrKeyword("PushButton", 10), KW_PUSHBUTTON);
    EXPECT_EQ(GetAttrKeyword("pushbuttons", 11), KW_NONE);
}

TEST(NameTables, ColoursMatchTheList)
{
    std::string text = ReadFixture("colours.txt");
    while (!text.empty() && (text.back() == '\n' || text.back() == '.'))
        text.pop_back();
    std::stringstream in(text);
    std::string item;
    int count = 0;
    // An item such as " red FF0000" is split at blanks, which also drops the space after the
    // comma; the second field is read as hexadecimal.
    while (std::getline(in, item, ',')) {
        std::stringstream fields(item);
        std::string name;
        std::string hex;
        fields >> name >> hex;
        if (name == "liceBlue")
            name = "AliceBlue";  // the list lost the first letter of this name
        EXPECT_EQ(GetColorByName(name.c_str(), static_cast<int>(name.size())), std::stoi(hex, nullptr, 16)) << name;
        const std::string lower = Lower(name);
        EXPECT_EQ(GetColorByName(lower.c_str(), static_cast<int>(lower.size())), std::stoi(hex, nullptr, 16));
        ++count;
    }
    EXPECT_EQ(count, 485);
    ExpectWellFormed(ColorNameTable());
    // Looking up the listed names cannot reveal extra ones in the table, so its own size is
    // compared too.
    EXPECT_EQ(ColorNameTable().count, 485);
    EXPECT_EQ(GetColorByName("liceBlue", 8), -1);
    EXPECT_EQ(GetColorByName("LightGoldenrodYellowX", 21), -1);
}

TEST(NameTables, EntitiesAreThoseOfHtml4AndFiveUpperCaseNames)
{
    QProcess python;
    // Prints one "name code" pair per line from Python's html.entities, which makes this test need
    // a python3 on the path.
    python.start("python3",
                 {"-c",
                  "import html.entities as e\n"
                  "for n, c in e.name2codepoint.items(): print(n, c)"});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    std::stringstream in(python.readAllStandardOutput().toStdString());
    std::string name;
    int code = 0;
    int count = 0;
    while (in >> name >> code) {
        EXPECT_EQ(GetEntityValue(name.c_str(), static_cast<int>(name.size())), code) << name;
        ++count;
    }
    EXPECT_EQ(count, 252);
    // The 252 names from Python and the five upper case ones below make 257.
    EXPECT_EQ(EntityTable().count, 257);
    ExpectWellFormed(EntityTable());
    const std::pair<const char*, int> upper[] = {{"GT", 62}, {"LT", 60}, {"AMP", 38}, {"QUOT", 34}, {"COPY", 169}};
    for (const auto& [n, c] : upper)
        EXPECT_EQ(GetEntityValue(n, static_cast<int>(std::strlen(n))), c) << n;
    // Case has to count, because HTML has pairs such as Eacute and eacute that stand for different
    // characters.
    EXPECT_EQ(GetEntityValue("Amp", 3), -1) << "names are compared with case";
    EXPECT_EQ(GetEntityValue("NBSP", 4), -1);
}

TEST(NameTables, EmptyElementTypes)
{
    const int empty[] = {HE_HR,    HE_BR,    HE_IMG,   HE_WBR,    HE_AREA,    HE_META,    HE_BASE,    HE_LINK,
                         HE_INPUT, HE_FRAME, HE_PARAM, HE_KEYGEN, HE_ISINDEX, HE_BGSOUND, HE_BASEFONT};
    int count = 0;
    // Walks the codes from HE_A to HE_BLOCKQUOTE and counts the empty types. Fifteen in total,
    // together with the fifteen distinct types checked below, proves that no other type in the
    // range is empty.
    for (int type = HE_A; type <= HE_BLOCKQUOTE; ++type) {
        if (IsEmptyElementType(type))
            ++count;
    }
    EXPECT_EQ(count, 15);
    for (int type : empty)
        EXPECT_TRUE(IsEmptyElementType(type)) << GetTagName(type);
    // COL counts as having content here although HTML 4 defines it as empty.
    EXPECT_FALSE(IsEmptyElementType(HE_COL));
    EXPECT_FALSE(IsEmptyElementType(HE_ANY));
}

}  // namespace
