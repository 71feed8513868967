// doc/document/ParseSettings.h
// The preferences that change how a document is parsed, read once per document.
#pragma once

class Prefs;

struct ParseSettings {
    bool scripting = true;  // "Extensions", "Scripting": NOSCRIPT content is skipped
    bool frames = true;     // "Extensions", "Frames"
    bool iframes = true;    // "Extensions", "IFrames": IFRAME content is skipped
    bool plugins = true;    // "Extensions", "Plugins": NOEMBED content is not built
    int userAgentId = 0;    // "User Agent", "Spoof UserAgent ID": 3 also runs LANGUAGE=JScript
    // The "pluginspace" parameter of a completed APPLET: where plug-ins are explained.
    const char* pluginHelpAddress = "tirel:plugins";
    // The cascade: "Author CSS" and "User CSS" of the document mode that "Document Mode" of
    // "User Prefs" names (0 "Document Mode", 1 "User Mode").
    bool authorStyleSheets = true;
    bool userStyleSheet = false;

    // The settings of the preferences (null: the defaults above).
    static ParseSettings FromPrefs(const Prefs* prefs);
};
