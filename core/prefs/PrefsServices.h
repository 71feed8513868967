// core/prefs/PrefsServices.h
// What the preferences call in higher subsystems; the program installs one at start-up.
#pragma once

class CssStyleSheet;

// Every operation does nothing by default, which stands for a subsystem that
// does not exist (yet). The program installs an implementation that forwards
// to the URL registry, the window list and the style manager; with none
// installed, the preferences talk to a default object that does nothing.
class PrefsServices {
public:
    enum StyleSheetKind {
        LocalStyleSheet,
        WmlStyleSheet,
        TlfStyleSheet
    };

    virtual ~PrefsServices();

    // The URL registry moves its disk cache to a new directory.
    virtual void SetCacheDirectory(const char* directory) { (void)directory; }
    // The URL registry's disk cache limit, in bytes.
    virtual void SetDiskCacheSize(long bytes) { (void)bytes; }
    // Every window shows and loads images as the mode says: 1 neither,
    // 2 shows without loading new ones, 3 both.
    virtual void SetImageMode(int mode) { (void)mode; }

    // The style manager's number of a font face, negative when the window
    // system does not know it. Without a style manager every face is known.
    virtual int GetFontNumber(const char* face)
    {
        (void)face;
        return 0;
    }
    // Points a CSS generic family ("serif", "sans-serif", ...) at a face.
    virtual void SetGenericFamily(const char* family, const char* face)
    {
        (void)family;
        (void)face;
    }

    // Reads and parses a style sheet file, replacing the sheet of that kind
    // (a null path only drops it); the parsed sheet, or null.
    virtual void LoadStyleSheet(StyleSheetKind kind, const char* path)
    {
        (void)kind;
        (void)path;
    }
    virtual const CssStyleSheet* GetStyleSheet(StyleSheetKind kind) const
    {
        (void)kind;
        return nullptr;
    }

    // Installed by the program at start-up (tests install fakes); null uninstalls.
    static void Install(PrefsServices* services);
    // The installed implementation, or the default that does nothing; never null.
    static PrefsServices* Installed();
};
