// layout/properties/CopyBoxStyle.h
// The deep copy of a box style that copied boxes take, with every sub-record made anew in the current pool.
#pragma once

struct BoxStyle;

// Fills `target` from `source`: the font word and colour, and new main, background, border,
// extra and link-state records (each only when the source has it) from the current memory
// pool. The extra record's offsets stay unset; its address gains a reference.
void CopyBoxStyle(BoxStyle* target, const BoxStyle* source);
// A new style from the current pool (font number 8191, colour -1, no main record), filled
// from `source` by CopyBoxStyle; null for a null source.
BoxStyle* CopyOfBoxStyle(const BoxStyle* source);
