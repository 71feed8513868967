// doc/document/FileDataSource.h
// A local file read in blocks, the way local style-sheet files reach their parser.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

class FileDataSource {
public:
    static constexpr size_t kBlockSize = 12000;

    // Opens the file for reading in binary mode; a file that cannot be opened gives a source
    // that is not OK and has no data.
    explicit FileDataSource(const char* path);
    virtual ~FileDataSource();
    FileDataSource(const FileDataSource&) = delete;
    FileDataSource& operator=(const FileDataSource&) = delete;

    // The file is open and its end has not been read yet.
    virtual bool HasMoreData() const;
    // The file is open and no read failed.
    virtual bool IsOK() const;
    // Reads the next block of at most kBlockSize bytes into the source's buffer; length is 0
    // at the end of the file or after an error.
    virtual const char* GetData(size_t& length);

private:
    std::FILE* m_file = nullptr;
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = kBlockSize;
    size_t m_length = 0;
};

// A new source over the file; the caller owns it.
std::unique_ptr<FileDataSource> OpenFileDataSource(const char* path);
