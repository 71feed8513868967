// tests/support/DataCases.h
// Reads the .dat test files of #data and #expected blocks, and makes random pieces.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tirel::test {

// One case: its place in its file, its input and its other blocks by name. A case starts
// at its #name block (or at its input when it has none). Lines that
// start with "# " are comments; trailing blank lines of blocks other than the input are
// dropped. #data-escaped takes \r \n \t \0 \\ and \xHH.
struct DataCase {
    std::string file;
    int line = 0;
    std::string input;
    std::map<std::string, std::string> blocks;

    std::string Block(const std::string& name, const std::string& fallback = "") const
    {
        auto found = blocks.find(name);
        return found == blocks.end() ? fallback : found->second;
    }
};

inline void PrintTo(const DataCase& c, std::ostream* out)
{
    *out << c.file << ":" << c.line;
}

inline std::string UnescapeData(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == '0')
            out += '\0';
        else if (c == 'x' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

inline std::vector<DataCase> ReadDataCases(const std::string& path)
{
    std::vector<DataCase> cases;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::string block;
    std::vector<std::string> lines;
    int number = 0;
    bool startedByName = false;
    bool hasInput = false;
    auto flush = [&]() {
        if (block != "data" && block != "data-escaped")
            while (!lines.empty() && lines.back().empty())
                lines.pop_back();
        if (!block.empty() && !cases.empty()) {
            std::string joined;
            for (size_t i = 0; i < lines.size(); ++i)
                joined += (i ? "\n" : "") + lines[i];
            DataCase& c = cases.back();
            if (block == "data")
                c.input = joined;
            else if (block == "data-escaped")
                c.input = UnescapeData(joined);
            else
                c.blocks[block] = joined;
        }
        lines.clear();
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.size() > 1 && line[0] == '#' && line.find(' ') == std::string::npos) {
            flush();
            block = line.substr(1);
            // A case starts at its #name, or at its input when it has no name.
            const bool input = block == "data" || block == "data-escaped";
            const bool named = !cases.empty() && startedByName && !hasInput;
            if (block == "name" || (input && !named)) {
                cases.push_back({});
                cases.back().file = std::filesystem::path(path).filename().string();
                cases.back().line = number;
                startedByName = block == "name";
                hasInput = false;
            }
            if (input)
                hasInput = true;
            continue;
        }
        if (line.rfind("# ", 0) == 0)
            continue;
        lines.push_back(line);
    }
    flush();
    return cases;
}

// Every case of every .dat file in the folder, files in name order.
inline std::vector<DataCase> ReadDataFolder(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dat")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<DataCase> all;
    for (const std::string& file : files) {
        std::vector<DataCase> cases = ReadDataCases(file);
        all.insert(all.end(), cases.begin(), cases.end());
    }
    return all;
}

// A test name: the #name block when there is one, else the file's name and the line.
inline std::string DataCaseName(const DataCase& c)
{
    const std::string name = c.Block("name");
    if (!name.empty())
        return name;
    return c.file.substr(0, c.file.find('.')) + "_line" + std::to_string(c.line);
}

// Piece sizes of 1 to maxSize bytes covering `total` bytes, drawn from the seed.
inline std::vector<size_t> RandomPieces(size_t total, unsigned seed, size_t maxSize)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> size(1, maxSize);
    std::vector<size_t> pieces;
    for (size_t at = 0; at < total;) {
        const size_t n = std::min(size(random), total - at);
        pieces.push_back(n);
        at += n;
    }
    return pieces;
}

inline std::vector<size_t> EvenPieces(size_t total, size_t size)
{
    return std::vector<size_t>(total / size + 1, size);
}

}  // namespace tirel::test
