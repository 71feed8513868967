// tools/tirel-render/TextRun.cpp
// tirel-render --text: the loaded document laid out on a text file device and its rows collected.
#include "tools/tirel-render/TextRun.h"

#include "core/prefs/Prefs.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/LayoutHost.h"
#include "layout/style/LayoutSettings.h"
#include "layout/output/PlainTextWriter.h"
#include "tools/tirel-render/StyleRun.h"
#include "url/registry/Url.h"

#include <cstdio>
#include <memory>

// Lays out a loaded document as text and appends the rows to out. LoadRenderDocument fetches and
// parses the address, then hands the document to the callback, which describes the layout in stack
// objects, has WriteDocumentText fill a temporary file and reads that file back. The callback
// returns nothing, so a write failure travels through the captured status, while a load failure is
// LoadRenderDocument's own result and takes precedence.
int PrintDocumentText(const std::string& address, int timeoutSeconds, Prefs& prefs, std::string* out)
{
    int status = 0;
    const int loaded =
        LoadRenderDocument(address, timeoutSeconds, prefs, [&](LogicalDocument& document, const Url& url) {
            BasicLayoutHost host;
            host.fragment = !url.IsEmpty() && url.GetAnchor() ? url.GetAnchorName() : nullptr;
            HTMLayoutInfo info;
            info.document = &host;
            info.documentData = document.GetData();
            info.cssMode = prefs.GetDocumentMode();
            info.settings = LayoutSettings::FromPrefs(&prefs, info.cssMode);
            info.documentTextColour = document.GetData()->textColor;
            // The rows go through a file, as a window's save does.
            std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
            std::string error;
            if (!file || !WriteDocumentText(document, info, file.get(), nullptr, &error)) {
                std::fprintf(stderr, "tirel-render: cannot write a temporary file: %s\n",
                             file ? error.c_str() : "no temporary file");
                status = 1;
                return;
            }
            // Writing left the position at the end of the file; a stream must also be repositioned
            // between writing and reading.
            std::rewind(file.get());
            char buffer[16384];
            // Appending by count keeps a block whole even if it holds a NUL.
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
                out->append(buffer, n);
        });
    return loaded ? loaded : status;
}
