// core/files/DamagedFile.cpp
// Reports a stored file whose reader stopped at damage, and keeps a private copy of it.
#include "core/files/DamagedFile.h"

#include "core/files/ReplacingFile.h"
#include "core/files/SavePolicy.h"

#include <cstdio>

namespace {

bool CopyFile(const std::string& from, const std::string& to)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    ReplacingFile out(to);
    bool ok = out.Open("wb", false);
    char buffer[65536];
    size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, n, out.Stream()) == n;
    ok = ok && !std::ferror(in);
    std::fclose(in);
    return ok && out.Commit();
}

}  // namespace

bool DamagedFile::Report(const std::string& path, bool keepCopy)
{
    if (!keepCopy || !SavePolicy::SavingAllowed()) {
        std::fprintf(stderr, "tirel: %s is damaged; what could be read is used\n", path.c_str());
        return true;
    }
    // The copy is made before anything can write the file again.
    const std::string copy = CopyPath(path);
    std::fprintf(stderr, "tirel: %s is damaged; what could be read is used and a copy is kept as %s\n", path.c_str(),
                 copy.c_str());
    return CopyFile(path, copy);
}
