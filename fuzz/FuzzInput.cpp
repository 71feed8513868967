// fuzz/FuzzInput.cpp
// Small helpers that fuzz targets share: splitting an input into parts, and a private scratch folder.
#include "fuzz/FuzzInput.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fuzz {

namespace {

struct Scratch {
    Scratch()
    {
        // A memory file system when there is one: the writers sync every file they replace.
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tirel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

const std::string& ScratchFolder()
{
    static Scratch scratch;
    return scratch.path;
}

}  // namespace fuzz
