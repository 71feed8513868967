// ui/prefs/PagePrefs.h
// The preferences the pages read and write, and the commit that reports a failure in a box.
#pragma once

class Prefs;
class QWidget;

// Pages use the registry's preferences unless a tool or test put others in their place.
class PagePrefs {
public:
    // The preferences in use, or null.
    static Prefs* Current();
    // Puts other preferences in place of the registry's; null goes back to the registry's.
    static void SetOverride(Prefs* prefs);

    // Writes the pending changes. A failure shows one box naming the file and the reason;
    // the changes stay pending and in effect, the old file stays, the next commit retries.
    static bool Commit(QWidget* parent);
};
