// url/recordfiles/RecordFile.h
// A tagged record file on a stdio stream: the 12-byte header and whole top-level records.
#pragma once

#include "url/recordfiles/RecordFormat.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class RecordField;

// The file starts with the file-format version (4096 when written; a reader accepts any
// value below 8192), the owner's application version, and the tag and length widths, each
// big-endian; the top-level records follow up to the end of the file. Once a failure closed
// the stream the file stays inert: reads give null and writes are dropped.
class RecordFile {
public:
    static constexpr uint32_t kFileVersion = 4096;
    static constexpr uint32_t kFirstRejectedVersion = 8192;

    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Takes the stream (opened "rb") and reads the header. False, with the stream closed
    // and the file reset, on a short header, a version of 8192 or more, or a tag or length
    // width outside 1 to 4.
    bool ReadHeader(std::FILE* stream);
    // Takes the stream (opened "wb") and writes the header; false, with the stream closed
    // and the file reset, on a short write or an unusable width.
    bool WriteHeader(std::FILE* stream, uint32_t applicationVersion, uint16_t tagWidth, uint16_t lengthWidth);
    // The next top-level record, null at the end, on a damaged record or when not reading;
    // a null answer for lack of data closes the stream.
    std::unique_ptr<RecordField> ReadRecord();
    // Whether reading stopped at damage rather than at the end of the file: a header cut
    // short or with unusable widths, or a record cut short or malformed.
    bool IsDamaged() const { return m_damaged; }
    // Writes the record in the file's format; on failure the stream is closed and later
    // records are dropped.
    bool WriteRecord(const RecordField& field);
    // Closes the stream if still open. True when every write went through and the stream
    // closed cleanly (for a stream that replaces its target, when the target was replaced).
    bool Close();
    void Reset();

    bool IsOpen() const { return m_stream != nullptr; }
    bool IsWriting() const { return m_mode == 1; }
    bool HasFailed() const { return m_failed; }
    uint32_t GetFileVersion() const { return m_fileVersion; }
    uint32_t GetApplicationVersion() const { return m_applicationVersion; }
    const RecordFormat& GetFormat() const { return m_format; }

private:
    void Fail();

    std::FILE* m_stream = nullptr;
    uint32_t m_fileVersion = 0;
    uint32_t m_applicationVersion = 0;
    uint32_t m_mode = 0;  // 0 reading, 1 writing
    bool m_open = false;
    bool m_failed = false;
    bool m_damaged = false;
    RecordFormat m_format;
};
