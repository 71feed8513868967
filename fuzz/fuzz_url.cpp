// fuzz/fuzz_url.cpp
// Feeds any texts to address parsing, resolution against a base, printing in every mode, and completion.
#include "fuzz/FuzzInput.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Parts: the base address, the reference resolved against it, the text to complete.
    const std::vector<std::string> parts = fuzz::SplitInput(data, size, 3);
    static UrlRegistry* registry = new UrlRegistry();

    const Url base = registry->GetUrl(parts[0].c_str());
    const Url resolved = registry->GetResolvedUrl(&base, parts[1].c_str(), false);
    for (int mode = 0; mode <= 4; ++mode) {
        base.GetNameWithAnchor(mode);
        resolved.GetNameWithAnchor(mode);
    }
    char completed[4096];
    UrlRegistry::CompleteAddress(parts[2].c_str(), completed, static_cast<int>(sizeof completed), nullptr);
    return 0;
}
