// comm/ftp/FtpReply.h
// FTP control-connection texts: complete replies found in the received bytes, PASV answers, commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The control connection's reply buffer: bytes are appended as they arrive and complete
// replies are taken from its front. A reply is complete at the first line that starts with
// its code followed by a blank ("220-" lines before it belong to it).
class FtpReply {
public:
    // A reply that has not ended within this many bytes fails the connection.
    static constexpr size_t kMaxReply = 64 * 1024;

    void Append(const char* data, size_t length) { m_text.append(data, length); }
    // The code of the complete reply at the front, 0 when more bytes are needed. First lines
    // that do not start with a nonzero number are dropped.
    int ParseReplyCode();
    // The text of the complete reply found by ParseReplyCode (its lines, line ends kept).
    std::string_view Reply() const { return std::string_view(m_text).substr(0, m_replyEnd); }
    // Removes the reply found by ParseReplyCode.
    void DropReply();
    // Removes every byte held.
    void Clear();
    // More than kMaxReply bytes are held without a complete reply.
    bool Overlong() const { return m_text.size() > kMaxReply; }
    size_t Held() const { return m_text.size(); }

    // The lines of a multi-line reply before its final line, each without its first four
    // characters when it starts with the code; empty for a reply of one line.
    static std::string KeptText(std::string_view reply, int code);

private:
    std::string m_text;
    size_t m_replyEnd = 0;
};

// The six numbers of a 227 reply, read backwards from its last digit over digits and commas.
// False when there are not six, an address number is above 255, a port number above 255,
// or the port is 0.
bool ParsePasvReply(std::string_view reply, uint8_t address[4], uint16_t* port);

// "COMMAND ARGUMENT\r\n", or "COMMAND\r\n" for an empty argument. With decode, the
// argument's %XX escapes are decoded first. False, and nothing written, when the decoded
// argument holds CR, LF or NUL: such an argument would end the command and start another.
bool ComposeFtpCommand(std::string* out, const char* command, std::string_view argument, bool decode);
