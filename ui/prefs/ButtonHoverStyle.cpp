// ui/prefs/ButtonHoverStyle.cpp
// How toolbar, window-bar and link-bar buttons under the mouse are highlighted, for this run only.
#include "ui/prefs/ButtonHoverStyle.h"

namespace {

// Made during static initialisation, before the program's main routine runs.
ButtonHoverStyle g_buttonHoverStyle;

}  // namespace

ButtonHoverStyle& ButtonHoverStyle::Global()
{
    return g_buttonHoverStyle;
}
