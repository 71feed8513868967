// layout/devices/TextFileDevice.cpp
// Rows of the text grid written to a stream, the first failed write kept as the device's status.
#include "layout/devices/TextFileDevice.h"

#include <cerrno>

TextFileDevice::TextFileDevice(std::FILE* file, OutputDeviceOwner* owner, int columns, int rows,
                               const unsigned char* table)
    : TextGridDevice(owner, columns, rows, table),
      m_file(file)
{
}

TextFileDevice::~TextFileDevice() = default;

void TextFileDevice::WriteRow(const char* text, int length)
{
    if (m_status == 2)
        return;
    errno = 0;
    const size_t n = length > 0 ? static_cast<size_t>(length) : 0;
    if (!m_file || std::fwrite(text, 1, n, m_file) != n || std::fwrite("\r\n", 1, 2, m_file) != 2) {
        m_status = 2;
        m_error = m_file && errno ? errno : EIO;
    }
}
