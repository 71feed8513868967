// url/mime/MimeTreeDump.cpp
// A stable text dump of a decoded message's part tree, for tools and tests.
#include "url/mime/MimeTreeDump.h"

#include "url/mime/MimeDecoder.h"
#include "url/mime/MimeHeader.h"
#include "url/mime/MimePartStore.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"

#include <cstdint>
#include <cstdio>

namespace {

// Writes a part tree as indented text. DumpMimeTree starts an empty string and DumpPart appends
// one part's lines to it, then calls itself for the children, so a parent comes before its
// children and siblings keep their list order. Header lines, texts and short data pass through
// EscapeDumpBytes, so a line break inside them cannot split a line of the dump.
void DumpPart(const MimeDecoder* part, int depth, std::string& out)
{
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    const std::string more = indent + "  ";
    std::string flags;
    auto flag = [&](bool on, const char* name) {
        // The comma goes before every name but the first; a part with no flag set prints "-".
        if (on)
            flags += (flags.empty() ? "" : ",") + std::string(name);
    };
    flag(part->HeadersComplete(), "headers");
    flag(part->IsFinished(), "finished");
    flag(part->HasDecodeWarning(), "warning");
    flag(part->IsResolved(), "resolved");
    flag(part->IsWritten(), "written");
    out += indent + "part kind=" + std::to_string(part->GetKind()) +
        " type=" + (part->GetMimeType() ? part->GetMimeType() : "-") +
        " encoding=" + std::to_string(part->GetTransferEncoding()) + " flags=" + (flags.empty() ? "-" : flags) + "\n";
    if (part->IsMultipart())
        out += more + "boundary \"" + EscapeDumpBytes(part->GetBoundary()) + "\" state " +
            std::to_string(part->GetMultipartState()) + "\n";
    for (MimeHeader* header = part->FirstHeader(); header; header = header->Next())
        out +=
            more + "header " + std::to_string(header->GetCode()) + " \"" + EscapeDumpBytes(header->GetLine()) + "\"\n";
    auto text = [&](const char* name, const char* value) {
        // A null value leaves out the line, while an empty one prints a pair of quotes, so the two
        // can be told apart.
        if (value)
            out += more + name + " \"" + EscapeDumpBytes(value) + "\"\n";
    };
    text("from", part->GetFrom());
    text("subject", part->GetSubject());
    text("date", part->GetDate());
    text("cid", part->GetContentId());
    text("description", part->GetDescription());
    text("name", part->GetName());
    text("filename", part->GetFileName());
    const Url& url = part->GetPartUrl();
    if (!url.IsEmpty()) {
        UrlRecord* record = url.GetRep();
        const char* mime = url.GetMimeType();
        out += more + "address " + url.Name(URL_NAME_MASKED) + " status " +
            std::to_string(record->GetLoadStatus(false)) + " mime " + (mime ? mime : "-") + "\n";
        std::string data;
        // Kept apart from the bytes because a store can have data of length 0: that prints a line
        // with "data 0", while an address with nothing to read prints none.
        bool present = false;
        if (MimePartStore* store = part->GetStore())
            present =
                store->ReadData(url, 65536, [&](const char* bytes, size_t length) { data.append(bytes, length); });
        if (present) {
            if (data.size() <= 256) {
                out += more + "data " + std::to_string(data.size()) + " \"" + EscapeDumpBytes(data) + "\"\n";
            } else {
                uint64_t hash = 14695981039346656037ull;
                // The xor comes before the multiplication and each step builds on the last, so the
                // order of the bytes counts. The unsigned arithmetic wraps at 64 bits by
                // definition.
                for (unsigned char c : data)
                    hash = (hash ^ c) * 1099511628211ull;
                char hex[32];
                // Zero padding keeps the hash at 16 digits; the cast makes the argument match the
                // format where uint64_t is another type.
                std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
                out += more + "data " + std::to_string(data.size()) + " hash " + hex + "\n";
            }
        }
    }
    for (const MimeDecoder* child = part->FirstChild(); child; child = child->Next())
        DumpPart(child, depth + 1, out);
}

}  // namespace

std::string EscapeDumpBytes(const std::string& bytes)
{
    std::string out;
    // The loop variable is unsigned so that a byte such as 0xe9 compares as 233 and prints as
    // \xe9; a negative char would be sign-extended.
    for (unsigned char c : bytes) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

std::string DumpMimeTree(const MimeDecoder* root)
{
    std::string out;
    // A null root gives the empty text.
    if (root)
        DumpPart(root, 0, out);
    return out;
}
