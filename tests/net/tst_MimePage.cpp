// tests/net/tst_MimePage.cpp
// Pages of decoded messages as golden files, with every part checked against python3's email package.
#include "MimeFixture.h"
#include "tests/support/DataCases.h"
#include "tests/support/GoldenFiles.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using tirel::test::DecodedMessage;

namespace {

const std::string kFolder = TIREL_TEST_DATA "/mime-pages";

std::vector<std::string> MessageNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder))
        if (entry.path().extension() == ".mime")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares with the golden file, or writes it under the update switch.
void ExpectGolden(const std::string& path, const std::string& got)
{
    if (tirel::test::UpdateGoldenFiles()) {
        std::ofstream(path, std::ios::binary) << got;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing; write it with TIREL_UPDATE_GOLDEN=1";
    EXPECT_EQ(got, ReadFile(path)) << path;
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

// Line ends as python3's email package reads a message file: CR LF and lone CR become LF.
std::string UnixLineEnds(const std::string& bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            out += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

// The leaves of the tree in the checker's form: type, file name, decoded bytes.
void Leaves(const MimeDecoder* part, const MimeMemoryPartStore& store, std::string& out)
{
    std::string type = part->GetMimeType() ? part->GetMimeType() : "";
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (part->IsResolved() || type == "message/external-body")
        return;
    if (part->IsMultipart() || part->FirstChild()) {
        for (const MimeDecoder* child = part->FirstChild(); child; child = child->Next())
            Leaves(child, store, out);
        return;
    }
    const std::string* data = store.Find(part->GetPartUrl());
    std::string bytes = data ? *data : std::string();
    if (part->GetTransferEncoding() != MimeDecoder::kBase64)
        bytes = UnixLineEnds(bytes);
    const char* name = part->GetFileName() ? part->GetFileName() : part->GetName();
    out += "leaf " + type + " " + (name ? name : "-") + " " + Hex(bytes) + "\n";
}

std::string PythonLeaves(const std::string& path)
{
    const std::string command = "python3 '" + kFolder + "/email_parts.py' '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "python3 did not start";
    std::string out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    const int status = pclose(pipe);
    return status == 0 ? out : "python3 failed: " + out;
}

class MimePageTest : public tirel::test::MimeFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(MimePageTest, WritesTheGoldenPageAndPartsAsPythonDecodesThem)
{
    const std::string base = kFolder + "/" + GetParam();
    const std::string message = ReadFile(base + ".mime");
    const DecodedMessage decoded = Decode(message);
    ExpectGolden(base + ".txt", decoded.dump);
    ExpectGolden(base + ".html", decoded.page);

    const DecodedMessage cut = Decode(message, tirel::test::RandomPieces(message.size(), 11, 5));
    EXPECT_EQ(cut.dump, decoded.dump);
    EXPECT_EQ(cut.page, decoded.page);

    // A message whose headers never end shows no page of its own (it is shown as plain
    // text); python3 reads it as a message without body, so there is nothing to compare.
    if (!decoded.decoder->HeadersComplete())
        return;
    std::string ours;
    Leaves(decoded.decoder.get(), *decoded.store, ours);
    EXPECT_EQ(ours, PythonLeaves(base + ".mime"));
}

INSTANTIATE_TEST_SUITE_P(Messages, MimePageTest, ::testing::ValuesIn(MessageNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return tirel::test::NameFromText(info.param);
                         });

}  // namespace
