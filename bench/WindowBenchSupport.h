// bench/WindowBenchSupport.h
// What the window benchmarks share: a document window that shows nothing and a fixed font list.
#pragma once

#include "doc/style/SystemFontList.h"
#include "windows/window/WindowGui.h"

#include <QString>

#include <vector>

namespace bench {

// A document window that shows nothing.
class SilentGui : public WindowGui {
public:
    void LoadingStarted() override {}
    void LoadingFinished() override {}
    void SetProgressMessage(const QString&) override {}
    void SetHighlightedUrl(const QString&) override {}
    void UpdateTitle(const QString&) override {}
    void UpdateHistoryItem(int, const QString&) override {}
    void SetSecurityLevel(int, const char*) override {}
    void SetTransferredData(qint64) override {}
    void SetImageCount(int) override {}
    void SetImagesPending(int) override {}
    int AskUserText(const char*, char*, int) override { return 0; }
    void SelectUnknownDoc(const Url&, int) override {}
    void AddTransfer(const Url&, const char*) override {}
    QWidget* Widget() override { return nullptr; }
};

// A fixed list of families, so that the layout does not depend on the machine's fonts.
class BenchFontList : public SystemFontList {
public:
    std::vector<SystemFontFamily> GetFamilies() override
    {
        return {{"Times", true, false}, {"Helvetica", true, false}, {"Courier", true, true}};
    }
};

}  // namespace bench
