// ssl/vectors/DecoderDump.cpp
// Runs one of the SSL decoders over bytes fed in pieces and describes the result as stable text.
#include "ssl/vectors/DecoderDump.h"

#include "ssl/vectors/SSLByteVectorKinds.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "ssl/vectors/SSLCipherIdList.h"
#include "ssl/vectors/SSLVectorList.h"
#include "ssl/vectors/SSLv2CipherKindList.h"

#include <algorithm>
#include <memory>

namespace {

// Turns a decoder name and raw bytes into a text report. Run gets a fresh item from MakeDecoder,
// feeds it piece by piece, then writes its contents through Hex, a decoding summary and the item's
// verdict. IsKnown asks the same factory, so the names it accepts and the names Run can handle
// cannot differ.
std::unique_ptr<SSLDataItem> MakeDecoder(const std::string& kind)
{
    if (kind == "vector8")
        return std::make_unique<SSLByteVector8>();
    if (kind == "vector16")
        return std::make_unique<SSLByteVector16>();
    if (kind == "vector24")
        return std::make_unique<SSLByteVector24>();
    if (kind == "vector32")
        return std::make_unique<SSLByteVector>();
    if (kind == "ids")
        return std::make_unique<SSLCipherIdList>();
    if (kind == "kinds")
        return std::make_unique<SSLv2CipherKindList>();
    if (kind == "chain")
        return std::make_unique<SSLCertificateChain>();
    if (kind == "vectors16")
        return std::make_unique<SSLVectorList16>();
    if (kind == "vectors24")
        return std::make_unique<SSLVectorList24>();
    return nullptr;
}

}  // namespace

bool DecoderDump::IsKnown(const std::string& kind)
{
    return MakeDecoder(kind) != nullptr;
}

std::string DecoderDump::Hex(const uint8_t* bytes, uint32_t length)
{
    if (length == 0)
        return "-";
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint32_t i = 0; i < length; ++i) {
        // The high half goes first, so 0x3F becomes "3f".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::string DecoderDump::Run(const std::string& kind, const uint8_t* bytes, uint32_t length, uint32_t piece)
{
    std::unique_ptr<SSLDataItem> item = MakeDecoder(kind);
    if (!item)
        return std::string();
    uint32_t left = length;
    const uint8_t* position = bytes;
    // The body runs once even for length 0, so the decoder is also exercised on empty input.
    do {
        // The last chunk may be shorter: length 5 with piece 2 gives chunks of 2, 2 and 1.
        uint32_t chunk = piece ? std::min(piece, left) : left;
        const uint32_t given = chunk;
        position = item->Decode(position, chunk);
        // Decode lowers chunk to the number of bytes it did not take. If 4 were given and 1 is
        // left over, left drops by 3.
        left -= given - chunk;
        // An item that leaves part of its piece has stopped: finished or failed.
        if (chunk != 0)
            break;
    } while (left > 0 && !item->Finished() && !item->IsRaised());

    std::string text;
    const bool finished = item->Finished();
    if (auto* vector = dynamic_cast<SSLByteVector*>(item.get())) {
        if (finished && !vector->IsRaised())
            text += "bytes " + Hex(vector->Bytes(), vector->Length()) + "\n";
    } else if (auto* list = dynamic_cast<SSLItemList*>(item.get())) {
        for (uint32_t i = 0; i < list->Count(); ++i) {
            SSLDataItem* entry = list->Item(i);
            // Unfinished entries are skipped while i still advances, so the printed number is the
            // entry's position in the list.
            if (!entry || !entry->Finished())
                continue;
            if (auto* entryBytes = dynamic_cast<SSLByteVector*>(entry)) {
                text += "item " + std::to_string(i) + " " + Hex(entryBytes->Bytes(), entryBytes->Length()) + "\n";
            } else {
                uint32_t size = 0;
                // The unique_ptr takes over the encoded array and frees it; size must be filled in
                // by this call before Hex uses it.
                std::unique_ptr<uint8_t[]> encoded(entry->EncodeToBuffer(size));
                text += "item " + std::to_string(i) + " " + Hex(encoded.get(), size) + "\n";
            }
        }
    }
    text += "decoded finished=" + std::string(finished ? "1" : "0") + " rest=" + std::to_string(left) + "\n";
    SSLAlertValue alert;
    if (item->Valid(&alert))
        text += "valid\n";
    else
        text += "alert " + std::to_string(alert.level) + " " + std::to_string(alert.description) + "\n";
    return text;
}
