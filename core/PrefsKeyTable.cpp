// core/PrefsKeyTable.cpp
// The registry of preference keys: section, key, type, default and clamps, in reading order.
#include "core/PrefsKeyTable.h"

#include <QByteArrayAlgorithms>

#include <algorithm>
#include <cstdint>

namespace {

// Registers the preference keys as one compile-time table: each row ties a key id to its section
// and key names, value type, default, optional clamps and the rule for handling it. The small
// clamp functions come first because the rows store pointers to them. Rows hands out the whole
// table for walking in order, Find looks a row up by its two names, and Narrow cuts an integer to
// the width of the row's type. The table is constant, so the lookups share no changing state, and
// a compile-time check keeps row positions equal to key values.
template <int Low, int High>
constexpr int Clamp(int value)
{
    // The bounds must satisfy Low <= High, because std::clamp is undefined otherwise and nothing
    // here checks it. std::clamp returns a reference that may refer to a temporary made from Low
    // or High; returning int by value copies the number before that temporary dies, so keep the
    // return type a plain int.
    return std::clamp(value, Low, High);
}

// Each alias is a constant pointer to one instance of the template, which lets the constexpr table
// store it. Negative line counts are kept rather than raised to zero: -10 stays -10, -300 becomes
// -255 and 300 becomes 255. Raising the lower bound to 0 would lose the sign of a stored value.
constexpr auto ClampHistory = Clamp<-255, 255>;
// Keeps the sign in the same way but allows a wider range for the global history row: 12000
// becomes 9999 and -12000 becomes -9999. Both bounds fit in 16 bits, so a clamped value passes
// through the row's Int16 type unchanged.
constexpr auto ClampGlobalHistory = Clamp<-9999, 9999>;
// Shared by the two link expiry rows, days and hours alike, so the hours may go up to 99 and are
// not folded into days at 24. A negative number becomes 0.
constexpr auto Clamp0to99 = Clamp<0, 99>;
// The lower bound is 1, so a stored 0 or negative number still leaves one connection per server: 0
// becomes 1, 8 stays 8 and 100 becomes 64.
constexpr auto Clamp1to64 = Clamp<1, 64>;
// Bounds the total connection count on its own. A clamp sees one value at a time, so the total is
// not compared with the per-server limit: 4 stays 4 even when the per-server row holds 8. Zero
// becomes 1.
constexpr auto Clamp1to999 = Clamp<1, 999>;
// Accepts the three choices 0, 1 and 2. Out-of-range numbers go to the nearer end, so -1 becomes 0
// and 7 becomes 2, unlike ClampErrorStrategy, which sends negative numbers to 2 as well.
constexpr auto ClampModification = Clamp<0, 2>;
// Fills the second clamp column of the printer scale row, while ClampPrinterScaleRead fills the
// first. The pair share the lower bound of 20, but only this one has an upper bound: 500 becomes
// 400 here and stays 500 there.
constexpr auto ClampPrinterScaleSet = Clamp<20, 400>;

// Zoom in percent: the low 16 bits, rounded down to a multiple of ten, 20 to 1000.
constexpr int ClampZoom(int value)
{
    // The cut to 16 bits happens here and not only in Narrow, because the WBMP scale row has type
    // Int and would otherwise keep the high bits. Both zoom rows therefore treat large numbers
    // alike: 65636 is 65536 + 100 and becomes 100, while 40000 wraps to -25536 and ends at the
    // lower bound.
    int scale = static_cast<int16_t>(value);
    // In C++ the remainder of a negative number is zero or negative, so ten is added and the
    // remainder taken again to get a distance from 0 to 9 down to the next lower multiple. For 127
    // that is 7, giving 120; for -7 it is (-7 + 10) % 10 = 3, giving -10.
    scale -= ((scale % 10) + 10) % 10;
    // Clamping after the rounding keeps the result a multiple of ten, since both bounds are
    // multiples of ten themselves. For example 15 rounds to 10 and is raised to 20, 1009 rounds to
    // 1000 and stays, and 1234 rounds to 1230 and is lowered to 1000. A bound such as 25 would
    // break that rule.
    return std::clamp(scale, 20, 1000);
}

// Applies only the lower bound of the printer scale, so a larger number already in the file is let
// through instead of being cut to the 400 that ClampPrinterScaleSet enforces. Merging the two
// functions would change what such a stored value turns into.
constexpr int ClampPrinterScaleRead(int value)
{
    // Zero and negative scales become 20 as well: 0 gives 20, 19 gives 20, 100 stays 100 and 450
    // stays 450.
    return std::max(value, 20);
}

// Replaces an out-of-range margin with 100, the default of the four margin rows, instead of moving
// it to the nearest bound: 500 is kept but 501 becomes 100. The margin rows leave their second
// clamp column null, so this function stands in the first column only.
constexpr int ClampMargin(int value)
{
    // The test looks at the low 16 bits, the width of the rows' UInt16 type, yet the value comes
    // back uncut. For -1 the low bits are 65535, so the result is 100. For 65586 they are 50, so
    // 65586 is returned and Narrow reduces it to 50. Narrowing before or after this call gives the
    // same final number.
    return static_cast<uint16_t>(value) > 500 ? 100 : value;
}

// Values above 2, negative ones included (taken as unsigned), become 2.
constexpr int ClampErrorStrategy(int value)
{
    // The cast turns -1 into the largest unsigned number, so one comparison covers both ends of
    // the range. The values 0, 1 and 2 pass through unchanged, and 3 and -1 both become 2, which
    // is also the row's default.
    return static_cast<unsigned>(value) > 2 ? 2 : value;
}

// Limits the network buffer row to 0 through 9999 and sends anything outside, below as well as
// above, to the upper end. The row uses it in both clamp columns, so the two paths cannot give
// different results for the same number.
constexpr int ClampBufferSize(int value)
{
    // The unsigned comparison treats a negative number as a huge one: -1 becomes 9999, not 0.
    // Replacing this with std::clamp would turn -1 into 0 instead. Zero itself passes, as does the
    // default of 6.
    return static_cast<unsigned>(value) > 9999 ? 9999 : value;
}

// The result is either 0 or a number from 30 to 6000, never one from 1 to 29. Zero is also the
// row's default, so a too small entry ends up the same as an absent one.
constexpr int ClampGoHomeTimeOut(int value)
{
    // This test must come before the upper bound, and it drops small values to 0 rather than
    // raising them to 30: 29 and -5 both give 0, while 30 goes on to the next step and stays 30.
    if (value < 30)
        return 0;
    // Only numbers of 30 or more arrive here, so the upper bound is all that is left to apply:
    // 7000 becomes 6000. The bound fits the row's Int16 type, so Narrow does not alter the result.
    return std::min(value, 6000);
}

// Keeps the box time-out between 0 and 32. Its row sets only the first clamp column and leaves the
// second one null.
constexpr int ClampBoxTimeOut(int value)
{
    // Both failures lead to the same end: -1 becomes 32 and 33 becomes 32, whereas an ordinary
    // clamp would turn -1 into 0. Zero is inside the range and stays 0, so the row's default
    // survives the call.
    return value < 0 || value > 32 ? 32 : value;
}

// The columns are id, section, key, type, integer default, text default, two clamp pointers and
// rule. Text rows carry 0 as integer default and the other rows a null text default; a null clamp
// means there is none for that column. The defaults of clamped rows already lie inside their
// ranges. OpenButtonSetStep has no names: it marks a step placed after the button directory and
// button set rows. To add a key, insert its row at the same position as its enumerator in PrefKey.
// Moving rows also changes the order in which a walk meets them.
constexpr PrefsKeyInfo rows[] = {
    {PrefKey::SpecialURL, "User Prefs", "Special URL", PrefType::Text, 0, "http://tirel.example/", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SpoofUserAgentID, "User Agent", "Spoof UserAgent ID", PrefType::Int, -1, nullptr, nullptr, nullptr, PrefRule::UserAgent},
    {PrefKey::MozillaThree, "User Agent", "Mozilla Three", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Grouped},
    {PrefKey::SpoofVersionCode, "User Agent", "Spoof Version Code", PrefType::Int, 2, nullptr, nullptr, nullptr, PrefRule::Grouped},
    {PrefKey::MaxDirectHistoryLines, "User Prefs", "Max Direct History Lines", PrefType::Int16, 10, nullptr, ClampHistory, ClampHistory, PrefRule::Plain},
    {PrefKey::MaxViewerHistoryLines, "User Prefs", "Max Viewer History Lines", PrefType::Int16, 10, nullptr, ClampHistory, ClampHistory, PrefRule::Plain},
    {PrefKey::MaxWindowHistoryLines, "User Prefs", "Max Window History Lines", PrefType::Int16, 100, nullptr, ClampHistory, ClampHistory, PrefRule::Plain},
    {PrefKey::MaxGlobalHistoryLines, "User Prefs", "Max Global History Lines", PrefType::Int16, 200, nullptr, ClampGlobalHistory, ClampGlobalHistory, PrefRule::Plain},
    {PrefKey::TirelDirectory, "User Prefs", "Tirel Directory", PrefType::Text, 0, nullptr, nullptr, nullptr, PrefRule::UserDirectory},
    {PrefKey::CacheDirectory4, "User Prefs", "Cache Directory4", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Grouped},
    {PrefKey::HomeURL, "User Prefs", "Home URL", PrefType::Text, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HelpDirectory, "User Prefs", "Help Directory", PrefType::Text, 0, "/usr/share/tirel/help", nullptr, nullptr, PrefRule::HelpDirectory},
    {PrefKey::LinkExpiry, "Link", "Expiry", PrefType::Int16, 10, nullptr, Clamp0to99, Clamp0to99, PrefRule::Plain},
    {PrefKey::LinkExpiryHours, "Link", "Expiry (Hours)", PrefType::Int16, 10, nullptr, Clamp0to99, Clamp0to99, PrefRule::Plain},
    {PrefKey::StateRun, "State", "Run", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::OfflineMode, "User Prefs", "Offline Mode", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::OpenDir, "Saved Settings", "Open Dir", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::DefaultDirectory},
    {PrefKey::SaveDir, "Saved Settings", "Save Dir", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::DefaultDirectory},
    {PrefKey::FirstName, "Personal Info", "First Name", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Surname, "Personal Info", "Surname", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Address, "Personal Info", "Address", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::City, "Personal Info", "City", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::State, "Personal Info", "State", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Country, "Personal Info", "Country", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Telephone, "Personal Info", "Telephone", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Telefax, "Personal Info", "Telefax", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::EMail, "Personal Info", "EMail", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HomePage, "Personal Info", "Home Page", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Special1, "Personal Info", "Special 1", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Special2, "Personal Info", "Special 2", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Special3, "Personal Info", "Special 3", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::WarnInsecureForm, "User Prefs", "Warn Insecure Form", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HTTPAccept, "Adv User Prefs", "HTTP Accept", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HTTPAcceptCharset, "Adv User Prefs", "HTTP Accept Charset", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HTTPAcceptLanguage, "Adv User Prefs", "HTTP Accept Language", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarType, "User Prefs", "ToolBar Type", PrefType::Int, 2, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ButtonType, "User Prefs", "Button Type", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ButtonBorder, "User Prefs", "Button Border", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ButtonColor, "User Prefs", "Button Color", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::StatusLine, "User Prefs", "Status Line", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::AutoTile, "User Prefs", "Auto Tile", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NewWindow, "User Prefs", "New Window", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LoadFigures, "User Prefs", "Load Figures", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowFigures, "User Prefs", "Show Figures", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::PopupButtonHelp, "User Prefs", "Popup Button Help", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::PopupLinkAddress, "User Prefs", "Popup Link Address", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DisplayLinkTitle, "User Prefs", "Display Link Title", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowClock, "User Prefs", "Show Clock", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowProblemDialog, "User Prefs", "Show Problem Dialog", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ProgressBarPosition, "User Prefs", "ProgressBar Position", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::FixedSearch, "Fixed URLs", "Search", PrefType::Text, 0, "http://tirel.example/search", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Upgrade, "INSTALL", "UPGRADE", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Upgrade},
    {PrefKey::MinimumFontSize, "User Prefs", "Minimum Font Size", PrefType::Int, 12, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkRed, "Link", "Red", PrefType::Byte, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkGreen, "Link", "Green", PrefType::Byte, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkBlue, "Link", "Blue", PrefType::Byte, 255, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::VisitedLinkRed, "Visited link", "Red", PrefType::Byte, 255, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::VisitedLinkGreen, "Visited link", "Green", PrefType::Byte, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::VisitedLinkBlue, "Visited link", "Blue", PrefType::Byte, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::VisitedLinkColorFlag, "Visited link", "Color", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::VisitedLinkUnderline, "Visited link", "Underline", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::VisitedLinkStrikeThrough, "Visited link", "StrikeThrough", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::BackgroundRed, "Background", "Red", PrefType::Byte, 255, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::BackgroundGreen, "Background", "Green", PrefType::Byte, 255, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::BackgroundBlue, "Background", "Blue", PrefType::Byte, 255, nullptr, nullptr, nullptr, PrefRule::Background},
    {PrefKey::LinkColorFlag, "Link", "Color", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkUnderline, "Link", "Underline", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkStrikeThrough, "Link", "StrikeThrough", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkFrame, "Link", "Frame", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ForceImageFrame, "Link", "Force Image Frame", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ButtonDirectory, "User Prefs", "Button Directory", PrefType::TextNull, 0, "/usr/share/tirel/buttons", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ButtonSet, "User Prefs", "Button Set", PrefType::Text, 0, "buttons.ini", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ButtonSeparators, "User Prefs", "Button Separators", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::OpenButtonSetStep, nullptr, nullptr, PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::OpenButtonSet},
    {PrefKey::SaveWindows, "User Prefs", "Save Windows", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::AskSaveWindowsExit, "System", "Ask Save Windows Exit", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowMenu, "User Prefs", "Show Menu", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowScrollBars, "User Prefs", "Show ScrollBars", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowWindowToolBars, "User Prefs", "Show Window ToolBars", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowWindowSize, "User Prefs", "Show Window Size", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Scale, "User Prefs", "Scale", PrefType::Int16, 100, nullptr, ClampZoom, ClampZoom, PrefRule::Plain},
    {PrefKey::WBMPScale, "User Prefs", "WBMP Scale", PrefType::Int, 200, nullptr, ClampZoom, ClampZoom, PrefRule::Plain},
    {PrefKey::Frames, "Extensions", "Frames", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::IFrames, "Extensions", "IFrames", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::FramesShowActive, "Extensions", "Frames Show Active", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Scripting, "Extensions", "Scripting", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::Plugins, "Extensions", "Plugins", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ExtensionsSecurity, "Extensions", "Security", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::InvertActiveElement, "User Prefs", "Invert Active Element", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ProgressButtonType, "User Prefs", "Progress Button Type", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ButtonWidthType, "User Prefs", "Button Width Type", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UnderlineListItems, "User Prefs", "Underline List Items", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::TablesEnabled, "User Prefs", "Tables Enabled", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UseWindowsDefaultUISettings, "User Prefs", "UseWindowsDefaultUISettings", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::EnableLastActiveChild, "User Prefs", "EnableLastActiveChildOnDocWindowChange", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkDialogSort, "ShowLinkDialog", "Sort", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkDialogShowURL, "ShowLinkDialog", "ShowURL", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkDialogFirstLetterCycle, "ShowLinkDialog", "FirstLetterCycle", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LinkDialogWindowPosition, "ShowLinkDialog", "WindowPosition", PrefType::Text, 0, "-1,-1,-1,-1", nullptr, nullptr, PrefRule::LinkDialogPosition},
    {PrefKey::EnableComboAutoComplete, "User Prefs", "EnableComboAutoComplete", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowSplashScreen, "User Prefs", "Show Splash Screen", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowExitDialog, "User Prefs", "Show Exit Dialog", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::FullScreenCoverTaskbar, "User Prefs", "FullScreenCoverTaskbar", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::FullScreenHideMenu, "User Prefs", "FullScreenHideMenu", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HelpWindowX, "Help Window", "X", PrefType::Int, 18, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HelpWindowY, "Help Window", "Y", PrefType::Int, 86, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HelpWindowWidth, "Help Window", "Width", PrefType::Int, 530, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HelpWindowHeight, "Help Window", "Height", PrefType::Int, 388, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowProgressDialog, "User Prefs", "Show Progress Dialog", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MaximizeNewWindows, "User Prefs", "MaximizeNewWindowsWhenAppropriate", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::TwentyFourHourClock, "User Prefs", "24 Hour Clock", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowToolbarClearButton, "User Prefs", "Show Toolbar Clear Button", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowZoomButton, "User Prefs", "Show Zoom Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NoLanguageConflictWarning, "User Prefs", "Do Not Show Language Version Conflict Warning", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JpegDctMethod, "JPEG", "DCT Method", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JpegDithering, "JPEG", "Dithering", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JpegPasses, "JPEG", "Passes", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JpegSmoothing, "JPEG", "Smoothing", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JpegProgressiveDownload, "JPEG", "Progressive Download", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SoundStart, "Sounds", "Start", PrefType::TextNull, 0, "None", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SoundEnd, "Sounds", "End", PrefType::TextNull, 0, "None", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SoundLoaded, "Sounds", "Loaded", PrefType::TextNull, 0, "None", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SoundFailure, "Sounds", "Failure", PrefType::TextNull, 0, "None", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SoundClicked, "Sounds", "Clicked", PrefType::TextNull, 0, "None", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SoundTransferDone, "Sounds", "Transfer Done", PrefType::TextNull, 0, "None", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SoundsEnabled, "Sounds", "Enabled", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowAnimation, "Multimedia", "Show Animation", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowVideo, "Multimedia", "Show Video", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::PlayBackgroundSound, "Multimedia", "Play Background Sound", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ClientPull, "User Prefs", "Client Pull", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JavaScriptAppName, "Special", "JavaScript AppName", PrefType::Text, 0, "Netscape", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JavaScriptIEAppName, "Special", "JavaScript IE AppName", PrefType::Text, 0, "Microsoft Internet Explorer", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JavaScriptTirelAppName, "Special", "JavaScript Tirel AppName", PrefType::Text, 0, "Tirel", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JavaScriptAppCodeName, "Special", "JavaScript AppCodeName", PrefType::Text, 0, "Mozilla", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JavaScriptErrors, "User Prefs", "JavaScript Errors", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DocumentMode, "User Prefs", "Document Mode", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::LocalCSSFile, "User Prefs", "Local CSS File", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::WMLCSSFile, "User Prefs", "WML CSS File", PrefType::Text, 0, "/usr/share/tirel/styles/wml.css", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::TLFCSSFile, "User Prefs", "TLF CSS File", PrefType::Text, 0, "/usr/share/tirel/styles/tlf.css", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SerifFont, "CSS Generic Font Family", "Serif", PrefType::Text, 0, "Georgia", nullptr, nullptr, PrefRule::GenericFamily},
    {PrefKey::SansSerifFont, "CSS Generic Font Family", "Sans-Serif", PrefType::Text, 0, "Arial", nullptr, nullptr, PrefRule::GenericFamily},
    {PrefKey::CursiveFont, "CSS Generic Font Family", "Cursive", PrefType::Text, 0, "Comic Sans MS", nullptr, nullptr, PrefRule::GenericFamily},
    {PrefKey::FantasyFont, "CSS Generic Font Family", "Fantasy", PrefType::Text, 0, "Impact", nullptr, nullptr, PrefRule::GenericFamily},
    {PrefKey::MonospaceFont, "CSS Generic Font Family", "Monospace", PrefType::Text, 0, "Courier New", nullptr, nullptr, PrefRule::GenericFamily},
    {PrefKey::DocModeAuthorCSS, "Document Mode", "Author CSS", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DocModeAuthorFontAndColors, "Document Mode", "Author Font and Colors", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DocModeUserCSS, "Document Mode", "User CSS", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DocModeUserFontAndColors, "Document Mode", "User Font and Colors", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DocModeTables, "Document Mode", "Tables", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DocModeUserLinkSettings, "Document Mode", "User Link Settings", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UserModeAuthorCSS, "User Mode", "Author CSS", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UserModeAuthorFontAndColors, "User Mode", "Author Font and Colors", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UserModeUserCSS, "User Mode", "User CSS", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UserModeUserFontAndColors, "User Mode", "User Font and Colors", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UserModeTables, "User Mode", "Tables", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UserModeUserLinkSettings, "User Mode", "User Link Settings", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HTTPServer, "Proxy", "HTTP server", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::ProxyServer},
    {PrefKey::HTTPSServer, "Proxy", "HTTPS server", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::ProxyServer},
    {PrefKey::FTPServer, "Proxy", "FTP server", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::ProxyServer},
    {PrefKey::GopherServer, "Proxy", "Gopher server", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::ProxyServer},
    {PrefKey::WAISServer, "Proxy", "WAIS server", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::ProxyServer},
    {PrefKey::NoProxyServers, "Proxy", "No Proxy Servers", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::NoProxyList},
    {PrefKey::NoProxyServersCheck, "Proxy", "No Proxy Servers Check", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Grouped},
    {PrefKey::UseProxyOnLocalNames, "Proxy", "Use Proxy On Local Names Check", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Grouped},
    {PrefKey::UseHTTP, "Proxy", "Use HTTP", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::ProxyUse},
    {PrefKey::UseHTTPS, "Proxy", "Use HTTPS", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::ProxyUse},
    {PrefKey::UseFTP, "Proxy", "Use FTP", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::ProxyUse},
    {PrefKey::UseGopher, "Proxy", "Use GOPHER", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::ProxyUse},
    {PrefKey::UseWAIS, "Proxy", "Use WAIS", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::ProxyUse},
    {PrefKey::MailServer, "Mail", "Server", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MailName, "Mail", "Name", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MailAddress, "Mail", "Address", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MailExternalApplication, "Mail", "External Application", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MailSignatureFile, "Mail", "Signature File", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MailUseDefaultMailTo, "Mail", "Use Default MailTo Program", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MailOutFile, "Mail", "Mail Out File", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MailHandler, "Mail", "Handler", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MailFirstTimeUsage, "Mail", "MailPrefsFirstTimeUsage", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HotListFile, "User Prefs", "Hot List File", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::HotListFile},
    {PrefKey::SystemHotListFile, "System", "System Hot List File", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UseTirelUIFont, "HotListWindow", "useTirelUIFont", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SortBy, "HotListWindow", "sortBy", PrefType::Int, 1024, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SortAsc, "HotListWindow", "sortAsc", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UseMenuOwnerDraw, "HotListWindow", "fUseMenuOwnerDraw", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowCommandsInHotListMenu, "HotListWindow", "ShowCommandsInHotListMenu", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MaxHotListMenuWidthRatio, "HotListWindow", "MaxHotListMenuWidthRatio", PrefType::Int, 25, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NS3ImportDone, "HotListWindow", "INSTALL_NS3IMPORT", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::IE32ImportDone, "HotListWindow", "INSTALL_IE32IMPORT", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::BMDPaneShowTimeLastVisited, "HotListWindow", "BMDPaneShowTimeLastVisited", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::BMDPaneShowTimeCreatedCol, "HotListWindow", "BMDPaneShowTimeCreatedCol", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::BMDPaneAutoResizeNameCol, "HotListWindow", "BMDPaneAutoResizeNameCol", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::TelnetApp, "Adv User Prefs", "Telnet App", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::TN3270App, "Adv User Prefs", "TN3270 App", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::FileTypesVersion, "File types section info", "Version", PrefType::Int16, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::TrustServerTypes, "User Prefs", "Trust Server Types", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DiskCacheDocs, "Disk Cache", "Cache Docs", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DiskCacheFigs, "Disk Cache", "Cache Figs", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DiskCacheOther, "Disk Cache", "Cache Other", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MemoryCacheDocs, "Cache", "Cache Docs", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MemoryCacheFigs, "Cache", "Cache Figs", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DiskCacheSize, "Disk Cache", "Size", PrefType::Int, 2000, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DiskCacheSizeHigh, "Disk Cache", "Size H", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::EmptyOnExit, "Disk Cache", "Empty On Exit", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DocsModification, "Disk Cache", "Docs Modification", PrefType::Int, 2, nullptr, ClampModification, ClampModification, PrefRule::Plain},
    {PrefKey::FigsModification, "Disk Cache", "Figs Modification", PrefType::Int, 2, nullptr, ClampModification, ClampModification, PrefRule::Plain},
    {PrefKey::OtherModification, "Disk Cache", "Other Modification", PrefType::Int, 2, nullptr, ClampModification, ClampModification, PrefRule::Plain},
    {PrefKey::DocsExpDays, "Disk Cache", "Docs Exp Days", PrefType::Int16, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DocsExpHours, "Disk Cache", "Docs Exp Hours", PrefType::Int16, 5, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::DocsExpMinutes, "Disk Cache", "Docs Exp Minutes", PrefType::Int16, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::FigsExpDays, "Disk Cache", "Figs Exp Days", PrefType::Int16, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::FigsExpHours, "Disk Cache", "Figs Exp Hours", PrefType::Int16, 5, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::FigsExpMinutes, "Disk Cache", "Figs Exp Minutes", PrefType::Int16, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::OtherExpDays, "Disk Cache", "Other Exp Days", PrefType::Int16, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::OtherExpHours, "Disk Cache", "Other Exp Hours", PrefType::Int16, 5, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::OtherExpMinutes, "Disk Cache", "Other Exp Minutes", PrefType::Int16, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::AlwaysCheckRedirect, "Cache", "Always Check Redirect", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::AlwaysCheckRedirectImages, "Cache", "Always Check Redirect Images", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MemoryCacheDocument, "Cache", "Document", PrefType::Int, 2000, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MemoryCacheFigure, "Cache", "Figure", PrefType::Int, 2000, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::TurboMode, "User Prefs", "Turbo Mode", PrefType::Byte, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::AutomaticRAMCache, "User Prefs", "Automatic RAM Cache", PrefType::Byte, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ShowPrinterHeader, "Printer", "Show Printer Header", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::PrintBackground, "Printer", "Print Background", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::PrinterScale, "Printer", "Scale", PrefType::Int16, 100, nullptr, ClampPrinterScaleRead, ClampPrinterScaleSet, PrefRule::Plain},
    {PrefKey::LeftMargin, "Printer", "Left Margin", PrefType::UInt16, 100, nullptr, ClampMargin, nullptr, PrefRule::Plain},
    {PrefKey::RightMargin, "Printer", "Right Margin", PrefType::UInt16, 100, nullptr, ClampMargin, nullptr, PrefRule::Plain},
    {PrefKey::TopMargin, "Printer", "Top Margin", PrefType::UInt16, 100, nullptr, ClampMargin, nullptr, PrefRule::Plain},
    {PrefKey::BottomMargin, "Printer", "Bottom Margin", PrefType::UInt16, 100, nullptr, ClampMargin, nullptr, PrefRule::Plain},
    {PrefKey::EnableCookies, "User Prefs", "Enable Cookies", PrefType::Int, 3, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::EnableReferrer, "User Prefs", "Enable Referrer", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::AskCookieConfirmation, "User Prefs", "Ask For Cookie Confirmation", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::AcceptCookiesSessionOnly, "User Prefs", "Accept Cookies Session Only", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NoCookieDomainErrors, "User Prefs", "Do Not Show Cookie Domain Errors", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NoCookiePathErrors, "User Prefs", "Do Not Show Cookie Path Errors", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::TrackPasswordCookieUsage, "Adv User Prefs", "Track Password Cookie Usage", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::MaxConnectionsServer, "Performance", "Max Connections Server", PrefType::Int16, 8, nullptr, Clamp1to64, Clamp1to64, PrefRule::Plain},
    {PrefKey::MaxConnectionsTotal, "Performance", "Max Connections Total", PrefType::Int16, 20, nullptr, Clamp1to999, Clamp1to999, PrefRule::Plain},
    {PrefKey::NoConnectionKeepalive, "Performance", "No Connection Keepalive", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HTTPErrorStrategy, "Performance", "HTTP Error Strategy", PrefType::Int, 2, nullptr, ClampErrorStrategy, nullptr, PrefRule::Plain},
    {PrefKey::StartupType, "User Prefs", "Startup Type", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::GoHomeTimeOut, "Special", "Go Home Time Out", PrefType::Int16, 0, nullptr, ClampGoHomeTimeOut, nullptr, PrefRule::Plain},
    {PrefKey::SynchronousDNSLookup, "Performance", "Synchronous DNS Lookup", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::EnableDDE, "User Prefs", "Enable DDE", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NoDocSave, "User Prefs", "No Doc Save", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NoDocOpen, "User Prefs", "No Doc Open", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NoSave, "User Prefs", "No Save", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NoOpen, "User Prefs", "No Open", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NoLocalFiles, "User Prefs", "No Local Files", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::SourceViewer, "User Prefs", "Source Viewer", PrefType::Text, 0, "xedit", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::NetworkBufferSize, "Performance", "Network Buffer Size", PrefType::UInt16, 6, nullptr, ClampBufferSize, ClampBufferSize, PrefRule::Plain},
    {PrefKey::ToolBarNew, "ToolBar", "Show New Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarOpen, "ToolBar", "Show Open Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarSave, "ToolBar", "Show Save Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarPrint, "ToolBar", "Show Print Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarCopy, "ToolBar", "Show Copy Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarSearch, "ToolBar", "Show Search Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarPrev, "ToolBar", "Show Prev Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarReload, "ToolBar", "Show Reload Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarNext, "ToolBar", "Show Next Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarHome, "ToolBar", "Show Home Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarOpenURL, "ToolBar", "Show Open URL Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarHotList, "ToolBar", "Show Hot List Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarAddHotList, "ToolBar", "Show Add Hot List Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarTile, "ToolBar", "Show Tile Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarCascade, "ToolBar", "Show Cascade Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::ToolBarSpecial, "ToolBar", "Show Special Button", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UseAbsoluteFTPPath, "Adv User Prefs", "Use Absolute FTP Path", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::EnableHostNameExpansion, "Adv User Prefs", "Enable HostName Expansion", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::CheckLocalHostName, "Adv User Prefs", "Check Local HostName", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HostNameExpansionPrefix, "Adv User Prefs", "HostName Expansion Prefix", PrefType::Text, 0, "www", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::HostNameExpansionPostfix, "Adv User Prefs", "HostName Expansion Postfix", PrefType::Text, 0, "com", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::BoxTimeOut, "Special", "Box Time Out", PrefType::Int16, 0, nullptr, ClampBoxTimeOut, nullptr, PrefRule::Plain},
    {PrefKey::IgnoreTarget, "User Prefs", "Ignore Target", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::AllowPreAuthentication, "Adv User Prefs", "Allow Pre Authentication", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::EnableSSLv2, "Security Prefs", "Enable SSL v2", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::EnableSSLv3, "Security Prefs", "Enable SSL v3", PrefType::Int, 0, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::EnableTLSv10, "Security Prefs", "Enable TLS v1.0", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::PasswordLifetime, "Security Prefs", "Password Lifetime", PrefType::Int, 5, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::UserAgentTemplate, "User Prefs", "UA", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::Plain},
    {PrefKey::JavaClassPath, "Java", "Tirel ClassPath", PrefType::TextNull, 0, "/usr/share/tirel/java/tirel.jar", nullptr, nullptr, PrefRule::ReadableFile},
    {PrefKey::JavaSecurityPolicy, "Java", "Security Policy", PrefType::TextNull, 0, "/usr/share/tirel/java/tirel.policy", nullptr, nullptr, PrefRule::ReadableFile},
    {PrefKey::JavaEnabled, "Java", "Enabled", PrefType::Int, 1, nullptr, nullptr, nullptr, PrefRule::Plain},
    {PrefKey::WindowsStorageFile, "User Prefs", "Windows Storage File", PrefType::Text, 0, nullptr, nullptr, nullptr, PrefRule::NotRead},
    {PrefKey::Title, "User Prefs", "Title", PrefType::TextNull, 0, "", nullptr, nullptr, PrefRule::NotRead},
    {PrefKey::Installation, "System", "Installation", PrefType::Text, 0, "", nullptr, nullptr, PrefRule::NotRead},
};

// Each row sits at the index of its key, so a key finds its row directly.
constexpr bool RowsInKeyOrder()
{
    // Runs over the array by index because the position itself is under test. The function is
    // constexpr and called from a static_assert, so the loop is evaluated while compiling and
    // costs nothing at run time.
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The first row whose id differs from its position ends the check. If the first two rows
        // were swapped, position 0 would hold SpoofUserAgentID, whose value is 1, and the result
        // would be false. A row entered twice or left out in the middle shifts the ones behind it
        // and is caught in the same way.
        if (static_cast<size_t>(rows[i].id) != i)
            return false;
    }
    // The loop alone would accept a table that stops early, because the rows present would still
    // match their positions. Comparing the row count with PrefKey::Count catches enumerators added
    // at the end without a row. For this to work Count must stay the last enumerator, one past
    // Installation.
    return std::size(rows) == static_cast<size_t>(PrefKey::Count);
}
// Makes a misplaced or forgotten row a build error instead of a wrong setting at run time. Code
// that indexes the table by key value depends on this check, so when it fails, correct the row or
// enumerator order rather than removing it.
static_assert(RowsInKeyOrder());

} // namespace

// Gives the number as a variable of the row's type would hold it, though it is still returned as
// int. Out-of-width values wrap and are not limited to the nearest end, which is the work of the
// clamps. The function reads only the row's type and changes nothing, so narrowing a number twice
// gives the same result as once.
int PrefsKeyInfo::Narrow(int value) const
{
    // Only the three types narrower than int need work. A new narrow type needs its own case here,
    // since the default branch would let its values through at full width without any warning.
    switch (type) {
    case PrefType::Int16:
        // Keeps the low 16 bits and reads them as signed: 40000 becomes 40000 - 65536 = -25536,
        // while -255 stays -255. The sign matters to the history rows, whose ranges include
        // negative numbers.
        return static_cast<int16_t>(value);
    case PrefType::UInt16:
        // Keeps the low 16 bits as a number from 0 to 65535, so -1 becomes 65535 and 65586 becomes
        // 50. ClampMargin tests the same low bits and therefore agrees with this step.
        return static_cast<uint16_t>(value);
    case PrefType::Byte:
        // Leaves 0 to 255, the range of one colour component: 255 stays 255, 256 becomes 0, 300
        // becomes 44 and -1 becomes 255. The Turbo Mode and Automatic RAM Cache rows share this
        // type, so 256 turns into 0 for them too.
        return value & 0xFF;
    default:
        // Int rows use the full width and need no cut. The text types also land here; their value
        // is text and their integer default is 0, so there is nothing to narrow.
        return value;
    }
}

// Gives a view of the table, not a copy. The array has static storage, so the span and pointers to
// its rows stay valid for the whole run. Position in the span equals the key's value. A caller
// that walks it also meets the row without section and key, and the rows at the end marked
// NotRead, so it has to look at the rule before using the names.
std::span<const PrefsKeyInfo> PrefsKeyTable::Rows()
{
    // The span takes its length from the array type, so added rows are included without a count to
    // maintain here.
    return rows;
}

// Finds the row for a section and key name, ignoring the case of ASCII letters, and returns a
// pointer into the constant table that the caller must not free. The static order check does not
// help here, because it ties positions to key ids and not to names, so the cost is a walk over the
// rows.
const PrefsKeyInfo* PrefsKeyTable::Find(const char* section, const char* key)
{
    // A null name gives the same answer as an unknown one. The test also keeps null arguments away
    // from the comparisons below.
    if (!section || !key)
        return nullptr;
    // Iterates by reference because the address of the matching row is returned; with a copy, that
    // address would point at a local that is gone after the return. The first match wins, so a
    // second row with the same section and key would never be found by name.
    for (const PrefsKeyInfo& row : rows) {
        // The section test comes first to skip OpenButtonSetStep, the row with null names. It
        // covers the key too, as long as a row with a section also has a key. Both names must
        // match, since key names repeat between sections: "Cache Docs" stands under "Disk Cache"
        // and under "Cache". With case ignored, "user prefs" and "home url" find the HomeURL row.
        // Rows marked NotRead are found like the others.
        if (row.section && qstricmp(row.section, section) == 0 && qstricmp(row.key, key) == 0)
            return &row;
    }
    // Reached when no row carries both names, for example a known key asked for under the wrong
    // section. Callers must test for null before they use the row's type, default or clamps.
    return nullptr;
}
