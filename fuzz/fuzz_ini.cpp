// fuzz/fuzz_ini.cpp
// Feeds any bytes to the ini reader and the layered preference store as a user file, then writes it back.
#include "core/prefs/IniFile.h"
#include "core/prefs/IniSectionList.h"
#include "core/prefs/PrefsFile.h"
#include "fuzz/FuzzInput.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = fuzz::ScratchFolder();
    const std::string user = folder + "/tirel.ini";
    if (std::FILE* out = std::fopen(user.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }

    // Writing syncs the file, which is slow on a disk: only every eighth input writes.
    const bool write = size % 8 == 0;
    IniSectionList list;
    IniFile().Read(user.c_str(), list);
    if (write)
        IniFile().Write((folder + "/copy.ini").c_str(), list);

    // The store as the program uses it: lookups, a walk of one section, a change, a commit.
    PrefsFile store;
    store.SetUserPath(user.c_str());
    store.LoadAll();
    store.ReadString("User Prefs", "Home URL", "");
    store.ReadInt("Disk Cache", "Size", 0);
    std::string key, value;
    for (bool restart = true; store.EnumerateKeys("User Prefs", key, &value, restart) >= 0; restart = false) {}
    store.WriteString("User Prefs", "Tirel Directory", folder.c_str());
    if (write)
        store.Commit();
    else
        store.DropChanges();
    return 0;
}
