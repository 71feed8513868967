// layout/style/LayoutSettings.cpp
// Reads the style preferences of a document mode.
#include "layout/style/LayoutSettings.h"

#include "core/prefs/Prefs.h"

// Takes a snapshot of the preferences, so later changes to them do not reach a LayoutSettings
// already made. It starts from the defaults in the struct and returns them as they are for null
// preferences; otherwise each field is overwritten. The first six switches depend on the mode,
// while the remaining values are the same for both modes.
LayoutSettings LayoutSettings::FromPrefs(const Prefs* prefs, int mode)
{
    LayoutSettings s;
    if (!prefs)
        return s;
    s.authorCss = prefs->GetAuthorCSS(mode) != 0;
    s.authorFontsAndColours = prefs->GetAuthorFontAndColors(mode) != 0;
    s.userCss = prefs->GetUserCSS(mode) != 0;
    s.userFontsAndColours = prefs->GetUserFontAndColors(mode) != 0;
    s.tables = prefs->GetTables(mode) != 0;
    s.userLinkSettings = prefs->GetUserLinkSettings(mode) != 0;
    s.minimumFontSize = prefs->GetMinimumFontSize();
    s.plugins = prefs->GetPlugins() != 0;
    s.iframes = prefs->GetIFrames() != 0;
    s.wbmpScale = prefs->GetWBMPScale();
    s.frames = prefs->GetFrames() != 0;
    s.linkColour = prefs->GetLinkColor();
    s.linkUseColour = prefs->GetLinkUseColor() != 0;
    s.linkUnderline = prefs->GetLinkUnderline() != 0;
    s.linkStrikeThrough = prefs->GetLinkStrikeThrough() != 0;
    s.linkFrame = prefs->GetLinkFrame() != 0;
    s.visitedLinkColour = prefs->GetVisitedLinkColor();
    s.visitedLinkUseColour = prefs->GetVisitedLinkUseColor() != 0;
    s.visitedLinkUnderline = prefs->GetVisitedLinkUnderline() != 0;
    s.visitedLinkStrikeThrough = prefs->GetVisitedLinkStrikeThrough() != 0;
    // Adds the set bit to the plain colour: 0xffffff becomes 0x2ffffff, the same form as the
    // default.
    s.defaultBackgroundColour = prefs->GetBackgroundColor() | 0x2000000;
    return s;
}
