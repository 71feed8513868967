// fuzz/fuzz_cachefiles.cpp
// Feeds any bytes to the URL registry as its cache index (dcache4.url) or its visited-link file
// (vlink4.dat), read as at start-up, with a few cache files beside the index for it to claim.
#include "core/files/SavePolicy.h"
#include "core/prefs/Prefs.h"
#include "fuzz/FuzzInput.h"
#include "url/registry/UrlRegistry.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the file; the rest is its content.
    if (size == 0)
        return 0;
    static const std::string folder = fuzz::ScratchFolder();
    static const std::string cache = folder + "/cache4";
    static Prefs* prefs = [] {
        // A damaged file is reported without keeping a copy of every input.
        SavePolicy::SetSavingAllowed(false);
        auto* p = new Prefs("", "", "");
        p->ReadAll();
        p->SetUserDirectory(folder.c_str());
        return p;
    }();
    std::filesystem::create_directories(cache);
    const bool index = (data[0] & 1) != 0;
    WriteFile(index ? cache + "/dcache4.url" : folder + "/vlink4.dat", data + 1, size - 1);
    // Files the index may name; the reader deletes those no entry claims.
    for (const char* name : {"tlr00000.htm", "tlr00001.gif", "tlr0000Z.txt"})
        WriteFile(cache + "/" + name, data, size < 16 ? size : 16);
    UrlRegistry registry(prefs);
    registry.SetWritesFilesAtExit(false);
    if (index) {
        registry.SetCacheDirectory(cache.c_str(), true);
        registry.ReadCacheIndex();
    } else {
        registry.ReadVisitedLinks();
    }
    return 0;
}
