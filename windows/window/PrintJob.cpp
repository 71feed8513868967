// windows/window/PrintJob.cpp
// The print device of a window's print job, set up from the printer preferences.
#include "windows/window/PrintJob.h"

#include "core/prefs/Prefs.h"
#include "layout/devices/PageDevice.h"

#include <algorithm>

PrintJob::PrintJob(const Prefs* prefs) : m_device(std::make_unique<PageDevice>(nullptr))
{
    int left = 100, right = 100, top = 100, bottom = 100;
    int scale = 100;
    if (prefs) {
        prefs->GetPrinterMargins(&left, &right, &top, &bottom);
        scale = prefs->GetPrinterScale();
        m_header = prefs->GetShowPrinterHeader() != 0;
        m_device->SetPrintBackground(prefs->GetPrintBackground() != 0);
    }
    // Margins that leave no printable area fall back to an inch each.
    if (left + right >= kSheetWidth || top + bottom >= kSheetHeight)
        left = right = top = bottom = 100;
    scale = std::clamp(scale, 20, 400);
    m_device->SetPageSize(kSheetWidth, kSheetHeight);
    m_device->SetRatios(100, 100, scale, scale);
    m_device->SetContentSize(kSheetWidth - left - right, kSheetHeight - top - bottom);
    m_device->SetPageOffsets(top, left);
}

PrintJob::~PrintJob() = default;
