// ui/toolbars/ShortenedText.h
// Fitting a bar button's title into its text space with dots, at the end or in the centre.
#pragma once

#include <QString>

#include <functional>

// Width of a piece of text as the button measures it.
using TextMeasure = std::function<int(const QString&)>;

// The title as drawn when `fullWidth` (the whole title's width) is below `space`; otherwise
// the longest head that leaves room for "...", then single dots up to the right edge (at the
// end), or a head of half the room, "...", the longest tail that fits and dots between them
// (in the centre). Each prefix and suffix is measured once and the walk stops at the first
// piece that no longer fits, so a very long title costs no more than the room it fills.
QString shortenText(const QString& title, int space, bool center, int fullWidth, const TextMeasure& width);
