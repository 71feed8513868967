// tests/ssl/tst_SslNamePattern.cpp
// Server-name patterns: wildcards, classes, groups, negation, syntax errors and the match limits.
#include "ssl/names/NamePattern.h"
#include "tests/ssl/SslPeers.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    const char* subject;
    bool matches;
};

// Compiles afresh and matches once, as the certificate check does.
bool Matches(const char* pattern, const std::string& subject, SSLAlertValue* error = nullptr)
{
    // The arguments true here and false in Compile belong to a complete pattern. The resume test
    // further down uses the opposite pair for the body of a group.
    NamePattern compiled(true);
    compiled.Compile(pattern, false);
    bool matched = false;
    // A pattern that failed to compile is never matched, so the result stays false.
    if (!compiled.Status().IsRaised())
        compiled.Match(subject, 0, matched);
    // The status is read only after the match, because matching can raise an error too, as the
    // runaway test shows. Without an error the caller gets a default value, which makes a plain
    // mismatch distinguishable from a failure.
    if (error != nullptr)
        *error = compiled.Status().IsRaised() ? compiled.Status().Alert() : SSLAlertValue {};
    return matched;
}

class PatternMatchTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternMatchTest, MatchesTheWholeSubject)
{
    const PatternCase& c = GetParam();
    SSLAlertValue error;
    EXPECT_EQ(Matches(c.pattern, c.subject, &error), c.matches) << c.pattern << " / " << c.subject;
    // Rows that do not match must fail quietly; a raised error would also yield false and hide
    // behind the check above.
    EXPECT_EQ(error, SSLAlertValue {});
}

// Some rows fix less obvious rules. Literals ignore case but classes do not, so [A-Z] refuses "b".
// A bar outside a group ends the pattern: "ab|cd" matches "ab" and never "cd". A tilde before a
// literal only looks ahead: "~abc*" refuses "abcd", but on "abd" it takes no characters and the
// star covers the whole subject. A backwards range such as [z-a] accepts its end "a" and nothing
// between.
INSTANTIATE_TEST_SUITE_P(Patterns, PatternMatchTest,
                         ::testing::Values(
                             // `*` spans dots, takes nothing too, but the dot must be there.
                             PatternCase {"star dot name deep host", "*.example.com", "a.b.example.com", true},
                             PatternCase {"star dot name one label", "*.example.com", "www.example.com", true},
                             PatternCase {"star dot name dot alone", "*.example.com", ".example.com", true},
                             PatternCase {"star dot name bare name", "*.example.com", "example.com", false},
                             PatternCase {"star dot name other tail", "*.example.com", "www.example.org", false},
                             PatternCase {"literal other case", "WWW.Example.COM", "www.example.com", true},
                             PatternCase {"literal subject shorter", "www.example.com", "www.example.co", false},
                             PatternCase {"literal subject longer", "www.example.com", "www.example.comx", false},
                             PatternCase {"question mark takes one", "ab?cd", "abxcd", true},
                             PatternCase {"question mark not nothing", "ab?cd", "abcd", false},
                             PatternCase {"end mark between literals", "ab$cd", "abcd", false},
                             PatternCase {"end mark between literals short", "ab$cd", "ab", false},
                             PatternCase {"literal then end mark", "ab$", "ab", true},
                             PatternCase {"range class hit", "[a-c]x", "bx", true},
                             PatternCase {"range class miss", "[a-c]x", "dx", false},
                             PatternCase {"upper range lower letter", "[A-Z]x", "bx", false},
                             PatternCase {"negated range class", "[^a-c]x", "dx", true},
                             PatternCase {"negated range class member", "[^a-c]x", "bx", false},
                             PatternCase {"digit class zero", "[0-9]", "0", true},
                             PatternCase {"literal then class needs a character", "ab[0-9]", "ab", false},
                             PatternCase {"class dash first is member", "[-a]", "-", true},
                             PatternCase {"class escaped bracket", "[\\]]", "]", true},
                             PatternCase {"class backwards range ends only", "[z-a]", "m", false},
                             PatternCase {"class backwards range end", "[z-a]", "a", true},
                             PatternCase {"group first alternative", "ab(cd|ef)", "abcd", true},
                             PatternCase {"group second alternative", "ab(cd|ef)", "abef", true},
                             PatternCase {"group alternative then extra", "ab(cd|ef)", "abcdx", false},
                             PatternCase {"group then literal", "x(ab|cd)y", "xcdy", true},
                             PatternCase {"leading group then literal", "(ab|cd)y", "aby", true},
                             PatternCase {"star before group backtracks", "*(ab|cd)", "xxcd", true},
                             PatternCase {"top level bar first literal", "ab|cd", "ab", true},
                             PatternCase {"top level bar second literal", "ab|cd", "cd", false},
                             PatternCase {"tilde star dropped", "~*abc", "abc", true},
                             PatternCase {"tilde star dropped not wild", "~*abc", "xabc", false},
                             PatternCase {"negated literal zero width", "~abc*", "abd", true},
                             PatternCase {"negated literal zero width refuses", "~abc*", "abcd", false},
                             PatternCase {"double tilde keeps star", "~~*c", "abc", true},
                             PatternCase {"escaped star is literal", "a\\*b", "a*b", true},
                             PatternCase {"escaped star not wild", "a\\*b", "axb", false},
                             PatternCase {"trailing backslash ordinary", "a\\", "a\\", true},
                             PatternCase {"empty pattern empty subject", "", "", true},
                             PatternCase {"empty pattern other subject", "", "a", false},
                             PatternCase {"stars backtrack", "*a*b*c", "xaybzc", true},
                             PatternCase {"stars backtrack fail", "*a*b*c", "xaybz", false}),
                         tirel::test::NameField {});

// Only the description varies; the level is 511 in every case and is written into the check
// itself.
struct ErrorCase {
    const char* name;
    const char* pattern;
    uint32_t description;
};

class PatternErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PatternErrorTest, DoesNotCompile)
{
    const ErrorCase& c = GetParam();
    NamePattern pattern(true);
    pattern.Compile(c.pattern, false);
    ASSERT_TRUE(pattern.Status().IsRaised()) << c.pattern;
    EXPECT_EQ(pattern.Status().Alert(), (SSLAlertValue {511, c.description}));
}

// Syntax errors are reported as 16639, but a group that is never closed gives 336. The runaway
// match below raises 336 as well, so that number alone does not say whether compiling or matching
// failed.
INSTANTIATE_TEST_SUITE_P(Errors, PatternErrorTest,
                         ::testing::Values(ErrorCase {"tilde before bar", "(a~|b)", 16639},
                                           ErrorCase {"bracket outside class", "ab]c", 16639},
                                           ErrorCase {"empty class", "a[]b", 16639},
                                           ErrorCase {"class without end", "a[bc", 16639},
                                           ErrorCase {"class bad escape", "[\\a]", 16639},
                                           ErrorCase {"group without end", "ab(cd|ef", 336}),
                         tirel::test::NameField {});

TEST(NamePatternLimits, TextOfMaximumLengthCompilesLongerDoesNot)
{
    // The limit is inclusive: a text of exactly kMaximumText characters compiles and matches
    // itself, and one more is refused with the same code as bad syntax.
    const std::string fits(NamePattern::kMaximumText, 'a');
    EXPECT_TRUE(Matches(fits.c_str(), fits));
    const std::string longer(NamePattern::kMaximumText + 1, 'a');
    SSLAlertValue error;
    EXPECT_FALSE(Matches(longer.c_str(), longer, &error));
    EXPECT_EQ(error, (SSLAlertValue {511, 16639}));
}

TEST(NamePatternLimits, MissingTextIsASyntaxError)
{
    NamePattern pattern(true);
    // A null text is an error, unlike the empty pattern, which compiles and matches the empty
    // subject.
    pattern.Compile(nullptr, false);
    EXPECT_EQ(pattern.Status().Alert(), (SSLAlertValue {511, 16639}));
}

// Thirty groups of two alternatives before a letter the subject lacks would try about 2^30
// ways; the match gives up instead.
TEST(NamePatternLimits, RunawayBacktrackingGivesUp)
{
    std::string pattern = "x";
    for (int i = 0; i < 30; ++i)
        pattern += "(a|aa)";
    pattern += "b";
    // The thirty groups can take between 30 and 60 letters, so 45 can be covered in a great many
    // ways, each with fifteen groups taking two. Every one of them then meets "c" where "b" is
    // needed, which forces the matcher to try the next.
    const std::string subject = "x" + std::string(45, 'a') + "c";
    SSLAlertValue error;
    EXPECT_FALSE(Matches(pattern.c_str(), subject, &error));
    // Giving up is reported as an error and not just as false, so a caller can tell it from a
    // subject that was tried fully and does not fit.
    EXPECT_EQ(error, (SSLAlertValue {511, 336}));
    // The same pattern still matches a subject it fits.
    EXPECT_TRUE(Matches(pattern.c_str(), "x" + std::string(30, 'a') + "b"));
}

TEST(NamePatternResume, GroupBodyGivesItsNextAlternative)
{
    // The constructor's false and Compile's true set this up as a group body, which keeps its
    // place between calls so that the surrounding pattern can come back for another alternative.
    NamePattern body(false);
    body.Compile("(ab|a|abc)", true);
    ASSERT_FALSE(body.Status().IsRaised());
    ASSERT_TRUE(body.Alternatives());
    bool matched = false;
    // Calls with identical arguments give successive answers, in the order written and not by
    // length: "ab" ends at 2, "a" at 1, "abc" at 3. The fourth call finds nothing left and marks
    // the body exhausted, so the order and number of these calls matter.
    EXPECT_EQ(body.Match("abc", 0, matched), 2u);
    EXPECT_TRUE(matched);
    EXPECT_EQ(body.Match("abc", 0, matched), 1u);
    EXPECT_TRUE(matched);
    EXPECT_EQ(body.Match("abc", 0, matched), 3u);
    EXPECT_TRUE(matched);
    body.Match("abc", 0, matched);
    EXPECT_FALSE(matched);
    EXPECT_TRUE(body.IsExhausted());
}

// The tool prints one line per subject, or the compile error alone.
TEST(NamePatternTool, PrintsMatchesAndErrors)
{
    // Starting from -1 shows whether the tool's exit status was really filled in.
    int status = -1;
    // A subject that does not match is a normal result, so the exit status is still 0.
    EXPECT_EQ(ssltest::Tool({"pattern", "*.example.com", "www.example.com", "example.com"}, &status),
              "match \"www.example.com\"\nnomatch \"example.com\"\n");
    EXPECT_EQ(status, 0);
    // The class is never closed, so the subject gets no line of its own and the exit status
    // becomes 1.
    EXPECT_EQ(ssltest::Tool({"pattern", "a[b", "ab"}, &status), "error 511 16639\n");
    EXPECT_EQ(status, 1);
}

}  // namespace
