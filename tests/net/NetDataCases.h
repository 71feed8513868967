// tests/net/NetDataCases.h
// Reads the network tests' .dat files (#data-escaped and #expected blocks) and cuts texts into random pieces.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tirel::test {

struct NetDataCase {
    std::string name;  // file and line, as a test name
    std::string input;
    std::string expected;
};

// Failing cases name themselves by their place in the data file.
inline void PrintTo(const NetDataCase& c, std::ostream* out)
{
    *out << c.name;
}

// \r \n \t \0 \\ and \xHH.
inline std::string UnescapeNetData(const std::string& text)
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

// Control bytes and bytes above 126 as escapes, so a dump stays one line per item.
inline std::string EscapeNetData(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c > 0x7e) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

// Every case of every .dat file of the folder. "#data-escaped" starts a case (its one-line
// or multi-line text is joined without line breaks, then unescaped); "#expected" lines
// follow; lines starting with "# " are comments.
inline std::vector<NetDataCase> ReadNetDataFolder(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".dat")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<NetDataCase> cases;
    for (const std::string& file : files) {
        std::ifstream in(file);
        std::string line;
        std::string block;
        int number = 0;
        const std::string stem = std::filesystem::path(file).stem().string();
        const size_t first = cases.size();
        while (std::getline(in, line)) {
            ++number;
            if (line.rfind("# ", 0) == 0)
                continue;
            if (line == "#data-escaped") {
                cases.push_back({stem + "_line" + std::to_string(number), "", ""});
                block = "data";
                continue;
            }
            if (line == "#expected") {
                block = "expected";
                continue;
            }
            if (cases.empty())
                continue;
            if (block == "data")
                cases.back().input += line;
            else if (block == "expected" && !line.empty())
                cases.back().expected += line + "\n";
        }
        for (size_t i = first; i < cases.size(); ++i)
            cases[i].input = UnescapeNetData(cases[i].input);
    }
    return cases;
}

// The text cut into pieces of 1 to maxSize bytes.
inline std::vector<std::string> RandomNetPieces(const std::string& text, unsigned seed, size_t maxSize)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> size(1, maxSize);
    std::vector<std::string> pieces;
    for (size_t at = 0; at < text.size();) {
        const size_t n = std::min(size(random), text.size() - at);
        pieces.push_back(text.substr(at, n));
        at += n;
    }
    return pieces;
}

}  // namespace tirel::test
