// tools/tirel-render/LayoutRun.cpp
// The page tirel-render lays out as a window's document would: the parser fed in pieces, a layout call after each.
#include "tools/tirel-render/LayoutRun.h"

#include "tools/tirel-render/PaintRun.h"

#include "core/containers/LinkedList.h"
#include "core/memory/CurrentPoolScope.h"
#include "core/memory/MemoryPool.h"
#include "core/prefs/Prefs.h"
#include "core/viewers/ViewerList.h"
#include "doc/charset/DocumentConverter.h"
#include "doc/charset/DocumentConverterFactory.h"
#include "doc/document/LogicalDocument.h"
#include "doc/style/BoxStyle.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/RepaintArea.h"
#include "layout/output/BoxDump.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/style/LayoutHost.h"
#include "layout/style/LayoutSettings.h"
#include "layout/style/StyleDevice.h"
#include "tools/documents/ToolDocumentHost.h"
#include "tools/documents/ToolDocumentLoader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace {

// Random pieces are 1 to 64 bytes, so that a small page is cut in many places.
std::vector<size_t> Pieces(const LayoutRunOptions& options, size_t total)
{
    std::vector<size_t> pieces;
    if (options.chunk > 0) {
        for (size_t at = 0; at < total; at += options.chunk)
            pieces.push_back(std::min(options.chunk, total - at));
    } else if (options.seed >= 0) {
        std::mt19937 random(static_cast<unsigned>(options.seed));
        std::uniform_int_distribution<size_t> size(1, 64);
        for (size_t at = 0; at < total;) {
            const size_t n = std::min(size(random), total - at);
            pieces.push_back(n);
            at += n;
        }
    } else if (total) {
        pieces.push_back(total);
    }
    return pieces;
}

// What a document keeps between its layout calls: the stack, the root box, the document-wide
// flags, and the pool its boxes come from.
class RunLayout {
public:
    RunLayout(LogicalDocument& document, Prefs& prefs, const LayoutRunOptions& options)
        : m_document(document),
          m_prefs(prefs),
          m_options(options)
    {
    }
    ~RunLayout()
    {
        const CurrentPoolScope scope(&m_pool);
        ReleaseLayoutStack(m_stack);
        if (m_rootBox) {
            LayoutBox::ReleaseSubtreeProperties(m_rootBox);
            delete m_rootBox;
        }
    }

    // One call over the visible part of the view; a finished layout answers at once.
    int Call(std::string& out)
    {
        int status = LAYOUT_COMPLETE;
        if (!m_stack.Empty() || !m_rootBox) {
            HTMLayoutInfo info;
            info.document = &m_host;
            info.device = &m_device;
            info.documentData = m_document.GetData();
            info.cssMode = m_prefs.GetDocumentMode();
            info.settings = LayoutSettings::FromPrefs(&m_prefs, info.cssMode);
            info.documentTextColour = m_document.GetData()->textColor;
            info.viewWidth = m_options.viewWidth;
            info.viewHeight = m_options.viewHeight;
            info.rootBox = m_rootBox;
            info.fixedBackground = m_fixedBackground;
            info.fixedBox = m_fixedBox;
            info.blinking = m_blinking;
            RepaintArea area(0, 0, m_options.viewWidth, m_options.viewHeight);
            {
                const CurrentPoolScope scope(&m_pool);
                status = LayOutElements(m_document, m_stack, info, &area, m_options.budget);
            }
            m_rootBox = info.rootBox;
            m_fixedBackground = info.fixedBackground;
            m_fixedBox = info.fixedBox;
            m_blinking = info.blinking;
            m_pseudo = info.pseudo;
            delete[] info.generatedText;
        }
        if (m_options.steps)
            out += "layout " + std::to_string(status) + '\n';
        return status;
    }

    std::string Dump() const { return DumpBoxes(m_rootBox, m_pseudo); }
    LayoutBox* Root() const { return m_rootBox; }
    const PseudoElements& Pseudo() const { return m_pseudo; }

private:
    LogicalDocument& m_document;
    Prefs& m_prefs;
    const LayoutRunOptions& m_options;
    MemoryPool m_pool;
    FontStyleDevice m_device;
    BasicLayoutHost m_host;
    LinkedList m_stack;
    LayoutBox* m_rootBox = nullptr;
    int32_t m_fixedBackground = 0;
    int32_t m_fixedBox = 0;
    int32_t m_blinking = 0;
    PseudoElements m_pseudo;
};

}  // namespace

int LayoutRun::Run(std::string& out)
{
    std::ifstream in(m_options.file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tirel-render: cannot read \"%s\"\n", m_options.file.c_str());
        return 1;
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // Sheets that are not files load through the registry with the socket layer running.
    ToolNetwork network;
    ViewerList viewers;
    viewers.AddDefaultViewers();
    UrlRegistry registry(&m_prefs, &viewers);
    const std::string addressText = FileAddress(m_options.file.c_str());
    const Url address = registry.GetUrl(addressText.c_str());
    UrlRecord* record = address.GetRep();
    record->SetMimeType("text/html");
    record->SetContentType(UrlLoadState::ContentTypeFromMime("text/html", nullptr, addressText.c_str()));

    int result = 0;
    LogicalDocumentRef document(false);
    document->GetData()->settings = ParseSettings::FromPrefs(&m_prefs);
    {
        ToolDocumentHost host(*document.Get(), address, false, true);
        RunLayout layout(*document.Get(), m_prefs, m_options);
        // The charset the page's own scan chooses is named up front, as a server's header would
        // name it: the scan holds the first 1024 bytes back, and pieces are to reach the parser
        // as they come.
        {
            const std::unique_ptr<DocumentConverter> scan = CreateCharsetConverter(address);
            char sink[4096];
            for (size_t done = 0; done < data.size() && !scan->IsChosen();) {
                size_t taken = 0;
                scan->Convert(data.data() + done, data.size() - done, sink, sizeof sink, taken);
                done += taken;
                if (!taken)
                    break;
            }
            while (!scan->IsChosen() && scan->Flush(sink, sizeof sink) != 0) {}
            if (!scan->Charset().empty())
                record->SetCharset(scan->Charset().c_str());
        }
        const std::unique_ptr<DocumentConverter> converter = CreateCharsetConverter(address);

        // The parser keeps what it cannot use yet; the converter's unused bytes are offered
        // again with the next piece.
        std::string waiting;
        char buffer[16384];
        auto feed = [&](bool more) {
            const size_t unused = document->LoadData(address, waiting.data(), waiting.size(), more, false);
            waiting.erase(0, waiting.size() - std::min(unused, waiting.size()));
        };
        const std::vector<size_t> pieces = Pieces(m_options, data.size());
        size_t at = 0;
        int status = LAYOUT_NO_DOCUMENT;
        for (size_t i = 0; i < pieces.size(); ++i) {
            for (size_t done = 0; done < pieces[i];) {
                size_t taken = 0;
                const size_t written =
                    converter->Convert(data.data() + at + done, pieces[i] - done, buffer, sizeof buffer, taken);
                waiting.append(buffer, written);
                done += taken;
            }
            at += pieces[i];
            const bool last = i + 1 == pieces.size();
            if (last) {
                for (size_t written; (written = converter->Flush(buffer, sizeof buffer)) != 0;)
                    waiting.append(buffer, written);
            }
            feed(!last);
            host.ProcessEvents();
            status = layout.Call(out);
        }
        if (pieces.empty()) {
            feed(false);
            status = layout.Call(out);
        }

        // Calls go on while the budget stopped them, or when a style sheet arrived.
        const QDeadlineTimer deadline(static_cast<qint64>(m_options.timeoutSeconds) * 1000);
        while (status != LAYOUT_COMPLETE && status != LAYOUT_NO_DOCUMENT) {
            if (status == LAYOUT_BUDGET_USED) {
                status = layout.Call(out);
                continue;
            }
            if (deadline.hasExpired()) {
                std::fflush(stdout);
                std::fprintf(stderr, "tirel-render: stopped after %d seconds (layout %d)\n", m_options.timeoutSeconds,
                             status);
                result = 1;
                break;
            }
            const int loading = document->GetData()->styleSheetsLoading;
            host.ProcessEvents();
            if (!document->IsParsed())
                feed(false);
            if (document->GetData()->styleSheetsLoading != loading || status != LAYOUT_WAIT_FOR_STYLES)
                status = layout.Call(out);
        }
        if (m_options.boxes)
            out += layout.Dump();
        if (!m_options.at.empty())
            out += DescribeBoxesAt(layout.Root(), m_options.at, layout.Pseudo());
        if (!m_options.png.empty()) {
            PaintRunOptions paint;
            paint.file = m_options.png;
            paint.width = m_options.windowWidth;
            paint.height = m_options.windowHeight;
            paint.zoom = m_options.zoom;
            paint.full = m_options.full;
            paint.renderingWidth = m_options.viewWidth;
            // The page's colour: the root box's background (the page background the document
            // element or BODY handed it), else BODY BGCOLOR, else the "Background" preference.
            const BoxStyle* rootStyle = layout.Root() ? layout.Root()->GetStyle() : nullptr;
            const BoxBackground* rootBackground = rootStyle ? rootStyle->Background() : nullptr;
            const int32_t page = document->GetData()->bgColor;
            paint.background = rootBackground && rootBackground->colour != -1 ? rootBackground->colour & 0xFFFFFF
                : page != -1                                                  ? page
                                                                              : m_prefs.GetBackgroundColor();
            std::string error;
            if (!WritePaintedPng(layout.Root(), paint, &error)) {
                std::fflush(stdout);
                std::fprintf(stderr, "tirel-render: cannot write %s: %s\n", m_options.png.c_str(), error.c_str());
                result = 1;
            }
        }
    }
    return result;
}
