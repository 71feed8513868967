// tools/tirel-ssl/ToolText.h
// What every tirel-ssl command shares: usage failures, hex and number arguments, files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Prefs;
class SSLByteVector;

namespace ssltool {

using Bytes = std::vector<uint8_t>;

// Bad usage: a message and exit status 2.
struct UsageError {
    std::string message;
};

[[noreturn]] void Fail(const std::string& message);
// Lower-case hex, "-" for none.
std::string Hex(const uint8_t* bytes, size_t length);
std::string Hex(const SSLByteVector& vector);
// "-" is no bytes; odd or non-hex text fails.
Bytes ParseHex(const std::string& text, const char* what);
uint64_t ParseNumber(const std::string& text, const char* what, uint64_t maximum);
Bytes ReadFile(const std::string& path);
// Hex, "-" for none, or @FILE for the file's bytes.
Bytes ParseBytesArgument(const std::string& text, const char* what);
// Quoted the way the parse tool quotes texts.
std::string Quoted(const uint8_t* bytes, size_t length);
std::string Quoted(const std::string& text);
std::string Quoted(const SSLByteVector& vector);
// The certificates of a file: every PEM block in it, else the whole file as DER.
std::vector<Bytes> ReadCertificates(const std::string& path);

}  // namespace ssltool

namespace ssltool {

// The commands that live in files of their own.
int RecordCommand(const std::vector<std::string>& args);
int MessageCommand(const std::vector<std::string>& args);
int DescribeCommand(const std::vector<std::string>& args);
int ModelCommand(const std::vector<std::string>& args);
int KeygenCommand(const std::vector<std::string>& args);
int InstallCommand(const std::vector<std::string>& args);
int PatternCommand(const std::vector<std::string>& args);
int ConnectCommand(const std::vector<std::string>& args, Prefs& prefs);

}  // namespace ssltool
