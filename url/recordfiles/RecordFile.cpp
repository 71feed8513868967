// url/recordfiles/RecordFile.cpp
// A tagged record file on a stdio stream: the 12-byte header and whole top-level records.
#include "url/recordfiles/RecordFile.h"

#include "url/recordfiles/RecordField.h"

namespace {

uint32_t Get32(const uint8_t* p)
{
    // Widened before shifting, because a byte of 0x80 or more shifted left by 24 would not fit a
    // signed int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void Put32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

}  // namespace

RecordFile::~RecordFile()
{
    Close();
}

// Leaves m_failed and m_damaged alone, so the header functions can record a result around this
// call. It clears m_open, which makes a later Close answer false.
void RecordFile::Reset()
{
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
    m_fileVersion = 0;
    m_applicationVersion = 0;
    m_mode = 0;
    m_open = false;
    m_format = RecordFormat();
}

// Unlike Reset this keeps the mode, versions and format, so the object still reports itself as a
// writer that failed.
void RecordFile::Fail()
{
    m_failed = true;
    if (m_stream)
        std::fclose(m_stream);
    m_stream = nullptr;
}

bool RecordFile::ReadHeader(std::FILE* stream)
{
    Reset();
    m_failed = false;
    m_damaged = false;
    m_mode = 0;
    if (!stream)
        return false;
    m_stream = stream;
    m_open = true;
    uint8_t header[12];
    const size_t got = std::fread(header, 1, sizeof header, stream);
    if (got != sizeof header) {
        // Survives the Reset that follows.
        m_damaged = got > 0;  // an empty file is no damage, a cut header is
        Reset();
        return false;
    }
    m_fileVersion = Get32(header);
    m_applicationVersion = Get32(header + 4);
    // The bytes 00 01 00 02 at offset 8 give a 1-byte tag and a 2-byte length.
    m_format.tagWidth = static_cast<uint16_t>(header[8] << 8 | header[9]);
    m_format.lengthWidth = static_cast<uint16_t>(header[10] << 8 | header[11]);
    // A newer program's file is left alone; unusable widths are damage.
    m_damaged = m_fileVersion < kFirstRejectedVersion &&
        (!RecordWidthUsable(m_format.tagWidth) || !RecordWidthUsable(m_format.lengthWidth));
    // A version of 8192 or more is refused with m_damaged false, so a caller can tell it from a
    // broken file.
    if (m_fileVersion >= kFirstRejectedVersion || m_damaged) {
        Reset();
        return false;
    }
    return true;
}

bool RecordFile::WriteHeader(std::FILE* stream, uint32_t applicationVersion, uint16_t tagWidth, uint16_t lengthWidth)
{
    Reset();
    m_failed = false;
    m_mode = 1;
    if (!stream)
        return false;
    m_stream = stream;
    m_open = true;
    m_fileVersion = kFileVersion;
    m_applicationVersion = applicationVersion;
    m_format.tagWidth = tagWidth;
    m_format.lengthWidth = lengthWidth;
    uint8_t header[12];
    Put32(header, m_fileVersion);
    Put32(header + 4, applicationVersion);
    header[8] = static_cast<uint8_t>(tagWidth >> 8);
    header[9] = static_cast<uint8_t>(tagWidth);
    header[10] = static_cast<uint8_t>(lengthWidth >> 8);
    header[11] = static_cast<uint8_t>(lengthWidth);
    // The widths are tested first, so with an unusable one nothing reaches the stream.
    if (!RecordWidthUsable(tagWidth) || !RecordWidthUsable(lengthWidth) ||
        std::fwrite(header, 1, sizeof header, stream) != sizeof header) {
        Reset();
        // Reset went back to reading mode; this restores writing, so that IsWriting and HasFailed
        // describe the attempt.
        m_mode = 1;
        m_failed = true;
        return false;
    }
    return true;
}

std::unique_ptr<RecordField> RecordFile::ReadRecord()
{
    if (m_mode != 0 || !m_stream)
        return nullptr;
    // Nothing left where a record would start is the normal end of the file.
    const int next = std::fgetc(m_stream);
    // The byte belongs to the next record's tag and has to go back before the field is read.
    if (next != EOF)
        std::ungetc(next, m_stream);
    bool ok = false;
    // At the end of the file no field is made and ok stays false, so the end and a bad record
    // share the closing path below.
    auto field = next == EOF ? nullptr : std::make_unique<RecordField>(m_stream, m_format, &ok);
    if (!ok) {
        // The end of the file, or a record cut short or malformed: nothing more is read.
        m_damaged = next != EOF;
        std::fclose(m_stream);
        m_stream = nullptr;
        return nullptr;
    }
    return field;
}

bool RecordFile::WriteRecord(const RecordField& field)
{
    if (m_mode != 1 || !m_stream)
        return false;
    // The file's format overrides the field's own. A payload too long for the length width counts
    // as a failure as well: with 2 bytes, anything above 65535 closes the file.
    if (!field.WriteToFile(m_stream, &m_format)) {
        Fail();
        return false;
    }
    return true;
}

bool RecordFile::Close()
{
    // With the stream already closed, this repeats the outcome: true after a clean close or after
    // reading to the end, false after a failure, after Reset or if nothing was opened.
    if (!m_stream)
        return !m_failed && m_open;
    // fclose writes out what stdio still buffers, so a late write error can first appear here.
    const bool closed = std::fclose(m_stream) == 0;
    m_stream = nullptr;
    if (!closed)
        m_failed = true;
    return closed && !m_failed;
}
