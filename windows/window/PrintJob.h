// windows/window/PrintJob.h
// A window's print job: the print device with the printer's page geometry, made for print preview and printing.
#pragma once

#include <memory>

class PageDevice;
class Prefs;

// The sheet is an A4 page at the screen's resolution (100 dots per inch): 827 x 1169. The
// "Printer" preferences give the margins in hundredths of an inch (the printable area lies
// inside them), the scale in percent (the page resolution ratio 100 / scale: at 50 percent a
// page holds twice as much) and whether backgrounds print. The device has no owner: nothing
// of it is shown, its view stays off the screen.
class PrintJob {
public:
    static constexpr int kSheetWidth = 827;
    static constexpr int kSheetHeight = 1169;

    explicit PrintJob(const Prefs* prefs);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    PageDevice* GetDevice() const { return m_device.get(); }
    // Whether pages get a header and a footer line ("Show Printer Header").
    bool ShowsHeader() const { return m_header; }

private:
    std::unique_ptr<PageDevice> m_device;
    bool m_header = true;
};
