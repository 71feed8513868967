// ui/prefs/PreferenceTrace.cpp
// A line for each outward call of the preference pages (commits, rebuilds, styles), for tools and tests.
#include "ui/prefs/PreferenceTrace.h"

namespace {

PreferenceTrace::Listener& TheListener()
{
    static PreferenceTrace::Listener listener;
    return listener;
}

}  // namespace

void PreferenceTrace::SetListener(Listener listener)
{
    TheListener() = std::move(listener);
}

void PreferenceTrace::Note(const QString& line)
{
    if (TheListener())
        TheListener()(line);
}
