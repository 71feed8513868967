// doc/document/PreferenceStyleSheets.h
// The user's style sheet and the two built-in ones that the preferences name, each parsed into its own memory.
#pragma once

#include "core/prefs/PrefsServices.h"

#include <memory>

class CssStyleSheet;

// Each sheet lives in a STYLE element of its own pool, and a new load of the same kind
// drops the old sheet with its pool. The WML and default sheets are read as XML sheets
// (with a namespace table).
class PreferenceStyleSheets {
public:
    PreferenceStyleSheets();
    ~PreferenceStyleSheets();
    PreferenceStyleSheets(const PreferenceStyleSheets&) = delete;
    PreferenceStyleSheets& operator=(const PreferenceStyleSheets&) = delete;

    // Replaces the sheet of that kind by the one the file holds; a null or empty path, or a
    // file that cannot be read, only drops it. True when a sheet was parsed.
    bool Load(PrefsServices::StyleSheetKind kind, const char* path);
    // The parsed sheet of that kind, or null.
    const CssStyleSheet* Get(PrefsServices::StyleSheetKind kind) const;

private:
    struct Holder;
    static constexpr int kKinds = 3;
    std::unique_ptr<Holder> m_sheets[kKinds];
};
