// core/files/SavePolicy.h
// Whether this run may write its files: off for a run that must leave its configuration folder alone.
#pragma once

// A run that shares its configuration folder with another running program, or that cannot
// make or write that folder, reads what exists and saves nothing: no preference commit, no
// copy of a damaged file, no folder made. The program decides once at start-up, before the
// preferences are read; saving is allowed until then.
class SavePolicy {
public:
    static bool SavingAllowed();
    static void SetSavingAllowed(bool allowed);
};
