// doc/style/StartupStyles.h
// The presentation styles the program starts with, made from the font and link preferences.
#pragma once

#include <memory>

class Prefs;
class Style;
class StyleManager;

// Gives the manager its styles by element type and extra index (the fonts read with
// Prefs::ReadFont), makes it read the minimum font size from the preferences, and returns
// the separate global style that layout and documents read (20, 20, 20, 20, 0, 0, font 0).
std::unique_ptr<Style> CreateStartupStyles(StyleManager& manager, Prefs& prefs);
