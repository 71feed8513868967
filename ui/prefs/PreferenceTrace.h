// ui/prefs/PreferenceTrace.h
// A line for each outward call of the preference pages (commits, rebuilds, styles), for tools and tests.
#pragma once

#include <QString>

#include <functional>

// Without a listener the notes go nowhere; tirel-ui prints them as effect lines.
class PreferenceTrace {
public:
    using Listener = std::function<void(const QString& line)>;

    static void SetListener(Listener listener);
    static void Note(const QString& line);
};
