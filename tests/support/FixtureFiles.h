// tests/support/FixtureFiles.h
// Reading fixture files whole and listing the cases of a fixture folder by their inputs.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tirel::test {

// The whole file, or an empty text when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names (without the extension) of the files of the folder that end in the extension
// (".html"), sorted, so that each becomes one stably named case.
inline std::vector<std::string> FixtureCaseNames(const std::filesystem::path& folder, const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == extension)
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tirel::test
