// ui/prefs/network/IdentificationList.h
// The five browser identities a page offers, each a spoof id and version code, shown in a choice box.
#pragma once

class QComboBox;

class IdentificationList {
public:
    static constexpr int kEntries = 5;

    // Refills the box with the identities (the version texts the preferences know) and the two
    // arrays with their pairs; the entry of the pair becomes current (entry 0 when none is it).
    static void Fill(QComboBox* box, int ids[kEntries], int codes[kEntries], int id, int code);
};
