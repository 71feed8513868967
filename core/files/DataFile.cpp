// core/files/DataFile.cpp
// Big-endian integers and counted strings on stdio streams, for the browser's binary data files.
#include "core/files/DataFile.h"

#include "core/files/ReplacingFile.h"

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Reads up to `width` bytes most significant first; stops at the end of the stream.
uint32_t ReadBigEndian(FILE* stream, int width)
{
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        const int c = std::fgetc(stream);
        if (c == EOF)
            break;
        value = value << 8 | static_cast<uint32_t>(c);
    }
    return value;
}

// A stream for mode "w" whose bytes go to a private temporary file that replaces the
// target only when the stream is closed without error (fclose then returns 0).
ssize_t ReplacingRead(void* cookie, char* buffer, size_t size)
{
    std::FILE* inner = static_cast<ReplacingFile*>(cookie)->Stream();
    const size_t got = std::fread(buffer, 1, size, inner);
    return got == 0 && std::ferror(inner) ? -1 : static_cast<ssize_t>(got);
}

ssize_t ReplacingWrite(void* cookie, const char* buffer, size_t size)
{
    std::FILE* inner = static_cast<ReplacingFile*>(cookie)->Stream();
    return std::fwrite(buffer, 1, size, inner) == size ? static_cast<ssize_t>(size) : -1;
}

int ReplacingSeek(void* cookie, off64_t* position, int whence)
{
    std::FILE* inner = static_cast<ReplacingFile*>(cookie)->Stream();
    if (fseeko(inner, *position, whence) != 0)
        return -1;
    *position = ftello(inner);
    return 0;
}

int ReplacingClose(void* cookie)
{
    std::unique_ptr<ReplacingFile> file(static_cast<ReplacingFile*>(cookie));
    return file->Commit() ? 0 : -1;
}

FILE* OpenReplacing(const std::string& path, const char* mode)
{
    auto file = std::make_unique<ReplacingFile>(path);
    if (!file->Open(std::strchr(mode, '+') ? "w+" : "w", false))
        return nullptr;
    const cookie_io_functions_t functions = {ReplacingRead, ReplacingWrite, ReplacingSeek, ReplacingClose};
    FILE* stream = ::fopencookie(file.get(), mode, functions);
    if (stream)
        file.release();
    return stream;
}

bool ModeWrites(const char* mode)
{
    return std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+');
}

}  // namespace

std::string DataFilePath(const char* directory, const char* name)
{
    std::string path(directory ? directory : "");
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name ? name : "";
    return path;
}

FILE* OpenDataFile(const char* directory, const char* name, const char* mode)
{
    if (!directory || !*directory || !name || !mode)
        return nullptr;
    const size_t dirLength = std::strlen(directory);
    const size_t nameLength = std::strlen(name);
    if (dirLength + nameLength + 2 > 1023)
        return nullptr;
    const std::string path = DataFilePath(directory, name);
    if (!ModeWrites(mode))
        return std::fopen(path.c_str(), mode);

    // The data files hold cookies and window lists: a new one is private to the user,
    // and a rewritten one replaces the old only once it is whole.
    if (mode[0] == 'w')
        return OpenReplacing(path, mode);
    int flags = O_CREAT | O_CLOEXEC;
    if (mode[0] == 'a')
        flags |= O_APPEND;
    flags |= std::strchr(mode, '+') ? O_RDWR : (mode[0] == 'r' ? O_RDWR : O_WRONLY);
    if (mode[0] == 'r')
        flags &= ~O_CREAT;  // "r+" opens an existing file only
    const int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, mode);
    if (!file)
        ::close(fd);
    return file;
}

void WriteByte(uint8_t value, FILE* stream)
{
    std::fputc(value, stream);
}

void WriteUInt16BE(uint16_t value, FILE* stream)
{
    std::fputc(value >> 8 & 0xFF, stream);
    std::fputc(value & 0xFF, stream);
}

void WriteUInt32BE(uint32_t value, FILE* stream)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        std::fputc(static_cast<int>(value >> shift & 0xFF), stream);
}

void WriteCountedString(const char* text, FILE* stream)
{
    size_t length = text ? std::strlen(text) : 0;
    if (length > kMaxCountedString)
        length = kMaxCountedString;
    WriteUInt16BE(static_cast<uint16_t>(length), stream);
    if (length)
        std::fwrite(text, 1, length, stream);
}

uint8_t ReadByte(FILE* stream)
{
    const int c = std::fgetc(stream);
    return c == EOF ? 0 : static_cast<uint8_t>(c);
}

uint16_t ReadUInt16BE(FILE* stream)
{
    return static_cast<uint16_t>(ReadBigEndian(stream, 2));
}

uint32_t ReadUInt32BE(FILE* stream)
{
    return ReadBigEndian(stream, 4);
}

int ReadCountedString(char* buffer, int size, FILE* stream)
{
    const int length = ReadUInt16BE(stream);
    if (buffer && size > 0)
        buffer[0] = '\0';
    if (length == 0)
        return 0;
    if (!buffer || length >= size) {
        // Too long for the caller: skip it whole so that the next field is read correctly.
        for (int i = 0; i < length && std::fgetc(stream) != EOF; ++i) {}
        return 0;
    }
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(length), stream);
    buffer[got] = '\0';
    return static_cast<int>(got);
}
