// tools/tirel-render/StyleRun.cpp
// tirel-render --style: a document loaded as tirel-parse loads it, laid out on the tool's device, and the style of each level as the layout run computed it.
#include "tools/tirel-render/StyleRun.h"

#include "comm/sockets/CommEvent.h"
#include "core/prefs/Prefs.h"
#include "core/viewers/ViewerList.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "layout/devices/OutputDevice.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/LayoutHost.h"
#include "layout/style/LayoutSettings.h"
#include "layout/style/OutputStyleDevice.h"
#include "layout/output/StyleDump.h"
#include "tools/documents/ToolDocumentHost.h"
#include "tools/documents/ToolDocumentLoader.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Computes the styles by running a layout: the device, the document's data and the preferences are
// gathered into one HTMLayoutInfo, which DumpLayoutStyles takes. The info holds plain pointers to
// the local host and style device, so both have to live until the dump returns.
std::string ComputedStyles(LogicalDocument& document, const Url& address, Prefs& prefs, OutputDevice& device)
{
    device.ResetFont();
    OutputStyleDevice styleDevice(device);
    BasicLayoutHost host;
    host.fragment = address.GetAnchor() ? address.GetAnchorName() : nullptr;
    HTMLayoutInfo info;
    info.document = &host;
    info.device = &styleDevice;
    info.documentData = document.GetData();
    info.cssMode = prefs.GetDocumentMode();
    // The settings depend on the mode, so cssMode has to be set before this line.
    info.settings = LayoutSettings::FromPrefs(&prefs, info.cssMode);
    info.documentTextColour = document.GetData()->textColor;
    info.viewWidth = device.GetRenderingViewWidth();
    info.viewHeight = device.GetRenderingViewHeight();
    return DumpLayoutStyles(document, info);
}

bool IsAddress(const std::string& text)
{
    return text.find("://") != std::string::npos;
}

}  // namespace

int LoadRenderDocument(const std::string& address, int timeoutSeconds, Prefs& prefs,
                       const std::function<void(LogicalDocument&, const Url&)>& use)
{
    // Returns 1 so that a caller can either return it at once or keep it as the status while the
    // open scopes unwind.
    auto failed = [&](const std::string& reason) {
        std::fprintf(stderr, "tirel-render: cannot load %s: %s\n", address.c_str(), reason.c_str());
        return 1;
    };
    std::string data;
    if (!IsAddress(address)) {
        const int read = ReadWholeFile(address.c_str(), data);
        // Only a result of 1 is explained through errno, which has to be read before another call
        // can change it.
        if (read == 1)
            return failed(std::strerror(errno));
        if (read != 0)
            return failed("the file cannot be read");
    }
    // The user's style sheet, as the program reads it.
    prefs.LoadLocalStyleSheet();
    int status = 0;
    {
        // Declared first in this block, the network outlives the registry, the document and the
        // ProcessCommDeletes call at the block's end.
        ToolNetwork network;
        if (IsAddress(address)) {
            ViewerList viewers;
            viewers.AddDefaultViewers();
            UrlRegistry registry(&prefs, &viewers);
            const Url url = registry.GetUrl(address.c_str());
            if (url.IsEmpty() || !url.GetRep()) {
                status = failed("not an address");
            } else {
                // Declared after the registry, the document is destroyed before it. It also ends
                // with this branch, so the callback must not keep the reference.
                LogicalDocumentRef document(false);
                document->GetData()->settings = ParseSettings::FromPrefs(&prefs);
                {
                    // The host serves the load only; its scope closes before the callback gets the
                    // document.
                    ToolDocumentHost host(*document.Get(), url, false, true);
                    std::string charset;
                    std::string reason;
                    if (LoadAndFeed(*document.Get(), url, false, timeoutSeconds, charset, &reason, &host) != 0)
                        status = failed(reason);
                }
                if (status == 0)
                    use(*document.Get(), url);
            }
        } else {
            DocumentLoadOptions options;
            options.file = address.c_str();
            options.sheets = true;
            options.timeoutSeconds = timeoutSeconds;
            // The bytes were read above. The callback gets an empty Url here, so a file's document
            // comes without an address.
            ParseDocumentFile(
                options, data, prefs,
                [&](LogicalDocument& document, DocumentConverter&, bool) { use(document, Url()); }, true);
        }
        ProcessCommDeletes();
    }
    return status;
}

int PrintComputedStyles(const std::string& address, int timeoutSeconds, Prefs& prefs, OutputDevice& device,
                        std::string* out)
{
    // The text is appended inside the callback, while the document still exists. When the result
    // is 1 the callback has not run and out is unchanged.
    return LoadRenderDocument(address, timeoutSeconds, prefs, [&](LogicalDocument& document, const Url& url) {
        *out += ComputedStyles(document, url, prefs, device);
    });
}
