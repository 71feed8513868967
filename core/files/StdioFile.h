// core/files/StdioFile.h
// A line-oriented text file over a C stream, with numbers stored one per line.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

class ReplacingFile;

class StdioFile {
public:
    enum Status {
        Ok = 0,
        EndOfFile = 3,
        ReadError = 7
    };
    enum Mode {
        Read = 0,
        Write = 1
    };

    StdioFile();
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;
    ~StdioFile();

    // Opens for reading (mode 0) or writing (mode 1), in binary form when
    // binary is 1; 0 on success, 1 on failure. Writing goes to a private
    // temporary file beside the target, which replaces the target at Close.
    int Open(const char* path, int mode, int unused = 0, int binary = 0);
    // After writing: true when every line reached the disk and the target was
    // replaced; on false the old target is kept (and a warning given).
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    // The fopen mode text Open uses.
    static std::string ModeText(int mode, int binary);

    // The next line as stored, with its line end; EndOfFile at the end.
    int ReadRawLine(char* buffer, int size);
    // The next line without its line end. When it does not fit and skip is
    // set, the rest of the line is dropped, so the next read starts at the
    // following line.
    int ReadLine(char* buffer, int size, bool skip);
    // A line converted as a decimal number; the output is left alone when null.
    int ReadShort(short* out);
    int ReadLong(long* out);

    // The text and a line end; nothing for a null text or a closed file.
    int WriteString(const char* text);
    int WriteLong(long value);

private:
    std::FILE* m_file = nullptr;
    std::unique_ptr<ReplacingFile> m_writer;  // while writing; m_file is its stream
};

// Copies at most 4093 characters of a path into a buffer of 4094 bytes or more.
void CopyPath(char* buffer, const char* text);
// Nonzero when a path buffer holds a path.
int PathHasText(const char* buffer);
