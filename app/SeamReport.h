// app/SeamReport.h
// The trace's list of the seams and the implementation the program installed in each.
#pragma once

// One "seam NAME CLASS" line per seam of the lower libraries, in a fixed order: CLASS is the
// installed implementation's class, or "none" when the seam is on its stand-in (nothing
// installed, or the interface's own no-op object). Run once start-up has installed them all.
void TraceSeams();
