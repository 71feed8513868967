// layout/devices/TextFileDevice.h
// A text grid that writes its finished rows to a file, each ending in CR LF, and remembers a failed write.
#pragma once

#include "layout/devices/TextGridDevice.h"

#include <cstdio>

// The stream is not owned; its owner flushes and closes it and checks that as well. After a
// failed write nothing more is written and the status is 2 with the write's error.
class TextFileDevice : public TextGridDevice {
public:
    TextFileDevice(std::FILE* file, OutputDeviceOwner* owner, int columns, int rows, const unsigned char* table);
    ~TextFileDevice() override;

    int GetOutputStatus() const override { return m_status; }
    int GetOutputError() const override { return m_error; }

protected:
    void WriteRow(const char* text, int length) override;

private:
    std::FILE* m_file;
    int m_status = 1;
    int m_error = 0;
};
