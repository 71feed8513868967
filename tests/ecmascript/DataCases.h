// tests/ecmascript/DataCases.h
// Reads the engine's .dat test files: cases of #data (or #data-escaped) and further named blocks, and splits texts into random pieces.
#pragma once

#include "lang/ecmascript/parser/ES_Lexer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// One case: its place in its file, its input, and its other blocks by name
// (#expected, #mode, ...). Lines starting with "# " are comments; blank lines
// at the end of a block other than the input are dropped.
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

// Failing cases name themselves by their place in the data file.
inline void PrintTo(const DataCase& c, std::ostream* out)
{
    *out << c.file << ":" << c.line;
}

// \r \n \t \0 \\ and \xHH of a #data-escaped block.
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
    std::ifstream in(path);
    std::string line;
    std::string block;
    std::vector<std::string> lines;
    int number = 0;
    auto flush = [&]() {
        if (block != "data" && block != "data-escaped")
            while (!lines.empty() && lines.back().empty())
                lines.pop_back();  // the blank line between cases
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
            if (block == "data" || block == "data-escaped") {
                cases.push_back({});
                cases.back().file = std::filesystem::path(path).filename().string();
                cases.back().line = number;
            }
            continue;
        }
        if (line.rfind("# ", 0) == 0)
            continue;  // a comment line of the data file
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

// A test name from the file name and the line of the case.
inline std::string DataCaseName(const DataCase& c)
{
    return c.file.substr(0, c.file.find('.')) + "_line" + std::to_string(c.line);
}

// The text cut into pieces of 0 to max_size bytes (empty pieces included),
// with an empty piece at the end.
inline std::vector<ES_TextPiece> RandomPieces(const std::string& text, unsigned seed, size_t max_size)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> size(0, max_size);
    std::vector<ES_TextPiece> pieces;
    for (size_t at = 0; at < text.size();) {
        const size_t n = std::min(size(random), text.size() - at);
        pieces.push_back({text.data() + at, static_cast<uint32_t>(n)});
        at += n;
    }
    pieces.push_back({text.data() + text.size(), 0});
    return pieces;
}

// Bytes outside printable ASCII as \xHH.
inline std::string PrintableBytes(const char* bytes, size_t length)
{
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
