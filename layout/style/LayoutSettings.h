// layout/style/LayoutSettings.h
// The preferences that style resolution reads, taken once per layout run for the document's mode.
#pragma once

#include <cstdint>

class Prefs;

struct LayoutSettings {
    // The document-mode switches of the mode the document's style uses.
    bool authorCss = true;
    bool authorFontsAndColours = true;
    bool userCss = false;
    bool userFontsAndColours = false;
    bool tables = true;
    bool userLinkSettings = true;
    int minimumFontSize = 12;
    bool plugins = true;
    bool iframes = false;
    // "WBMP Scale" (User Prefs), percent: images that `replace` values show grow by it.
    int wbmpScale = 200;
    bool frames = true;
    // "Link" and "Visited link": packed colours and their switches.
    int32_t linkColour = 0xff0000;
    bool linkUseColour = true;
    bool linkUnderline = true;
    bool linkStrikeThrough = false;
    bool linkFrame = false;
    int32_t visitedLinkColour = 0x0000ff;
    bool visitedLinkUseColour = true;
    bool visitedLinkUnderline = true;
    bool visitedLinkStrikeThrough = false;
    // The default background of a screen document ("Background" with the set bit).
    int32_t defaultBackgroundColour = 0x2ffffff;

    // The preferences' values for a document mode (0 document mode, 1 user mode); null
    // preferences give the defaults above.
    static LayoutSettings FromPrefs(const Prefs* prefs, int mode);
};
