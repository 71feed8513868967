// doc/document/FileDataSource.cpp
// Reading a local file in blocks of 12000 bytes.
#include "doc/document/FileDataSource.h"

// Hands out a file in blocks from one buffer, which the next GetData call overwrites.
FileDataSource::FileDataSource(const char* path) : m_buffer(new char[kBlockSize])
{
    if (path && *path)
        m_file = std::fopen(path, "rb");
}

FileDataSource::~FileDataSource()
{
    if (m_file)
        std::fclose(m_file);
}

bool FileDataSource::HasMoreData() const
{
    // feof turns true only once a read has hit the end: a file of exactly 12000 bytes yields one
    // more block, of length 0.
    return m_file && !std::feof(m_file);
}

bool FileDataSource::IsOK() const
{
    return m_file && !std::ferror(m_file);
}

const char* FileDataSource::GetData(size_t& length)
{
    m_length = m_file && !std::ferror(m_file) ? std::fread(m_buffer.get(), 1, m_capacity, m_file) : 0;
    length = m_length;
    return m_buffer.get();
}

std::unique_ptr<FileDataSource> OpenFileDataSource(const char* path)
{
    return std::make_unique<FileDataSource>(path);
}
