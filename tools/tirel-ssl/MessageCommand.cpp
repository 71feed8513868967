// tools/tirel-ssl/MessageCommand.cpp
// tirel-ssl message: handshake record bytes through one incoming handshake message, one line per message part.
#include "ssl/handshake/SSLCertificateRequest.h"
#include "ssl/handshake/SSLHandshakeHash.h"
#include "ssl/handshake/SSLHandshakeMessage.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "tools/tirel-ssl/ToolText.h"

#include <cstdio>

namespace ssltool {

namespace {

// Prints the type and body length, then one line that depends on the type. A type without a case
// here gets just the first line.
void PrintMessage(SSLHandshakeMessage& message)
{
    std::printf("message %u %u\n", message.GetType(), message.BodyLength());
    switch (message.GetType()) {
    case 1:
    case 2:
    case 12:
    case 20: {
        // The unchecked cast holds only for types whose body is an SSLOpaqueBody, so a type added
        // to this group must have that body too.
        const SSLOpaqueBody* body = static_cast<const SSLOpaqueBody*>(message.Body());
        std::printf("opaque %s\n", Hex(body->Bytes()).c_str());
        break;
    }
    case 16:
        std::printf("opaque %s\n", Hex(message.ClientKeyExchange()->Bytes()).c_str());
        break;
    case 11: {
        const SSLCertificateChain& chain = *message.Certificate();
        std::string lengths;
        // The comma goes before each item except the first: two certificates of 900 and 800 bytes
        // print as "certificates 2 900,800".
        for (uint32_t i = 0; i < chain.Count(); ++i)
            lengths += (i ? "," : "") + std::to_string(chain.Item(i).Length());
        std::printf("certificates %u %s\n", chain.Count(), lengths.empty() ? "-" : lengths.c_str());
        break;
    }
    case 13: {
        const SSLCertificateRequest& request = *message.CertificateRequest();
        std::string types;
        for (uint32_t i = 0; i < request.TypeCount(); ++i)
            types += (i ? "," : "") + std::to_string(request.Type(i));
        std::printf("certificate-request %s %u\n", types.empty() ? "-" : types.c_str(), request.Names().Count());
        break;
    }
    case 15:
        std::printf("hash %s\n", Hex(message.CertificateVerify()->Signature()).c_str());
        break;
    default:
        break;
    }
}

}  // namespace

// Feeds all records in order to one message object, so a message may be split over several records
// and one record may hold several messages. An alert ends the run but still returns 0, as it is a
// result to print and not a failure of the command.
int MessageCommand(const std::vector<std::string>& args)
{
    // 0 stands for no --piece, where each record is offered whole. That is why 0 is refused as a
    // given value.
    uint32_t piece = 0;
    std::vector<Bytes> records;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--piece") {
            if (i + 1 >= args.size())
                Fail("\"--piece\" wants a value");
            piece = static_cast<uint32_t>(ParseNumber(args[++i], "piece", 0xFFFFFFFFu));
            if (piece == 0)
                Fail("piece: must be at least 1");
        } else if (args[i].compare(0, 2, "--") == 0) {
            Fail("unknown message option \"" + args[i] + "\"");
        } else {
            records.push_back(ParseBytesArgument(args[i], "record"));
        }
    }
    if (records.empty())
        Fail("message wants at least one RECORD");
    SSLHandshakeMessage message;
    bool inside = false;
    for (const Bytes& record : records) {
        const uint8_t* p = record.data();
        uint32_t left = static_cast<uint32_t>(record.size());
        while (left > 0) {
            // Limits how much Decode sees at a time, to exercise split input: a record of 10 bytes
            // with a piece of 4 is offered as 4, 4 and 2.
            uint32_t chunk = piece ? std::min(piece, left) : left;
            // Decode changes chunk to the number of bytes it left over, so the offered size is
            // kept to work out what was used. If 10 were offered and 3 are left, left drops by 7
            // and p stands at the next message.
            const uint32_t given = chunk;
            p = message.Decode(p, chunk);
            left -= given - chunk;
            SSLAlertValue alert;
            // Checked after every chunk, before Finished, so a decoding error is reported even
            // when the message is still incomplete.
            if (message.Error(&alert)) {
                std::printf("alert %u %u\n", alert.level, alert.description);
                return 0;
            }
            inside = !message.Finished();
            if (!inside) {
                // Validity is judged once the whole message has been read, and before its parts
                // are printed.
                if (!message.Valid(&alert)) {
                    std::printf("alert %u %u\n", alert.level, alert.description);
                    return 0;
                }
                PrintMessage(message);
                // Empties the object for the next message, which may begin in the same record.
                message.CreateBody(SSLHandshakeMessage::kNoMessage);
            }
        }
    }
    // Reached with inside set when the input ran out in the middle of a message; prints how many
    // bytes of it were taken.
    if (inside)
        std::printf("incomplete %u\n", message.BytesTaken());
    return 0;
}

}  // namespace ssltool
