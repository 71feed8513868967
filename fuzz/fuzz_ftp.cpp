// fuzz/fuzz_ftp.cpp
// Feeds any bytes to what an FTP server's answers reach: the control connection's reply
// buffer and PASV reading, the block-mode data decoder, and a directory listing collected in
// pieces and written as the directory page.
#include "comm/ftp/FtpBlockDecoder.h"
#include "comm/ftp/FtpReply.h"
#include "fuzz/FuzzInput.h"
#include "url/ftp/FtpListing.h"
#include "url/loading/FileLoadHandler.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The clock that dates listing entries without a year: a fixed day, so runs repeat.
constexpr time_t kNow = 1700000000;

void Replies(const std::string& text, fuzz::ChunkSizes& chunks)
{
    FtpReply replies;
    for (size_t at = 0; at < text.size();) {
        const size_t n = std::min(chunks.Next(), text.size() - at);
        replies.Append(text.data() + at, n);
        at += n;
        while (int code = replies.ParseReplyCode()) {
            const std::string_view reply = replies.Reply();
            if (reply.empty())
                std::abort();
            FtpReply::KeptText(reply, code);
            uint8_t address[4];
            uint16_t port = 0;
            ParsePasvReply(reply, address, &port);
            replies.DropReply();
        }
        if (replies.Overlong())
            return;
    }
}

void Blocks(const std::string& text, fuzz::ChunkSizes& chunks)
{
    FtpBlockDecoder decoder;
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t n = std::min(chunks.Next(), text.size() - at);
        decoder.Decode(text.data() + at, n, &out);
        at += n;
    }
    if (out.size() > text.size())
        std::abort();
}

void Listing(const std::string& text, fuzz::ChunkSizes& chunks, size_t capacity)
{
    FtpListing listing(capacity, kNow);
    for (size_t at = 0; at < text.size();) {
        size_t room = 0;
        char* space = listing.Space(&room);
        const size_t n = std::min({chunks.Next(), room, text.size() - at});
        std::copy_n(text.data() + at, n, space);
        listing.Added(n);
        at += n;
    }
    std::string page;
    FileLoadHandler::WriteListingHead(page, "ftp://fuzz.example/pub/");
    size_t next = 0;
    while (!FileLoadHandler::WriteListingEntries(page, listing.Entries(), &next)) {}
    FileLoadHandler::WriteListingFoot(page);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes; the rest is the control text, a NUL, the data
    // connection's bytes (block mode), a NUL, and the listing.
    if (size == 0)
        return 0;
    std::vector<std::string> parts = fuzz::SplitInput(data + 1, size - 1, 3);
    fuzz::ChunkSizes chunks(data[0]);
    Replies(parts[0], chunks);
    std::string command;
    ComposeFtpCommand(&command, "RETR", parts[0], true);
    Blocks(parts[1], chunks);
    // A small text buffer now and then, so that overlong lines are met too.
    Listing(parts[2], chunks, (data[0] & 0x80) ? 64 : 4096);
    return 0;
}
