// tests/core/tst_PrefsKeys.cpp
// Every preference key: the raw value read, the cached value with its clamp, and its setter with and without a fixed entry.
#include "core/Prefs.h"
#include "core/PrefsFile.h"
#include "core/PrefsKeyTable.h"

#include "tests/core/PrefsFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace {

using tirel::test::PrefsFixture;

// Turns a C string that may be null into text that can be compared and printed. Building a
// std::string from a null pointer is undefined, so null becomes the marker <null>.
// ReadsCachesAndSets uses the same marker for a null getValue, and the two literals have to stay
// equal or the cases with an unset text fail.
std::string Str(const char* text)
{
    // An empty string is not null and passes through as empty text. The raw check needs this
    // difference: the file line "Save Dir=" has to read back from the store as an empty text,
    // while a key that the store does not find would show up as <null> and fail.
    return text ? text : "<null>";
}

// Packs the four numbers into one text in the same form as the ini value, commas without spaces,
// so a single comparison checks every number and their order. A usable "10,20,30,40" comes back
// unchanged, while "10,20,30" with its missing number comes back as "-1,-1,-1,-1".
std::string Position(const Prefs& p)
{
    // The variables start without a value, so the getter has to write all four even when the
    // stored text is unusable. The rows that expect "-1,-1,-1,-1" depend on that.
    int x, y, width, height;
    p.GetShowLinkDialogPosition(&x, &y, &width, &height);
    // The result can differ from the cached text, which is kept as written. For "10,20,30,40x" the
    // dump still shows the x, but the numbers joined here are 10, 20, 30 and 40. For "1,2,3,4" the
    // dump shows the text, and the getter refuses it with four times -1.
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," + std::to_string(height);
}

// Gives GetUserAgentTemplate, which fills a buffer and returns a number, the form the get column
// needs: one function that returns text. A result of zero means that there is no template and
// becomes empty text here, so the row with an empty UA value expects "" and not <null>.
std::string Template(Prefs& p)
{
    // The buffer starts with a word that no row expects. A call that reports success without
    // writing would therefore return "untouched" and fail the comparison, instead of passing by
    // luck on an empty buffer.
    char buffer[64] = "untouched";
    // The return value decides, not the buffer, because after a result of zero the buffer may
    // still hold its starting text. The placeholders are not filled in on the way: " Agent/%s (%s)
    // " arrives as "Agent/%s (%s)", trimmed but with both %s in place.
    return p.GetUserAgentTemplate(buffer, sizeof buffer) ? buffer : "";
}

// One row describes the whole life of a key: the text in the file, the cached value after reading,
// the setter call and the value after it, and what changes when the key is in the fixed file.
// ReadsCachesAndSets and FixedEntryWinsOverSetter both run over the same rows and read different
// columns. The rows are filled by position, so a new field in the middle shifts the meaning of
// every column behind it.
struct KeyCase {
    // The section is part of a key's identity. Cache Docs exists under both "Disk Cache" and
    // "Cache", and Red under "Link", "Visited link" and "Background", each with its own setter, so
    // every lookup joins section and key with a bar, as in "Link|Red".
    const char* section;
    // Goes into the ini file character by character, including spaces and brackets as in "Expiry
    // (Hours)". The same section and key may appear in several rows to cover more inputs: Scale
    // under "User Prefs" is read from 105, 5 and 70010.
    const char* key;
    // Spaces around the value are kept when the file is written, so that trimming is tested too.
    // An empty text means that the key is present without a value, which is not the same as a
    // missing key. It must not be null, because it is streamed and turned into a string without a
    // check.
    const char* raw;                                // the value in the file ("$HOME" and "$DATA" are replaced)
    // Holds the result of the key's own reading rule. Some values are limited, such as 300 to 255
    // for Max Direct History Lines. Some keep just their low bits: 70000 - 65536 = 4464 for the
    // expiry parts, 300 - 256 = 44 for a colour part. Scale goes down to a multiple of ten, 105 to
    // 100. Others fall back: a Left Margin of 600 becomes 100, not the nearest limit.
    const char* cached;                             // the cached value after reading; null: no text
    // A plain function pointer is enough because the lambdas capture nothing. Setters that return
    // nothing are wrapped with the comma operator, as in (p.SetLinkColor(0x123456), -1). The home
    // path is passed in because it is known only at run time; the "Tirel Directory" row builds its
    // new directory from it, and the others ignore it.
    int (*set)(Prefs& p, const std::string& home);  // -1 from a setter without result
    // The setter's rule need not match the reading rule. Warn Insecure Form reads 5 as 5, but its
    // setter turns 5 into 1. HTTP Error Strategy reads -1 as 2, yet its setter keeps 7.
    // SetLinkColor(0x123456) puts the lowest byte into red, so red is 0x56 = 86, green 0x34 = 52
    // and blue 0x12 = 18. The marks $HOME and $DATA are replaced here too.
    const char* after;                              // the cached value after a successful setter
    // Has to agree with set: where it is false, set and after are null and the tests stop before
    // using them. It is also false in the extra rows of a key that has a setter, such as the
    // second and third Scale rows, which add just another reading.
    bool hasSetter;
    // Compared only when the call did not yield -1, so in the rows with a wrapped setter the
    // number stands here without being read.
    int result;                    // the setter's result without a fixed entry
    // Usually 0, for a refused write, but it does not tell by itself whether the value changed.
    // UseWindowsDefaultUISettings gives 1 while its cached value stays as it was, and Open Dir
    // gives 0 although its cached value does change. That is why the cached value has a column of
    // its own.
    int fixedResult;               // the setter's result when the fixed file holds the key
    // Where this is true, the cached value and the store differ after the call. For Open Dir fixed
    // at /data/open, the setter caches /data/files for the running program, while the store goes
    // on giving /data/open. The colour parts, the help window geometry and the import records
    // behave the same way.
    bool fixedCaches;              // the setter caches its value even when refused
    // Null where the row checks the value through the dump alone, as for the margins and colour
    // parts. It takes a non-const Prefs, and each lambda turns its result into text: numbers
    // through std::to_string, pointers through Str, and the two special cases through Position and
    // Template.
    std::string (*get)(Prefs& p);  // the named getter, where there is one
    // Separate from cached because a getter may work on more than its own key. Max Window History
    // Lines is cached as 0, but its getter gives 1. Size H is cached as 1, while GetSizeH gives
    // 67536, which is 1 * 65536 plus 2000 from the Size key that the file leaves out. Null stands
    // for a getter that returns null; without a getter the column is not read.
    const char* getValue;
};

// GoogleTest finds this overload through the namespace of KeyCase and uses it to describe the
// parameter of a failing test. The tests are numbered and not named, so this text, such as
// "Printer|Scale=10", is what leads back to the row. The raw value is part of it because several
// rows can share one key.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.section << "|" << c.key << "=" << c.raw;
}

// Every key that the key table reads needs at least one row here, which PrefsKeyTableTest checks.
// A setter that writes several keys has a row for each of them. SetFigsExpiry(1, 2, 3) is called
// in three rows that expect 1, 2 and 3, so swapped arguments would show, and SetSounds gets its
// text in a different position in each row with null in the others. Keys with limits have further
// rows for values below, above or inside the range.
const KeyCase keyCases[] = {
    {"User Prefs", "Special URL", "http://maker.example/", "http://maker.example/", nullptr, nullptr, false, 1, 0, false, nullptr, "http://maker.example/"},
    {"User Agent", "Spoof UserAgent ID", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return (p.SetUserAgentSpoofing(3, 1), -1); }, "3", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetSpoofUserAgentID()); }, "3"},
    {"User Agent", "Mozilla Three", "1", "1", nullptr, nullptr, false, 1, 0, false, nullptr, "1"},
    {"User Agent", "Spoof Version Code", "0", "1", [](Prefs& p, const std::string& home) { (void)home; return (p.SetUserAgentSpoofing(2, 0), -1); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetSpoofVersionCode()); }, "1"},
    {"User Prefs", "Max Direct History Lines", "300", "255", [](Prefs& p, const std::string& home) { (void)home; return p.SetMaxDirectHistoryLines(-300); }, "-255", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxDirectHistoryLines()); }, "255"},
    {"User Prefs", "Max Viewer History Lines", "-7", "-7", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxViewerHistoryLines()); }, "-7"},
    {"User Prefs", "Max Window History Lines", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetMaxWindowHistoryLines(300); }, "255", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxWindowHistoryLines()); }, "1"},
    {"User Prefs", "Max Global History Lines", "-20000", "-9999", [](Prefs& p, const std::string& home) { (void)home; return p.SetMaxGlobalHistoryLines(20000); }, "9999", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxGlobalHistoryLines()); }, "-9999"},
    {"User Prefs", "Tirel Directory", "$HOME/conf", "$HOME/conf", [](Prefs& p, const std::string& home) { (void)home; return p.SetUserDirectory((home + "/other").c_str()); }, "$HOME/other", true, 1, 0, false, [](Prefs& p) { return Str(p.GetUserDirectory()); }, "$HOME/conf"},
    {"User Prefs", "Cache Directory4", "$HOME/my cache", "$HOME/my cache", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetCacheDirectory()); }, "$HOME/my cache"},
    {"User Prefs", "Home URL", " http://home.example/ ", "http://home.example/", [](Prefs& p, const std::string& home) { (void)home; return p.SetHomeURL("http://new.example/"); }, "http://new.example/", true, 1, 0, false, [](Prefs& p) { return Str(p.GetHomeURL()); }, "http://home.example/"},
    {"User Prefs", "Help Directory", "$HOME/helpdocs", "$HOME/helpdocs", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetHelpDirectory()); }, "$HOME/helpdocs"},
    {"Link", "Expiry", "150", "99", [](Prefs& p, const std::string& home) { (void)home; return p.SetLinkExpiry(-3, 4); }, "0", true, 1, 0, false, nullptr, "99"},
    {"Link", "Expiry (Hours)", "-3", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetLinkExpiry(1, 200); }, "99", true, 1, 0, false, nullptr, "0"},
    {"State", "Run", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "Offline Mode", "7", "7", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetOfflineMode()); }, "7"},
    {"Saved Settings", "Open Dir", "/data/open", "/data/open", [](Prefs& p, const std::string& home) { (void)home; return p.SetOpenDirFromFile("/data/files/x.txt"); }, "/data/files", true, 1, 0, true, [](Prefs& p) { return Str(p.GetOpenDir()); }, "/data/open"},
    {"Saved Settings", "Save Dir", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetSaveDirFromFile("/data/saved/y"); }, "/data/saved", true, 1, 0, true, [](Prefs& p) { return Str(p.GetSaveDir()); }, nullptr},
    {"Personal Info", "First Name", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetFirstName(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetFirstName()); }, "Text Value"},
    {"Personal Info", "Surname", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetSurname(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSurname()); }, "Text Value"},
    {"Personal Info", "Address", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetAddress(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetAddress()); }, "Text Value"},
    {"Personal Info", "City", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetCity(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetCity()); }, "Text Value"},
    {"Personal Info", "State", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetState(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetState()); }, "Text Value"},
    {"Personal Info", "Country", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetCountry(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetCountry()); }, "Text Value"},
    {"Personal Info", "Telephone", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetTelephone(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetTelephone()); }, "Text Value"},
    {"Personal Info", "Telefax", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetTelefax(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetTelefax()); }, "Text Value"},
    {"Personal Info", "EMail", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetEMail(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetEMail()); }, "Text Value"},
    {"Personal Info", "Home Page", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetHomePage(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetHomePage()); }, "Text Value"},
    {"Personal Info", "Special 1", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetSpecialInfo(0, " one "); }, "one", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSpecial1()); }, "Text Value"},
    {"Personal Info", "Special 2", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetSpecialInfo(1, "two"); }, "two", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSpecial2()); }, "Text Value"},
    {"Personal Info", "Special 3", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetSpecialInfo(2, "three"); }, "three", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSpecial3()); }, "Text Value"},
    {"User Prefs", "Warn Insecure Form", "5", "5", [](Prefs& p, const std::string& home) { (void)home; return p.SetWarnInsecureForm(5); }, "1", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetWarnInsecureForm()); }, "5"},
    {"Adv User Prefs", "HTTP Accept", " text/html ", "text/html", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetHTTPAccept()); }, "text/html"},
    {"Adv User Prefs", "HTTP Accept", "", nullptr, nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetHTTPAccept()); }, nullptr},
    {"Adv User Prefs", "HTTP Accept Charset", " text/html ", "text/html", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetHTTPAcceptCharset()); }, "text/html"},
    {"Adv User Prefs", "HTTP Accept Charset", "", nullptr, nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetHTTPAcceptCharset()); }, nullptr},
    {"Adv User Prefs", "HTTP Accept Language", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetHTTPAcceptLanguage("de, en"); }, "de, en", true, 1, 0, false, [](Prefs& p) { return Str(p.GetHTTPAcceptLanguage()); }, nullptr},
    {"User Prefs", "ToolBar Type", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetToolbarType(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetToolBarType()); }, "7"},
    {"User Prefs", "Button Type", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetButtonType(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetButtonType()); }, "7"},
    {"User Prefs", "Button Border", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetButtonBorder(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetButtonBorder()); }, "7"},
    {"User Prefs", "Button Color", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetButtonColor(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetButtonColor()); }, "7"},
    {"User Prefs", "Status Line", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetStatusLine(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetStatusLine()); }, "7"},
    {"User Prefs", "Auto Tile", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetAutoTile(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAutoTile()); }, "7"},
    {"User Prefs", "New Window", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetNewWindow(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetNewWindow()); }, "7"},
    {"User Prefs", "Load Figures", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetFigureMode(3); }, "1", true, 1, 1, true, [](Prefs& p) { return std::to_string(p.GetLoadFigures()); }, "0"},
    {"User Prefs", "Show Figures", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetFigureMode(2); }, "1", true, 1, 0, true, [](Prefs& p) { return std::to_string(p.GetShowFigures()); }, "0"},
    {"User Prefs", "Popup Button Help", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetPopupButtonHelp(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetPopupButtonHelp()); }, "7"},
    {"User Prefs", "Popup Link Address", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetPopupLinkAddress(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetPopupLinkAddress()); }, "7"},
    {"User Prefs", "Display Link Title", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "Show Clock", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowClock(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowClock()); }, "7"},
    {"User Prefs", "Show Problem Dialog", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowProblemDialog(5); }, "5", true, 1, 0, false, nullptr, "7"},
    {"User Prefs", "ProgressBar Position", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetProgressBarPosition(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetProgressBarPosition()); }, "7"},
    {"Fixed URLs", "Search", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, nullptr, "Text Value"},
    {"INSTALL", "UPGRADE", "true", "1", [](Prefs& p, const std::string& home) { (void)home; return p.ClearUpgradeFlag(); }, "0", true, 1, 0, true, nullptr, "1"},
    {"INSTALL", "UPGRADE", " yes ", "0", nullptr, nullptr, false, 1, 0, false, nullptr, "0"},
    {"User Prefs", "Minimum Font Size", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetMinimumFontSize(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMinimumFontSize()); }, "7"},
    {"Link", "Red", "300", "44", [](Prefs& p, const std::string& home) { (void)home; return (p.SetLinkColor(0x123456), -1); }, "86", true, 1, 0, true, nullptr, "44"},
    {"Link", "Green", "-1", "255", [](Prefs& p, const std::string& home) { (void)home; return (p.SetLinkColor(0x123456), -1); }, "52", true, 1, 0, true, nullptr, "255"},
    {"Link", "Blue", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return (p.SetLinkColor(0x123456), -1); }, "18", true, 1, 0, true, nullptr, "7"},
    {"Visited link", "Red", "300", "44", [](Prefs& p, const std::string& home) { (void)home; return (p.SetVisitedLinkColor(0x123456), -1); }, "86", true, 1, 0, true, nullptr, "44"},
    {"Visited link", "Green", "-1", "255", [](Prefs& p, const std::string& home) { (void)home; return (p.SetVisitedLinkColor(0x123456), -1); }, "52", true, 1, 0, true, nullptr, "255"},
    {"Visited link", "Blue", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return (p.SetVisitedLinkColor(0x123456), -1); }, "18", true, 1, 0, true, nullptr, "7"},
    {"Visited link", "Color", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return (p.SetVisitedLinkStyle(4, 0, 0), -1); }, "4", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetVisitedLinkUseColor()); }, "3"},
    {"Visited link", "Underline", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return (p.SetVisitedLinkStyle(0, 4, 0), -1); }, "4", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetVisitedLinkUnderline()); }, "3"},
    {"Visited link", "StrikeThrough", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return (p.SetVisitedLinkStyle(0, 0, 4), -1); }, "4", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetVisitedLinkStrikeThrough()); }, "3"},
    {"Background", "Red", "300", "44", [](Prefs& p, const std::string& home) { (void)home; return (p.SetBackgroundColor(0x123456), -1); }, "86", true, 1, 0, true, nullptr, "44"},
    {"Background", "Green", "-1", "255", [](Prefs& p, const std::string& home) { (void)home; return (p.SetBackgroundColor(0x123456), -1); }, "52", true, 1, 0, true, nullptr, "255"},
    {"Background", "Blue", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return (p.SetBackgroundColor(0x123456), -1); }, "18", true, 1, 0, true, nullptr, "7"},
    {"Link", "Color", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return (p.SetLinkStyle(4, 0, 0, 0, 0), -1); }, "4", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetLinkUseColor()); }, "3"},
    {"Link", "Underline", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return (p.SetLinkStyle(0, 4, 0, 0, 0), -1); }, "4", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetLinkUnderline()); }, "3"},
    {"Link", "StrikeThrough", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return (p.SetLinkStyle(0, 0, 4, 0, 0), -1); }, "4", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetLinkStrikeThrough()); }, "3"},
    {"Link", "Frame", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return (p.SetLinkStyle(0, 0, 0, 4, 0), -1); }, "4", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetLinkFrame()); }, "3"},
    {"Link", "Force Image Frame", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return (p.SetLinkStyle(0, 0, 0, 0, 4), -1); }, "4", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetForceImageFrame()); }, "3"},
    {"User Prefs", "Button Directory", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetButtonDirectory(" /b/dir "); }, "/b/dir", true, 1, 0, false, [](Prefs& p) { return Str(p.GetButtonDirectory()); }, nullptr},
    {"User Prefs", "Button Set", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetButtonSet(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetButtonSet()); }, "Text Value"},
    {"User Prefs", "Button Separators", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetButtonSeparators(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetButtonSeparators()); }, "7"},
    {"User Prefs", "Save Windows", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetSaveWindows(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetSaveWindows()); }, "7"},
    {"System", "Ask Save Windows Exit", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "Show Menu", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowMenu(5); }, "5", true, 1, 0, false, nullptr, "7"},
    {"User Prefs", "Show ScrollBars", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowScrollBars(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowScrollBars()); }, "7"},
    {"User Prefs", "Show Window ToolBars", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowWindowToolBars(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowWindowToolBars()); }, "7"},
    {"User Prefs", "Show Window Size", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowWindowSize(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowWindowSize()); }, "7"},
    {"User Prefs", "Scale", "105", "100", [](Prefs& p, const std::string& home) { (void)home; return p.SetScale(5000); }, "1000", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetScale()); }, "100"},
    {"User Prefs", "Scale", "5", "20", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetScale()); }, "20"},
    {"User Prefs", "Scale", "70010", "1000", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetScale()); }, "1000"},
    {"User Prefs", "WBMP Scale", "5000", "1000", [](Prefs& p, const std::string& home) { (void)home; return p.SetWBMPScale(15); }, "20", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetWBMPScale()); }, "1000"},
    {"Extensions", "Frames", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetFrames(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetFrames()); }, "7"},
    {"Extensions", "IFrames", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetIFrames(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetIFrames()); }, "7"},
    {"Extensions", "Frames Show Active", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetFramesShowActive(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetFramesShowActive()); }, "7"},
    {"Extensions", "Scripting", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetScripting(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetScripting()); }, "7"},
    {"Extensions", "Plugins", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetPlugins(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetPlugins()); }, "7"},
    {"Extensions", "Security", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "Invert Active Element", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetInvertActiveElement(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetInvertActiveElement()); }, "7"},
    {"User Prefs", "Progress Button Type", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetProgressButtonType(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetProgressButtonType()); }, "7"},
    {"User Prefs", "Button Width Type", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetButtonWidthType(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetButtonWidthType()); }, "7"},
    {"User Prefs", "Underline List Items", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetUnderlineListItems(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUnderlineListItems()); }, "7"},
    {"User Prefs", "Tables Enabled", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetTablesEnabled(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetTablesEnabled()); }, "7"},
    {"User Prefs", "UseWindowsDefaultUISettings", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return p.SetUseWindowsDefaultUISettings(0); }, "0", true, 1, 1, false, [](Prefs& p) { return std::to_string(p.GetUseWindowsDefaultUISettings()); }, "1"},
    {"User Prefs", "EnableLastActiveChildOnDocWindowChange", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetEnableLastActiveChildOnDocWindowChange(5); }, "5", true, 1, 0, false, nullptr, "7"},
    {"ShowLinkDialog", "Sort", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowLinkDialogSort(5); }, "5", true, 1, 0, false, nullptr, "7"},
    {"ShowLinkDialog", "ShowURL", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowLinkDialogShowURL(5); }, "5", true, 1, 0, false, nullptr, "7"},
    {"ShowLinkDialog", "FirstLetterCycle", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowLinkDialogFirstLetterCycle(5); }, "5", true, 1, 0, false, nullptr, "7"},
    {"ShowLinkDialog", "WindowPosition", "10,20,30,40", "10,20,30,40", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowLinkDialogPosition(5, 6, 7, 8); }, "5,6,7,8", true, 1, 0, true, [](Prefs& p) { return Position(p); }, "10,20,30,40"},
    {"ShowLinkDialog", "WindowPosition", "1,2,3,4", "1,2,3,4", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Position(p); }, "-1,-1,-1,-1"},
    {"ShowLinkDialog", "WindowPosition", "10,20,30", "10,20,30", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Position(p); }, "-1,-1,-1,-1"},
    {"ShowLinkDialog", "WindowPosition", "10,20,30,40x", "10,20,30,40x", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Position(p); }, "10,20,30,40"},
    {"User Prefs", "EnableComboAutoComplete", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "Show Splash Screen", "7", "7", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowSplashScreen()); }, "7"},
    {"User Prefs", "Show Exit Dialog", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowExitDialog(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowExitDialog()); }, "7"},
    {"User Prefs", "FullScreenCoverTaskbar", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetTableDrivenFlag(0, 5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetTableDrivenFlag(0)); }, "0"},
    {"User Prefs", "FullScreenHideMenu", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return p.SetTableDrivenFlag(1, 5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetTableDrivenFlag(1)); }, "1"},
    {"Help Window", "X", "-4", "-4", [](Prefs& p, const std::string& home) { (void)home; return p.SetHelpWindowGeometry(11, 12, 13, 14); }, "11", true, 1, 1, true, nullptr, "-4"},
    {"Help Window", "X", "30", "30", nullptr, nullptr, false, 1, 0, false, nullptr, "30"},
    {"Help Window", "Y", "-4", "-4", [](Prefs& p, const std::string& home) { (void)home; return p.SetHelpWindowGeometry(11, 12, 13, 14); }, "12", true, 1, 1, true, nullptr, "-4"},
    {"Help Window", "Width", "-4", "-4", [](Prefs& p, const std::string& home) { (void)home; return p.SetHelpWindowGeometry(11, 12, 13, 14); }, "13", true, 1, 1, true, nullptr, "-4"},
    {"Help Window", "Height", "-4", "-4", [](Prefs& p, const std::string& home) { (void)home; return p.SetHelpWindowGeometry(11, 12, 13, 14); }, "14", true, 1, 0, true, nullptr, "-4"},
    {"User Prefs", "Show Progress Dialog", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowProgressDialog(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowProgressDialog()); }, "7"},
    {"User Prefs", "MaximizeNewWindowsWhenAppropriate", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetMaximizeNewWindowsWhenAppropriate(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaximizeNewWindowsWhenAppropriate()); }, "7"},
    {"User Prefs", "24 Hour Clock", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.Set24HourClock(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.Get24HourClock()); }, "7"},
    {"User Prefs", "Show Toolbar Clear Button", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowToolbarClearButton(5); }, "5", true, 1, 0, false, nullptr, "7"},
    {"User Prefs", "Show Zoom Button", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowZoomButton(5); }, "5", true, 1, 0, false, nullptr, "7"},
    {"User Prefs", "Do Not Show Language Version Conflict Warning", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"JPEG", "DCT Method", "2", "2", [](Prefs& p, const std::string& home) { (void)home; return p.SetJPEGSettings(6, 0, 0, 0, 0); }, "6", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetJpegDctMethod()); }, "2"},
    {"JPEG", "Dithering", "2", "2", [](Prefs& p, const std::string& home) { (void)home; return p.SetJPEGSettings(0, 6, 0, 0, 0); }, "6", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetJpegDithering()); }, "2"},
    {"JPEG", "Passes", "2", "2", [](Prefs& p, const std::string& home) { (void)home; return p.SetJPEGSettings(0, 0, 6, 0, 0); }, "6", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetJpegPasses()); }, "2"},
    {"JPEG", "Smoothing", "2", "2", [](Prefs& p, const std::string& home) { (void)home; return p.SetJPEGSettings(0, 0, 0, 6, 0); }, "6", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetJpegSmoothing()); }, "2"},
    {"JPEG", "Progressive Download", "2", "2", [](Prefs& p, const std::string& home) { (void)home; return p.SetJPEGSettings(0, 0, 0, 0, 6); }, "6", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetJpegProgressiveDownload()); }, "2"},
    {"Sounds", "Start", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetSounds(" ding.wav ", nullptr, nullptr, nullptr, nullptr, nullptr, 1); }, "ding.wav", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSoundStart()); }, nullptr},
    {"Sounds", "Start", " bell.wav ", "bell.wav", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetSoundStart()); }, "bell.wav"},
    {"Sounds", "End", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetSounds(nullptr, " ding.wav ", nullptr, nullptr, nullptr, nullptr, 1); }, "ding.wav", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSoundEnd()); }, nullptr},
    {"Sounds", "Loaded", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetSounds(nullptr, nullptr, " ding.wav ", nullptr, nullptr, nullptr, 1); }, "ding.wav", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSoundLoaded()); }, nullptr},
    {"Sounds", "Failure", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetSounds(nullptr, nullptr, nullptr, " ding.wav ", nullptr, nullptr, 1); }, "ding.wav", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSoundFailure()); }, nullptr},
    {"Sounds", "Clicked", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetSounds(nullptr, nullptr, nullptr, nullptr, " ding.wav ", nullptr, 1); }, "ding.wav", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSoundClicked()); }, nullptr},
    {"Sounds", "Transfer Done", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetSounds(nullptr, nullptr, nullptr, nullptr, nullptr, " ding.wav ", 1); }, "ding.wav", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSoundTransferDone()); }, nullptr},
    {"Sounds", "Enabled", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetSounds(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 7); }, "7", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetSoundsEnabled()); }, "0"},
    {"Multimedia", "Show Animation", "5", "5", [](Prefs& p, const std::string& home) { (void)home; return p.SetMultimedia(0, 1, 1); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowAnimation()); }, "5"},
    {"Multimedia", "Show Video", "5", "5", [](Prefs& p, const std::string& home) { (void)home; return p.SetMultimedia(1, 0, 1); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowVideo()); }, "5"},
    {"Multimedia", "Play Background Sound", "5", "5", [](Prefs& p, const std::string& home) { (void)home; return p.SetMultimedia(1, 1, 0); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetPlayBackgroundSound()); }, "5"},
    {"User Prefs", "Client Pull", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetClientPull(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetClientPull()); }, "7"},
    {"Special", "JavaScript AppName", " Other Name ", "Other Name", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetJavaScriptAppName()); }, "Other Name"},
    {"Special", "JavaScript IE AppName", " Other Name ", "Other Name", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetJavaScriptIEAppName()); }, "Other Name"},
    {"Special", "JavaScript Tirel AppName", " Other Name ", "Other Name", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetJavaScriptTirelAppName()); }, "Other Name"},
    {"Special", "JavaScript AppCodeName", " Other Name ", "Other Name", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetJavaScriptAppCodeName()); }, "Other Name"},
    {"User Prefs", "JavaScript Errors", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetJavaScriptErrors(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetJavaScriptErrors()); }, "7"},
    {"User Prefs", "Document Mode", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetDocumentMode(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetDocumentMode()); }, "7"},
    {"User Prefs", "Local CSS File", "$HOME/user.css", "$HOME/user.css", [](Prefs& p, const std::string& home) { (void)home; return p.SetLocalCSSFile("/css/mine.css"); }, "/css/mine.css", true, 1, 0, false, [](Prefs& p) { return Str(p.GetLocalCSSFile()); }, "$HOME/user.css"},
    {"User Prefs", "WML CSS File", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetWMLCSSFile()); }, "Text Value"},
    {"User Prefs", "TLF CSS File", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetTLFCSSFile()); }, "Text Value"},
    {"CSS Generic Font Family", "Serif", " Some Face ", "Some Face", [](Prefs& p, const std::string& home) { (void)home; return p.SetSerifFont("Other Face"); }, "Other Face", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSerifFont()); }, "Some Face"},
    {"CSS Generic Font Family", "Sans-Serif", " Some Face ", "Some Face", [](Prefs& p, const std::string& home) { (void)home; return p.SetSansSerifFont("Other Face"); }, "Other Face", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSansSerifFont()); }, "Some Face"},
    {"CSS Generic Font Family", "Cursive", " Some Face ", "Some Face", [](Prefs& p, const std::string& home) { (void)home; return p.SetCursiveFont("Other Face"); }, "Other Face", true, 1, 0, false, [](Prefs& p) { return Str(p.GetCursiveFont()); }, "Some Face"},
    {"CSS Generic Font Family", "Fantasy", " Some Face ", "Some Face", [](Prefs& p, const std::string& home) { (void)home; return p.SetFantasyFont("Other Face"); }, "Other Face", true, 1, 0, false, [](Prefs& p) { return Str(p.GetFantasyFont()); }, "Some Face"},
    {"CSS Generic Font Family", "Monospace", " Some Face ", "Some Face", [](Prefs& p, const std::string& home) { (void)home; return p.SetMonospaceFont("Other Face"); }, "Other Face", true, 1, 0, false, [](Prefs& p) { return Str(p.GetMonospaceFont()); }, "Some Face"},
    {"Document Mode", "Author CSS", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetAuthorCSS(0, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAuthorCSS(0)); }, "7"},
    {"Document Mode", "Author Font and Colors", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetAuthorFontAndColors(0, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAuthorFontAndColors(0)); }, "7"},
    {"Document Mode", "User CSS", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetUserCSS(0, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUserCSS(0)); }, "7"},
    {"Document Mode", "User Font and Colors", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetUserFontAndColors(0, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUserFontAndColors(0)); }, "7"},
    {"Document Mode", "Tables", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetTables(0, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetTables(0)); }, "7"},
    {"Document Mode", "User Link Settings", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetUserLinkSettings(0, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUserLinkSettings(0)); }, "7"},
    {"User Mode", "Author CSS", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetAuthorCSS(1, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAuthorCSS(1)); }, "7"},
    {"User Mode", "Author Font and Colors", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetAuthorFontAndColors(1, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAuthorFontAndColors(1)); }, "7"},
    {"User Mode", "User CSS", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetUserCSS(1, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUserCSS(1)); }, "7"},
    {"User Mode", "User Font and Colors", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetUserFontAndColors(1, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUserFontAndColors(1)); }, "7"},
    {"User Mode", "Tables", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetTables(1, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetTables(1)); }, "7"},
    {"User Mode", "User Link Settings", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetUserLinkSettings(1, 9); }, "9", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUserLinkSettings(1)); }, "7"},
    {"Proxy", "HTTP server", "http://Proxy.EXAMPLE:80/", "proxy.example:80", [](Prefs& p, const std::string& home) { (void)home; return p.SetProxyServer(static_cast<Prefs::ProxyScheme>(0), "ftp://Other:81"); }, "other:81", true, 1, 0, false, nullptr, "proxy.example:80"},
    {"Proxy", "HTTPS server", "http://Proxy.EXAMPLE:80/", "proxy.example:80", [](Prefs& p, const std::string& home) { (void)home; return p.SetProxyServer(static_cast<Prefs::ProxyScheme>(1), "ftp://Other:81"); }, "other:81", true, 1, 0, false, nullptr, "proxy.example:80"},
    {"Proxy", "FTP server", "http://Proxy.EXAMPLE:80/", "proxy.example:80", [](Prefs& p, const std::string& home) { (void)home; return p.SetProxyServer(static_cast<Prefs::ProxyScheme>(2), "ftp://Other:81"); }, "other:81", true, 1, 0, false, nullptr, "proxy.example:80"},
    {"Proxy", "Gopher server", "http://Proxy.EXAMPLE:80/", "proxy.example:80", [](Prefs& p, const std::string& home) { (void)home; return p.SetProxyServer(static_cast<Prefs::ProxyScheme>(3), "ftp://Other:81"); }, "other:81", true, 1, 0, false, nullptr, "proxy.example:80"},
    {"Proxy", "WAIS server", "http://Proxy.EXAMPLE:80/", "proxy.example:80", [](Prefs& p, const std::string& home) { (void)home; return p.SetProxyServer(static_cast<Prefs::ProxyScheme>(4), "ftp://Other:81"); }, "other:81", true, 1, 0, false, nullptr, "proxy.example:80"},
    {"Proxy", "No Proxy Servers", "a.example; b.example", "a.example,b.example", [](Prefs& p, const std::string& home) { (void)home; return (p.SetNoProxyServers("c.example d.example", 1, 0), -1); }, "c.example,d.example", true, 1, 0, false, [](Prefs& p) { return Str(p.GetNoProxyServers()); }, "a.example,b.example"},
    {"Proxy", "No Proxy Servers Check", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return (p.SetNoProxyServers(nullptr, 5, 0), -1); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetNoProxyServersCheck()); }, "0"},
    {"Proxy", "Use Proxy On Local Names Check", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return (p.SetNoProxyServers(nullptr, 1, 5), -1); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUseProxyOnLocalNamesCheck()); }, "1"},
    {"Proxy", "Use HTTP", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return (p.SetProxyUseFlags(3, 0, 0, 0, 0), -1); }, "3", true, 1, 0, false, nullptr, "1"},
    {"Proxy", "Use HTTPS", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return (p.SetProxyUseFlags(0, 3, 0, 0, 0), -1); }, "3", true, 1, 0, false, nullptr, "1"},
    {"Proxy", "Use FTP", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return (p.SetProxyUseFlags(0, 0, 3, 0, 0), -1); }, "3", true, 1, 0, false, nullptr, "1"},
    {"Proxy", "Use GOPHER", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return (p.SetProxyUseFlags(0, 0, 0, 3, 0), -1); }, "3", true, 1, 0, false, nullptr, "1"},
    {"Proxy", "Use WAIS", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return (p.SetProxyUseFlags(0, 0, 0, 0, 3), -1); }, "3", true, 1, 0, false, nullptr, "1"},
    {"Mail", "Server", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetMailServer()); }, "Text Value"},
    {"Mail", "Name", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetMailName()); }, "Text Value"},
    {"Mail", "Address", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetMailAddress()); }, "Text Value"},
    {"Mail", "External Application", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetMailExternalApplication()); }, "Text Value"},
    {"Mail", "Signature File", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetMailSignatureFile()); }, "Text Value"},
    {"Mail", "Use Default MailTo Program", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"Mail", "Mail Out File", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetMailOutFile()); }, "Text Value"},
    {"Mail", "Handler", "7", "7", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMailHandler()); }, "7"},
    {"Mail", "MailPrefsFirstTimeUsage", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return p.SetMailFirstTimeUsage(0); }, "0", true, 1, 0, true, [](Prefs& p) { return std::to_string(p.GetMailFirstTimeUsage()); }, "1"},
    {"User Prefs", "Hot List File", "", "$HOME/.tirel/tirel.adr", [](Prefs& p, const std::string& home) { (void)home; return p.SetHotListFile("/hot/list.adr"); }, "/hot/list.adr", true, 1, 0, false, [](Prefs& p) { return Str(p.GetHotListFile()); }, "$HOME/.tirel/tirel.adr"},
    {"User Prefs", "Hot List File", "/x/hot.adr", "/x/hot.adr", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetHotListFile()); }, "/x/hot.adr"},
    {"System", "System Hot List File", " Text Value ", "Text Value", nullptr, nullptr, false, 1, 0, false, nullptr, "Text Value"},
    {"HotListWindow", "useTirelUIFont", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetHotListUseUIFont(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUseTirelUIFont()); }, "7"},
    {"HotListWindow", "sortBy", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetHotListSortBy(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetSortBy()); }, "7"},
    {"HotListWindow", "sortAsc", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetHotListSortAsc(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetSortAsc()); }, "7"},
    {"HotListWindow", "fUseMenuOwnerDraw", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetHotListOwnerDrawMenu(5); }, "5", true, 1, 0, false, nullptr, "7"},
    {"HotListWindow", "ShowCommandsInHotListMenu", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowCommandsInHotListMenu(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowCommandsInHotListMenu()); }, "7"},
    {"HotListWindow", "MaxHotListMenuWidthRatio", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetMaxHotListMenuWidthRatio(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxHotListMenuWidthRatio()); }, "7"},
    {"HotListWindow", "INSTALL_NS3IMPORT", "", nullptr, [](Prefs& p, const std::string& home) { (void)home; return p.SetNS3ImportDone("done"); }, "done", true, 1, 0, true, nullptr, nullptr},
    {"HotListWindow", "INSTALL_IE32IMPORT", "yes", "yes", [](Prefs& p, const std::string& home) { (void)home; return p.SetIE32ImportDone("again"); }, "again", true, 1, 0, true, nullptr, "yes"},
    {"HotListWindow", "BMDPaneShowTimeLastVisited", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetBMDPaneShowTimeLastVisited(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetBMDPaneShowTimeLastVisited()); }, "7"},
    {"HotListWindow", "BMDPaneShowTimeCreatedCol", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetBMDPaneShowTimeCreatedCol(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetBMDPaneShowTimeCreatedCol()); }, "7"},
    {"HotListWindow", "BMDPaneAutoResizeNameCol", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetBMDPaneAutoResizeNameCol(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetBMDPaneAutoResizeNameCol()); }, "7"},
    {"Adv User Prefs", "Telnet App", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetTelnetApp(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetTelnetApp()); }, "Text Value"},
    {"Adv User Prefs", "TN3270 App", " Text Value ", "Text Value", [](Prefs& p, const std::string& home) { (void)home; return p.SetTN3270App(" Set Value "); }, "Set Value", true, 1, 0, false, [](Prefs& p) { return Str(p.GetTN3270App()); }, "Text Value"},
    {"File types section info", "Version", "70000", "4464", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetFileTypesVersion()); }, "4464"},
    {"User Prefs", "Trust Server Types", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetTrustServerTypes(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetTrustServerTypes()); }, "7"},
    {"Disk Cache", "Cache Docs", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return p.SetDiskCacheKinds(0, 1, 1); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetCacheDocsField()); }, "3"},
    {"Disk Cache", "Cache Figs", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return p.SetDiskCacheKinds(1, 0, 1); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetCacheFigsField()); }, "3"},
    {"Disk Cache", "Cache Other", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return p.SetDiskCacheKinds(1, 1, 0); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetCacheOther()); }, "3"},
    {"Cache", "Cache Docs", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return p.SetMemoryCacheKinds(0, 1); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetCacheDocs()); }, "3"},
    {"Cache", "Cache Figs", "3", "3", [](Prefs& p, const std::string& home) { (void)home; return p.SetMemoryCacheKinds(1, 0); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetCacheFigs()); }, "3"},
    {"Disk Cache", "Size", "1000", "1000", [](Prefs& p, const std::string& home) { (void)home; return p.SetDiskCacheSize(70000); }, "4464", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetSizeH()); }, "1000"},
    {"Disk Cache", "Size H", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return p.SetDiskCacheSize(70000); }, "1", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetSizeH()); }, "67536"},
    {"Disk Cache", "Empty On Exit", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetEmptyCacheOnExit(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetEmptyOnExit()); }, "7"},
    {"Disk Cache", "Docs Modification", "5", "2", [](Prefs& p, const std::string& home) { (void)home; return p.SetDiskCacheModification(-4, 2, 2); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetDocsModification()); }, "2"},
    {"Disk Cache", "Docs Modification", "-1", "0", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetDocsModification()); }, "0"},
    {"Disk Cache", "Figs Modification", "5", "2", [](Prefs& p, const std::string& home) { (void)home; return p.SetDiskCacheModification(2, -4, 2); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetFigsModification()); }, "2"},
    {"Disk Cache", "Other Modification", "5", "2", [](Prefs& p, const std::string& home) { (void)home; return p.SetDiskCacheModification(2, 2, -4); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetOtherModification()); }, "2"},
    {"Disk Cache", "Docs Exp Days", "70000", "4464", [](Prefs& p, const std::string& home) { (void)home; return p.SetDocsExpiry(1, 2, 3); }, "1", true, 1, 0, false, nullptr, "4464"},
    {"Disk Cache", "Docs Exp Hours", "70000", "4464", [](Prefs& p, const std::string& home) { (void)home; return p.SetDocsExpiry(1, 2, 3); }, "2", true, 1, 0, false, nullptr, "4464"},
    {"Disk Cache", "Docs Exp Minutes", "70000", "4464", [](Prefs& p, const std::string& home) { (void)home; return p.SetDocsExpiry(1, 2, 3); }, "3", true, 1, 0, false, nullptr, "4464"},
    {"Disk Cache", "Figs Exp Days", "70000", "4464", [](Prefs& p, const std::string& home) { (void)home; return p.SetFigsExpiry(1, 2, 3); }, "1", true, 1, 0, false, nullptr, "4464"},
    {"Disk Cache", "Figs Exp Hours", "70000", "4464", [](Prefs& p, const std::string& home) { (void)home; return p.SetFigsExpiry(1, 2, 3); }, "2", true, 1, 0, false, nullptr, "4464"},
    {"Disk Cache", "Figs Exp Minutes", "70000", "4464", [](Prefs& p, const std::string& home) { (void)home; return p.SetFigsExpiry(1, 2, 3); }, "3", true, 1, 0, false, nullptr, "4464"},
    {"Disk Cache", "Other Exp Days", "70000", "4464", [](Prefs& p, const std::string& home) { (void)home; return p.SetOtherExpiry(1, 2, 3); }, "1", true, 1, 0, false, nullptr, "4464"},
    {"Disk Cache", "Other Exp Hours", "70000", "4464", [](Prefs& p, const std::string& home) { (void)home; return p.SetOtherExpiry(1, 2, 3); }, "2", true, 1, 0, false, nullptr, "4464"},
    {"Disk Cache", "Other Exp Minutes", "70000", "4464", [](Prefs& p, const std::string& home) { (void)home; return p.SetOtherExpiry(1, 2, 3); }, "3", true, 1, 0, false, nullptr, "4464"},
    {"Cache", "Always Check Redirect", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetAlwaysCheckRedirect(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAlwaysCheckRedirect()); }, "7"},
    {"Cache", "Always Check Redirect Images", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetAlwaysCheckRedirectImages(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAlwaysCheckRedirectImages()); }, "7"},
    {"Cache", "Document", "3000", "3000", [](Prefs& p, const std::string& home) { (void)home; return p.SetMemoryCacheLimits(70000, 5); }, "4464", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetDocument()); }, "3000"},
    {"Cache", "Figure", "3000", "3000", [](Prefs& p, const std::string& home) { (void)home; return p.SetMemoryCacheLimits(5, 70000); }, "4464", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetFigure()); }, "3000"},
    {"User Prefs", "Turbo Mode", "257", "1", [](Prefs& p, const std::string& home) { (void)home; return p.SetTurboMode(258); }, "2", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetTurboMode()); }, "1"},
    {"User Prefs", "Automatic RAM Cache", "256", "0", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAutomaticRAMCache()); }, "0"},
    {"Printer", "Show Printer Header", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetShowPrinterHeader(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetShowPrinterHeader()); }, "7"},
    {"Printer", "Print Background", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetPrintBackground(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetPrintBackground()); }, "7"},
    {"Printer", "Scale", "10", "20", [](Prefs& p, const std::string& home) { (void)home; return p.SetPrinterScale(500); }, "400", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetPrinterScale()); }, "20"},
    {"Printer", "Scale", "300", "300", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetPrinterScale()); }, "300"},
    {"Printer", "Left Margin", "600", "100", [](Prefs& p, const std::string& home) { (void)home; return p.SetPrinterMargins(250, 100, 100, 100); }, "250", true, 1, 0, false, nullptr, "100"},
    {"Printer", "Left Margin", "-1", "100", nullptr, nullptr, false, 1, 0, false, nullptr, "100"},
    {"Printer", "Left Margin", "200", "200", nullptr, nullptr, false, 1, 0, false, nullptr, "200"},
    {"Printer", "Right Margin", "600", "100", [](Prefs& p, const std::string& home) { (void)home; return p.SetPrinterMargins(100, 250, 100, 100); }, "250", true, 1, 0, false, nullptr, "100"},
    {"Printer", "Top Margin", "600", "100", [](Prefs& p, const std::string& home) { (void)home; return p.SetPrinterMargins(100, 100, 250, 100); }, "250", true, 1, 0, false, nullptr, "100"},
    {"Printer", "Bottom Margin", "600", "100", [](Prefs& p, const std::string& home) { (void)home; return p.SetPrinterMargins(100, 100, 100, 250); }, "250", true, 1, 0, false, nullptr, "100"},
    {"User Prefs", "Enable Cookies", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetCookieMode(1, 0); }, "1", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetEnableCookies()); }, "0"},
    {"User Prefs", "Enable Referrer", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetReferrerAndCookies(1, 3, 0, 0); }, "1", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetEnableReferrer()); }, "0"},
    {"User Prefs", "Ask For Cookie Confirmation", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return p.SetCookieMode(3, 0); }, "0", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAskForCookieConfirmation()); }, "1"},
    {"User Prefs", "Accept Cookies Session Only", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetReferrerAndCookies(1, 3, 0, 1); }, "1", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAcceptCookiesSessionOnly()); }, "0"},
    {"User Prefs", "Do Not Show Cookie Domain Errors", "7", "7", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetDoNotShowCookieDomainErrors()); }, "7"},
    {"User Prefs", "Do Not Show Cookie Path Errors", "7", "7", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetDoNotShowCookiePathErrors()); }, "7"},
    {"Adv User Prefs", "Track Password Cookie Usage", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetTrackPasswordCookieUsage(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetTrackPasswordCookieUsage()); }, "7"},
    {"Performance", "Max Connections Server", "0", "1", [](Prefs& p, const std::string& home) { (void)home; return p.SetMaxConnectionsServer(100); }, "64", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxConnectionsServer()); }, "1"},
    {"Performance", "Max Connections Server", "100", "64", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxConnectionsServer()); }, "64"},
    {"Performance", "Max Connections Total", "2000", "999", [](Prefs& p, const std::string& home) { (void)home; return p.SetMaxConnectionsTotal(0); }, "1", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxConnectionsTotal()); }, "999"},
    {"Performance", "Max Connections Total", "300", "300", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxConnectionsTotal()); }, "300"},
    {"Performance", "Max Connections Total", "0", "1", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetMaxConnectionsTotal()); }, "1"},
    {"Performance", "No Connection Keepalive", "7", "7", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetNoConnectionKeepalive()); }, "7"},
    {"Performance", "HTTP Error Strategy", "-1", "2", [](Prefs& p, const std::string& home) { (void)home; return p.SetHTTPErrorStrategy(7); }, "7", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetHTTPErrorStrategy()); }, "2"},
    {"Performance", "HTTP Error Strategy", "1", "1", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetHTTPErrorStrategy()); }, "1"},
    {"User Prefs", "Startup Type", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetStartupType(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetStartupType()); }, "7"},
    {"Special", "Go Home Time Out", "10", "0", nullptr, nullptr, false, 1, 0, false, nullptr, "0"},
    {"Special", "Go Home Time Out", "20000", "6000", nullptr, nullptr, false, 1, 0, false, nullptr, "6000"},
    {"Special", "Go Home Time Out", "45", "45", nullptr, nullptr, false, 1, 0, false, nullptr, "45"},
    {"Performance", "Synchronous DNS Lookup", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetSynchronousDNSLookup(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetSynchronousDNSLookup()); }, "7"},
    {"User Prefs", "Enable DDE", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "No Doc Save", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "No Doc Open", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "No Save", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "No Open", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"User Prefs", "No Local Files", "7", "7", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetNoLocalFiles()); }, "7"},
    {"User Prefs", "Source Viewer", " gvim ", "gvim", [](Prefs& p, const std::string& home) { (void)home; return p.SetSourceViewer("vi"); }, "vi", true, 1, 0, false, [](Prefs& p) { return Str(p.GetSourceViewer()); }, "gvim"},
    {"Performance", "Network Buffer Size", "20000", "9999", [](Prefs& p, const std::string& home) { (void)home; return p.SetNetworkBufferSize(10000); }, "9999", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetNetworkBufferSize()); }, "9999"},
    {"ToolBar", "Show New Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Open Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Save Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Print Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Copy Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Search Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Prev Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Reload Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Next Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Home Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Open URL Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Hot List Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Add Hot List Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Tile Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Cascade Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"ToolBar", "Show Special Button", "7", "7", nullptr, nullptr, false, 1, 0, false, nullptr, "7"},
    {"Adv User Prefs", "Use Absolute FTP Path", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetUseAbsoluteFTPPath(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetUseAbsoluteFTPPath()); }, "7"},
    {"Adv User Prefs", "Enable HostName Expansion", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetHostNameExpansion(5, 0, "web", "org"); }, "1", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetEnableHostNameExpansion()); }, "0"},
    {"Adv User Prefs", "Check Local HostName", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetHostNameExpansion(0, 5, "web", "org"); }, "1", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetCheckLocalHostName()); }, "0"},
    {"Adv User Prefs", "HostName Expansion Prefix", " web ", "web", [](Prefs& p, const std::string& home) { (void)home; return p.SetHostNameExpansion(1, 1, "w3", "org"); }, "w3", true, 1, 0, false, [](Prefs& p) { return Str(p.GetHostNameExpansionPrefix()); }, "web"},
    {"Adv User Prefs", "HostName Expansion Postfix", "net", "net", [](Prefs& p, const std::string& home) { (void)home; return p.SetHostNameExpansion(1, 1, "www", " org "); }, "org", true, 1, 0, false, [](Prefs& p) { return Str(p.GetHostNameExpansionPostfix()); }, "net"},
    {"Special", "Box Time Out", "-1", "32", nullptr, nullptr, false, 1, 0, false, nullptr, "32"},
    {"Special", "Box Time Out", "50", "32", nullptr, nullptr, false, 1, 0, false, nullptr, "32"},
    {"Special", "Box Time Out", "20", "20", nullptr, nullptr, false, 1, 0, false, nullptr, "20"},
    {"User Prefs", "Ignore Target", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetIgnoreTarget(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetIgnoreTarget()); }, "7"},
    {"Adv User Prefs", "Allow Pre Authentication", "7", "7", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetAllowPreAuthentication()); }, "7"},
    {"Security Prefs", "Enable SSL v2", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return p.SetSecurityProtocols(0, 5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetEnableSSLv2()); }, "1"},
    {"Security Prefs", "Enable SSL v3", "1", "1", [](Prefs& p, const std::string& home) { (void)home; return p.SetSecurityProtocols(1, 5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetEnableSSLv3()); }, "1"},
    {"Security Prefs", "Enable TLS v1.0", "0", "0", [](Prefs& p, const std::string& home) { (void)home; return p.SetSecurityProtocols(2, 5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetEnableTLSv10()); }, "0"},
    {"Security Prefs", "Password Lifetime", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetPasswordLifetime(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetPasswordLifetime()); }, "7"},
    {"User Prefs", "UA", " Agent/%s (%s) ", "Agent/%s (%s)", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Template(p); }, "Agent/%s (%s)"},
    {"User Prefs", "UA", "", nullptr, nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Template(p); }, ""},
    {"Java", "Tirel ClassPath", "$DATA/buttons.ini", "$DATA/buttons.ini", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetJavaClassPath()); }, "$DATA/buttons.ini"},
    {"Java", "Tirel ClassPath", "$HOME/missing.jar", nullptr, nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetJavaClassPath()); }, nullptr},
    {"Java", "Security Policy", "$HOME/missing.policy", nullptr, nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetJavaSecurityPolicy()); }, nullptr},
    {"Java", "Security Policy", "$DATA/proxy.ini", "$DATA/proxy.ini", nullptr, nullptr, false, 1, 0, false, [](Prefs& p) { return Str(p.GetJavaSecurityPolicy()); }, "$DATA/proxy.ini"},
    {"Java", "Enabled", "7", "7", [](Prefs& p, const std::string& home) { (void)home; return p.SetJavaEnabled(5); }, "5", true, 1, 0, false, [](Prefs& p) { return std::to_string(p.GetJavaEnabled()); }, "7"},
};

// Combines the fixture with the parameter interface instead of using TestWithParam, because
// PrefsFixture already brings the GoogleTest base class and a second one would make the class
// ambiguous. The helpers turn the current row into file text and into expected values, and they
// take their paths from the fixture, which is why they are members and not free functions.
class PrefsKeyTest : public PrefsFixture, public ::testing::WithParamInterface<KeyCase> {
protected:
    // Replaces the marks $HOME and $DATA wherever they occur in a table text, since the real paths
    // are known only while a test runs. The file text, the expected raw value and the expected
    // cached values all pass through here, so both sides of a comparison get the same path. Text
    // without a mark comes back unchanged.
    std::string Substitute(const char* text) const
    {
        // Null gives empty text here, so a caller that has to tell null from empty must check
        // before the call. Expected does so for the cached and after columns, and the getter
        // comparison does it for getValue.
        if (!text)
            return std::string();
        std::string result(text);
        // The marks are handled one after the other, $HOME first. The last character of the data
        // directory's path is cut off because the table texts bring their own slash after the
        // mark: "$DATA/buttons.ini" would otherwise get two separators and no longer equal the
        // path that the file lookup is given.
        for (const auto& [mark, value] :
             {std::pair<std::string, std::string>("$HOME", HomePath()),
              std::pair<std::string, std::string>("$DATA", Path(DataDir).substr(0, Path(DataDir).size() - 1))}) {
            // Searches from the beginning again after each replacement, so repeated marks are all
            // replaced. This ends only if the inserted path does not contain the mark itself.
            for (size_t at; (at = result.find(mark)) != std::string::npos;)
                result.replace(at, mark.size(), value);
        }
        return result;
    }

    // Keeps "no text" apart from "empty text", in the same form as Cached returns it, so the two
    // can be compared directly. A null column becomes nullopt, as for a Security Policy that names
    // a missing file. An empty Hot List File is different again: its column holds the default path
    // $HOME/.tirel/tirel.adr.
    std::optional<std::string> Expected(const char* text) const
    {
        // The null test has to stay in front of Substitute, which would turn null into an empty
        // string and make an unset key look like one that is set to nothing.
        return text ? std::optional<std::string>(Substitute(text)) : std::nullopt;
    }

    // The key's value as the dump shows it: nullopt for a text that is not set.
    static std::optional<std::string> Cached(const Prefs& p, const char* section, const char* key)
    {
        // Builds the name in the form that the dump lines use, "section|key". PrefsKeyTableTest
        // joins its names with the same bar.
        const std::string name = std::string(section) + "|" + key;
        // The dump is taken anew at each call, so a call after the setter sees the new value. It
        // also reaches keys that have no named getter, such as the ToolBar buttons, which is why
        // each row is checked through it and the getter is an extra.
        for (const std::string& line : p.Dump()) {
            // A line that consists of the name alone stands for a text that is not set. It needs
            // its own test because the next comparison asks for an equals sign, and an empty value
            // would appear with that sign and nothing after it.
            if (line == name)
                return std::nullopt;
            // The equals sign is part of the comparison, so a key cannot match a longer one that
            // begins the same way: "Disk Cache|Size=" does not match "Disk Cache|Size H=1", and
            // "Link|Expiry=" does not match "Link|Expiry (Hours)=0". A line shorter than the name
            // is simply unequal. The rest of the line is the value, even if it contains another
            // equals sign.
            if (line.compare(0, name.size() + 1, name + "=") == 0)
                return line.substr(name.size() + 1);
        }
        // Records the failure explicitly, because the nullopt returned after it would otherwise
        // pass in a row that expects an unset text. ADD_FAILURE does not leave the function, which
        // is why it can be used here: the fatal macros return without a value and need a void
        // function.
        ADD_FAILURE() << name << " is not in the dump";
        return std::nullopt;
    }

    // The raw value as the ini reader gives it back.
    std::string TrimmedRaw() const
    {
        // Takes the row's raw text with its paths filled in, just as KeyFile writes it, so that
        // the only difference from the file is the spaces removed below. The limits of the cached
        // value play no part: a raw 300 stays "300".
        std::string raw = Substitute(GetParam().raw);
        // If the text is empty or has only spaces, the search finds nothing and the whole length
        // is erased, which leaves an empty string. Otherwise just the leading spaces go: " Text
        // Value " becomes "Text Value " at this step.
        raw.erase(0, raw.find_first_not_of(' ') == std::string::npos ? raw.size() : raw.find_first_not_of(' '));
        // The check for empty text comes first because back() on an empty string is undefined, and
        // the rows with an empty raw value get here with nothing left. Spaces inside the text
        // stay, so "$HOME/my cache" keeps its blank.
        while (!raw.empty() && raw.back() == ' ')
            raw.pop_back();
        return raw;
    }

    // Builds an ini file with a single section and a single key. All other keys are absent and
    // take their defaults, which a few getter values include. The first test uses this text as the
    // user file and the second as the fixed file, so both start from the same value.
    std::string KeyFile() const
    {
        const KeyCase& c = GetParam();
        // The value goes in untrimmed, so the row for HostName Expansion Prefix writes "HostName
        // Expansion Prefix= web " and leaves the trimming to the reader. The first piece is made a
        // std::string because two plain character pointers cannot be added.
        return std::string("[") + c.section + "]\n" + c.key + "=" + Substitute(c.raw) + "\n";
    }
};

// Follows one key through its stages without a fixed entry: the raw text in the store, the cached
// value after ReadAll, the named getter, and the cached value after the setter. The checks are not
// fatal, so one failing stage does not hide the next, and a single run shows where the value first
// goes wrong.
TEST_P(PrefsKeyTest, ReadsCachesAndSets)
{
    const KeyCase& c = GetParam();
    // The file has to exist before Prefs is built, because the store is read right after that.
    WriteHomeFile("tirel.ini", KeyFile().c_str());
    // Builds Prefs directly, since the raw text is to be checked before ReadAll has run. This test
    // creates neither of the other two files, so the value can come only from the user file, and
    // the setter below meets no fixed entry.
    prefs = std::make_unique<Prefs>(userPath.c_str(), HomePath("no-global").c_str(), HomePath("no-fixed").c_str());
    // Checks the store alone, before any limit is applied. For the Scale row with 105 the store
    // has to give "105", and the 100 appears only in the cached value. With the two checks apart,
    // a failure shows whether the file reader or the key's rule is at fault. Str keeps a key that
    // was not found from being turned into a string as a null pointer.
    EXPECT_EQ(Str(prefs->Store().Read(c.section, c.key)), TrimmedRaw());

    // Takes the values from the store into the cached ones and applies each key's rule. The dump,
    // the getters and the setter call below all work on the object in this state.
    prefs->ReadAll();
    Prefs& p = *prefs;
    // An optional is compared with an optional, so an unset text and an empty one do not count as
    // equal. A Start sound with an empty raw value must be unset here, although the store returned
    // an empty text for it a moment ago.
    EXPECT_EQ(Cached(p, c.section, c.key), Expected(c.cached));
    // Checked in addition to the dump because the getter may give a different answer: for
    // "1,2,3,4" the dump has that text, while the position getter gives four times -1.
    if (c.get) {
        // A null getValue is compared as the marker that Str produces for a null pointer. It
        // cannot go through Substitute, which would make it an empty text.
        EXPECT_EQ(c.get(p), c.getValue ? Substitute(c.getValue) : "<null>");
    }
    // The rows without a setter end here. Their function pointer is null, so calling it would
    // crash, and their after column is null as well and would wrongly demand an unset text.
    if (!c.hasSetter)
        return;
    // Runs the setter on the object that has just read the file, so the change starts from the
    // cached value checked above. In each of these rows the setter has to replace or confirm that
    // value.
    int result = c.set(p, HomePath());
    // Minus one is the mark for a setter without a result, so the return value is not compared
    // then. The cached value is still checked below, which is the only evidence for setters such
    // as SetVisitedLinkStyle.
    if (result != -1) {
        EXPECT_EQ(result, c.result);
    }
    // The setter has to change the cached value at once, without another ReadAll, and with its own
    // limits applied: SetMaxConnectionsServer(100) leaves 64 and SetPrinterScale(500) leaves 400.
    // SetDiskCacheSize(70000) is split as 1 * 65536 + 4464, so the Size row expects 4464 and the
    // Size H row expects 1, the same as before the call.
    EXPECT_EQ(Cached(p, c.section, c.key), Expected(c.after));
}

// Puts the same key into the fixed file and the user file, then checks three rules: the fixed
// value is the one that gets cached, the setter reports what the row says, and the store keeps the
// fixed value whatever the setter did. The cached value may still change, in the rows where
// fixedCaches is true.
TEST_P(PrefsKeyTest, FixedEntryWinsOverSetter)
{
    const KeyCase& c = GetParam();
    // Both files are written before Start, which reads them. The row's value goes into the fixed
    // file this time, so the expected cached value is the same as in the first test.
    WriteHomeFile("tirel.fixed", KeyFile().c_str());
    // The user file gives the same key a text that no row uses as its raw value. If the user entry
    // won in the store, the last check of a row with a setter would find "user value 12" where the
    // row's own value belongs.
    WriteHomeFile("tirel.ini", (std::string("[") + c.section + "]\n" + c.key + "=user value 12\n").c_str());
    // Names the fixed file as the second argument. After the call the values have been read, so no
    // separate ReadAll is needed before the dump is used.
    Prefs& p = Start(nullptr, "tirel.fixed");
    // The fixed value passes through the same rule as a user value: a fixed Network Buffer Size of
    // 20000 is cached as 9999 here too. This check runs for every row, also for keys without a
    // setter.
    EXPECT_EQ(Cached(p, c.section, c.key), Expected(c.cached));
    // As in the first test, the function pointer and the after column are null from here on for a
    // row without a setter.
    if (!c.hasSetter)
        return;
    // The same call as in the first test, so every difference in the outcome comes from the fixed
    // entry. Setters of several keys run with only one of them fixed: SetDocsExpiry(1, 2, 3) is
    // called with fixed days, then with fixed hours, then with fixed minutes.
    int result = c.set(p, HomePath());
    if (result != -1) {
        // Setters of several keys differ in what they report. SetHelpWindowGeometry gives 1 while
        // X, Y or Width is fixed and 0 while Height is, and SetFigureMode gives 1 for a fixed Load
        // Figures but 0 for a fixed Show Figures. SetJPEGSettings gives 0 whichever of its five
        // keys is fixed. A change to the way the single results are combined shows up here.
        EXPECT_EQ(result, c.fixedResult);
    }
    EXPECT_EQ(Cached(p, c.section, c.key), Expected(c.fixedCaches ? c.after : c.cached));
    // The store still reads the fixed value.
    EXPECT_EQ(Str(p.Store().Read(c.section, c.key)), TrimmedRaw());
}

// Runs both tests above once for each row. No name generator is given, so the cases are numbered
// by their place in the array, and a row inserted in the middle renumbers those behind it. The
// keys could not serve as names directly, because test names allow no spaces and have to be
// unique, while several keys have more than one row.
INSTANTIATE_TEST_SUITE_P(Keys, PrefsKeyTest, ::testing::ValuesIn(keyCases));

// Compares the cases with the key table of the program in both directions, so a key added to the
// table without a case fails, and so does a case whose key has left the table or is no longer
// read. It needs no files and no Prefs object, which is why it is a plain test without the
// fixture.
TEST(PrefsKeyTableTest, EveryReadKeyHasACase)
{
    // A set, because a key may have several rows: the three Scale rows under "User Prefs" give one
    // name. The Scale key under "Printer" stays separate, since the section is part of the name.
    std::set<std::string> tested;
    for (const KeyCase& c : keyCases)
        tested.insert(std::string(c.section) + "|" + c.key);
    // Collects the names from the table itself. It serves two purposes: it finds repeated rows
    // while it is being filled, and it is compared as a whole at the end.
    std::set<std::string> names;
    for (const PrefsKeyInfo& row : PrefsKeyTable::Rows()) {
        // Rows without a section are skipped before the name is built, since a std::string cannot
        // be made from a null pointer. Rows with the rule NotRead are skipped because their value
        // is not read into the cache, so no case is wanted for them, and a case for such a key
        // would fail the last comparison.
        if (!row.section || row.rule == PrefRule::NotRead)
            continue;
        // The name has to be joined exactly as for the cases, or no key would match.
        std::string name = std::string(row.section) + "|" + row.key;
        // The second part of the insert result is false when the name was already there. Unlike
        // the cases, the table must name each key once, and the check has to run at the insertion
        // because the set itself would hide the repetition.
        EXPECT_TRUE(names.insert(name).second) << name << " is in the table twice";
        // Reports each missing case by name, and since the check is not fatal, one run lists them
        // all. The comparison at the end would fail as well, but with two long sets in its
        // message.
        EXPECT_TRUE(tested.count(name)) << name << " has no case";
    }
    // The loop above has covered keys without a case, so what this adds is the other direction: a
    // case for a key that the table does not contain or does not read, for instance after a
    // spelling change on one side. Both sets are sorted, so the order of the rows does not matter.
    EXPECT_EQ(tested, names);
}

}  // namespace
