// fuzz/fuzz_cookiefile.cpp
// Feeds any bytes to the cookie store as its cookie file, then writes the file back.
#include "fuzz/FuzzInput.h"
#include "url/cookies/CookieStore.h"

#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = fuzz::ScratchFolder();
    if (std::FILE* out = std::fopen((folder + "/" + CookieStore::kFileName).c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    CookieStore store(nullptr);
    store.LoadCookiesFrom(folder);
    // Written back beside, so the next input starts from its own file. Writing syncs the
    // file to disk, which is slow: only every eighth input writes.
    if (size % 8 == 0) {
        const std::string written = folder + "/written";
        std::filesystem::create_directory(written);
        store.SaveCookiesTo(written);
    }
    return 0;
}
