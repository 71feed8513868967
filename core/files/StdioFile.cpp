// core/files/StdioFile.cpp
// A line-oriented text file over a C stream, with numbers stored one per line.
#include "core/files/StdioFile.h"

#include "core/files/ReplacingFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Reads and writes a text file one line at a time through m_file. Open takes that stream from
// fopen for reading, or from a ReplacingFile kept in m_writer for writing, and Close ends each
// kind its own way. ReadShort builds on ReadLong, and that on ReadLine, so each number uses up a
// line. The write calls return 0 whatever happens; a failed write shows only in the result of
// Close.
StdioFile::StdioFile() = default;

StdioFile::~StdioFile()
{
    Close();
}

std::string StdioFile::ModeText(int mode, int binary)
{
    std::string text = mode == Write ? "w" : "r";
    text += binary == 1 ? "b" : "t";
    return text;
}

int StdioFile::Open(const char* path, int mode, int, int binary)
{
    Close();
    if (!path)
        return 1;
    if (mode == Write) {
        // The file (the global history among others) is private, and a failed
        // write must never leave it half written.
        auto writer = std::make_unique<ReplacingFile>(path);
        if (!writer->Open(ModeText(mode, binary).c_str(), false))
            return 1;
        m_file = writer->Stream();
        m_writer = std::move(writer);
        return 0;
    }
    m_file = std::fopen(path, ModeText(mode, binary).c_str());
    return m_file ? 0 : 1;
}

bool StdioFile::Close()
{
    bool ok = true;
    if (m_writer) {
        ok = m_writer->Commit();
        // Commit has already closed the stream, so m_file must not be passed to fclose here.
        m_writer.reset();
    } else if (m_file) {
        std::fclose(m_file);
    }
    m_file = nullptr;
    return ok;
}

int StdioFile::ReadRawLine(char* buffer, int size)
{
    if (!m_file || !buffer || size < 2)
        return EndOfFile;
    return std::fgets(buffer, size, m_file) ? Ok : EndOfFile;
}

int StdioFile::ReadLine(char* buffer, int size, bool skip)
{
    if (!m_file || !buffer || size < 2)
        return EndOfFile;
    if (!std::fgets(buffer, size, m_file))
        return std::ferror(m_file) ? ReadError : EndOfFile;
    size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '\n') {
        buffer[length - 1] = '\0';
        return Ok;
    }
    // No line end means a full buffer or an unterminated last line. With size 4, "abcdef" is read
    // as "abc"; skip drops "def", otherwise the next read returns it.
    if (skip) {
        int c;
        while ((c = std::fgetc(m_file)) != EOF && c != '\n') {}
        if (std::ferror(m_file))
            return ReadError;
    }
    return Ok;
}

int StdioFile::ReadShort(short* out)
{
    long value = 0;
    // A null output still consumes the line.
    int status = ReadLong(out ? &value : nullptr);
    if (status == Ok && out)
        *out = static_cast<short>(value);
    return status;
}

int StdioFile::ReadLong(long* out)
{
    char line[500];
    int status = ReadLine(line, sizeof line, false);
    // Conversion stops at the first non-digit: "12x" gives 12, and a line without a number gives 0
    // with Ok.
    if (status == Ok && out)
        *out = std::strtol(line, nullptr, 10);
    return status;
}

int StdioFile::WriteString(const char* text)
{
    if (m_file && text)
        std::fprintf(m_file, "%s\n", text);
    return 0;
}

int StdioFile::WriteLong(long value)
{
    if (m_file)
        std::fprintf(m_file, "%ld\n", value);
    return 0;
}

void CopyPath(char* buffer, const char* text)
{
    if (!buffer)
        return;
    // 4093 characters and the NUL fill 4094 bytes; a null text gives an empty path.
    size_t length = text ? std::min<size_t>(std::strlen(text), 4093) : 0;
    if (length)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

int PathHasText(const char* buffer)
{
    return buffer ? buffer[0] : 0;
}
