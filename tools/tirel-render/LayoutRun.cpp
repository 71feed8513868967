// tools/tirel-render/LayoutRun.cpp
// The page tirel-render lays out in a window's document: its data arriving in pieces, formatted through the posted continuations.
#include "tools/tirel-render/LayoutRun.h"

#include "tools/tirel-render/PageLoad.h"
#include "tools/tirel-render/PaintRun.h"

#include "core/messages/MessageEvent.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/viewers/ViewerList.h"
#include "doc/charset/DocumentConverter.h"
#include "doc/charset/DocumentConverterFactory.h"
#include "url/loading/CharsetConverterFactory.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/style/BoxStyle.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/OutputDeviceOwner.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/output/BoxDump.h"
#include "layout/images/UrlImageCache.h"
#include "tools/documents/ToolDocumentHost.h"
#include "windows/documents/ImageCacheHooks.h"
#include "tools/documents/ToolDocumentLoader.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlParts.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/stores/CacheStore.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/documents/LayoutWatch.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"
#include "windows/window/WindowGui.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <utility>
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

// A window's user interface that shows nothing.
class QuietGui : public WindowGui {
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

// The window's view while it shows the tool's page: the manager answers everything as for its
// own document, and a paint event displays the tool's document over the exposed rectangle.
class PageViewOwner : public OutputDeviceOwner {
public:
    PageViewOwner(DocumentManager& manager, Document& document) : m_manager(manager), m_document(document) {}

    int GetWindowScale() const override { return m_manager.GetWindowScale(); }
    DocumentManager* GetOwnerDocumentManager() override { return &m_manager; }
    Window* GetOwnerWindow() const override { return m_manager.GetWindow(); }
    void UpdateViewSize() override { m_manager.UpdateViewSize(); }
    void DisplayDocument(int left, int top, int right, int bottom) override
    {
        m_document.Display(left, top, right, bottom);
    }
    void ScrollDocument(int x, int y) override
    {
        m_document.SetXScroll(x, false, false);
        m_document.SetYScroll(y, false, false);
    }

private:
    DocumentManager& m_manager;
    Document& m_document;
};

// Prints each layout run's status (--steps) and gives every run the tool's budget.
class StepPrinter : public LayoutWatch {
public:
    StepPrinter(const LayoutRunOptions& options, std::string& out) : m_options(options), m_out(out) {}

    void SetDocument(FramesDocument* frames) { m_frames = frames; }
    int GetBudget() const override { return m_options.budget; }
    void LayoutRan(int status) override
    {
        ++m_runs;
        if (!m_options.steps)
            return;
        m_out += "layout " + std::to_string(status);
        if (m_options.stepRows) {
            const HtmlDocument* html = m_frames ? m_frames->GetHtmlDocument() : nullptr;
            m_out += " rows " + std::to_string(CountRows(html ? html->GetRootBox() : nullptr));
        }
        m_out += '\n';
    }
    int Runs() const { return m_runs; }

private:
    // The boxes of table rows in the tree, anonymous ones included (without recursion: boxes
    // nest as deep as their elements).
    static size_t CountRows(const LayoutBox* root)
    {
        size_t rows = 0;
        std::vector<const LayoutBox*> open;
        if (root)
            open.push_back(root);
        while (!open.empty()) {
            const LayoutBox* b = open.back();
            open.pop_back();
            if (const HtmlElement* e = b->GetHtmlElement(); e && e->Type() == HE_TR)
                ++rows;
            for (const LayoutBox* c = b->GetFirstChildBox(); c; c = c->GetNextBox())
                open.push_back(c);
        }
        return rows;
    }

    FramesDocument* m_frames = nullptr;
    const LayoutRunOptions& m_options;
    std::string& m_out;
    int m_runs = 0;
};

// The window's manager does not show the tool's page, so the load messages of the page's inline
// frames would end there: the page takes them as its manager would pass them on.
class FrameMessageRelay : public QObject {
public:
    FrameMessageRelay(FramesDocument& frames, quintptr ownId) : m_frames(frames), m_ownId(ownId) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != MessageEvent::kType)
            return false;
        const auto* message = static_cast<const MessageEvent*>(event);
        switch (message->Msg()) {
        case MSG_URL_DATA_LOADED:
        case MSG_URL_LOADING_FAILED:
        case MSG_URL_LOADING_FINISHED:
        case MSG_URL_ALREADY_LOADED:
        case MSG_HEADER_LOADED:
        case MSG_MULTIPART_RELOAD:
            if (message->Par1() != m_ownId && !(message->Msg() == MSG_URL_DATA_LOADED && message->Par2() != 0))
                m_frames.HandleMessage(message->Msg(), message->Par1(), message->Par2());
            break;
        default:
            break;
        }
        return false;
    }

private:
    FramesDocument& m_frames;
    quintptr m_ownId;
};

// The page's inline frames show their pages to the end (true without frames).
bool InlineFramesComplete(FramesDocument& frames)
{
    const HtmlDocument* html = frames.GetHtmlDocument();
    FrameElement* inlineFrames = html ? html->GetInlineFrames() : nullptr;
    return !inlineFrames || inlineFrames->IsComplete();
}

// The box dumps of the pages the page's inline frames show, in the frames' order: "[frame N]"
// and the page's boxes, or "none" for a frame that shows no page.
std::string DumpFramePages(const HtmlDocument* html)
{
    std::string out;
    FrameElement* inlineFrames = html ? html->GetInlineFrames() : nullptr;
    int number = 0;
    for (FrameElement* frame = inlineFrames ? inlineFrames->FirstChildFrame() : nullptr; frame;
         frame = frame->NextFrame()) {
        out += "[frame " + std::to_string(++number) + "]\n";
        Document* shown = frame->GetCurrentDocument();
        const HtmlDocument* page = shown ? shown->GetHtmlDocument() : nullptr;
        if (!page || !page->GetRootBox()) {
            out += "none\n";
            continue;
        }
        // The dump without its own heading.
        const std::string boxes = DumpBoxes(page->GetRootBox(), page->GetPseudoElements());
        const size_t heading = boxes.find('\n');
        out += heading == std::string::npos ? boxes : boxes.substr(heading + 1);
    }
    return out;
}

// The formatting state the run waits on: the HTML document's once it exists.
int FormatState(FramesDocument& frames)
{
    const HtmlDocument* html = frames.GetHtmlDocument();
    return html ? html->GetFormatState() : LAYOUT_NO_DOCUMENT;
}

}  // namespace

int LayoutRun::Run(std::string& out)
{
    // A file is read whole; an address is loaded to its end below, with the network running.
    const bool remote = IsPageAddress(m_options.file);
    std::string data;
    if (!remote) {
        std::optional<std::string> file = ReadToolFile("tirel-render", m_options.file.c_str());
        if (!file)
            return 1;
        data = std::move(*file);
    }

    // Sheets that are not files load through the registry with the socket layer running.
    ToolNetwork network;
    ViewerList viewers;
    viewers.AddDefaultViewers();
    UrlRegistry registry(&m_prefs, &viewers);
    const std::string addressText = remote ? m_options.file : FileAddress(m_options.file.c_str());
    Url address = registry.GetUrl(addressText.c_str());
    if (address.IsEmpty() || !address.GetRep()) {
        std::fprintf(stderr, "tirel-render: cannot load \"%s\": not an address\n", addressText.c_str());
        return 1;
    }
    if (remote) {
        if (!LoadPageBody(address, m_options.timeoutSeconds, &data))
            return 1;
        // The body arrives below, as a file's does, in a record of its own under the address
        // (where a redirect led): relative addresses in the page count from there.
        const Url* moved = address.GetRep()->GetMovedToUrl(true);
        const Url target = moved ? *moved : address;
        address = registry.GetResolvedUrl(nullptr, target.GetRep()->Name(URL_NAME_MASKED), true);
        if (address.IsEmpty() || !address.GetRep()) {
            std::fprintf(stderr, "tirel-render: cannot load \"%s\": not an address\n", addressText.c_str());
            return 1;
        }
    }
    UrlRecord* record = address.GetRep();
    record->SetMimeType(m_options.mimeType.c_str());
    record->SetContentType(UrlLoadState::ContentTypeFromMime(m_options.mimeType.c_str(), nullptr, addressText.c_str()));
    // The charset the page's own scan chooses is named up front, as a server's header would
    // name it: the scan holds the first 1024 bytes back, and pieces are to reach the parser as
    // they come.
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
    // The page arrives into its record's store as a load would bring it.
    record->EnsureLoadState();
    record->GetLoadState()->SetCurrentStore(std::make_unique<CacheStore>(record));
    CacheStore* store = record->GetLoadState()->GetCurrentStore();
    record->SetLoadStatus(URL_LOADING);

    // Page images are shared and decoded as in the program.
    UrlImageCache imageCache;
    ImageCacheHooks imageCacheHooks(imageCache);
    imageCacheHooks.InstallAll(true);
    // The document's reader converts the page's bytes as the program's does.
    DocumentConverterFactory converters;
    CharsetConverterFactory::Install(&converters);
    int result = 0;
    QuietGui gui;
    auto window = std::make_unique<Window>(1, &gui);
    window->SetScale(m_options.zoom);
    DocumentManager* manager = window->GetDocManager0();
    OutputDevice* device = window->GetOutputDevice();
    device->SetViewSize(m_options.windowWidth, m_options.windowHeight);
    {
        StepPrinter steps(m_options, out);
        FramesDocument frames(manager, address, device->GetRenderingViewWidth(), device->GetRenderingViewHeight(), -1);
        frames.SetLayoutWatch(&steps);
        steps.SetDocument(&frames);
        PageViewOwner owner(*manager, frames);
        device->SetOwner(&owner);
        frames.SetInUse(true);
        frames.StartReading();
        LogicalDocument* tree = frames.GetLogicalDocument();
        // LINKed sheets load through the tool's stand-in for inline loads.
        ToolDocumentHost host(*tree, address, false, true);
        MessageHandler* handler = window->GetMessageHandler();
        FrameMessageRelay relay(frames, Par(record->GetRep(true)));
        handler->installEventFilter(&relay);
        auto arrived = [&] { frames.HandleMessage(MSG_URL_DATA_LOADED, Par(record->GetRep(true)), 0); };
        // Messages already posted (continuations of the format) are delivered.
        auto deliver = [&] { QCoreApplication::sendPostedEvents(handler); };

        const std::vector<size_t> pieces = Pieces(m_options, data.size());
        size_t at = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            store->AddData(data.data() + at, pieces[i]);
            at += pieces[i];
            if (i + 1 == pieces.size()) {
                store->SetFinished();
                record->SetLoadStatus(URL_LOADED);
            }
            arrived();
            host.ProcessEvents();
            deliver();
        }
        if (pieces.empty()) {
            store->SetFinished();
            record->SetLoadStatus(URL_LOADED);
            arrived();
        }

        // Continuations run while the budget stopped a run; an arrived sheet gives a step.
        const QDeadlineTimer deadline(static_cast<qint64>(m_options.timeoutSeconds) * 1000);
        for (int status = FormatState(frames); status != LAYOUT_COMPLETE && status != LAYOUT_NO_DOCUMENT;
             status = FormatState(frames)) {
            if (status == LAYOUT_BUDGET_USED) {
                const int runs = steps.Runs();
                deliver();
                if (steps.Runs() != runs)
                    continue;
            }
            if (deadline.hasExpired()) {
                std::fflush(stdout);
                std::fprintf(stderr, "tirel-render: stopped after %d seconds (layout %d)\n", m_options.timeoutSeconds,
                             status);
                result = 1;
                break;
            }
            const int loading = tree->GetData()->styleSheetsLoading;
            host.ProcessEvents();
            if (!frames.IsParsed())
                frames.PassDataOn(false, true);
            // A sheet that arrived before this round (while the pieces were handed over) leaves
            // nothing loading: the run that waited for it goes on now.
            const int left = tree->GetData()->styleSheetsLoading;
            if (HtmlDocument* html = frames.GetHtmlDocument();
                html && (left != loading || left == 0 || status != LAYOUT_WAIT_FOR_STYLES))
                html->FormatStep(tree);
        }

        // Inline frames load their pages on the real loop.
        while (result == 0 && !InlineFramesComplete(frames)) {
            if (deadline.hasExpired()) {
                std::fflush(stdout);
                std::fprintf(stderr, "tirel-render: stopped after %d seconds (inline frames)\n",
                             m_options.timeoutSeconds);
                result = 1;
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            host.ProcessEvents();
        }

        HtmlDocument* html = frames.GetHtmlDocument();
        LayoutBox* root = html ? html->GetRootBox() : nullptr;
        const PseudoElements none;
        const PseudoElements& pseudo = html ? html->GetPseudoElements() : none;
        if (m_options.boxes) {
            out += DumpBoxes(root, pseudo);
            out += DumpFramePages(html);
        }
        if (!m_options.at.empty())
            out += DescribeBoxesAt(root, m_options.at, pseudo);
        if (!m_options.png.empty()) {
            PaintRunOptions paint;
            paint.file = m_options.png;
            paint.full = m_options.full;
            paint.renderingWidth = device->GetRenderingViewWidth();
            // The page's colour: the root box's background (the page background the document
            // element or BODY handed it), else BODY BGCOLOR, else the "Background" preference.
            const BoxStyle* rootStyle = root ? root->GetStyle() : nullptr;
            const BoxBackground* rootBackground = rootStyle ? rootStyle->Background() : nullptr;
            const int32_t page = tree->GetData()->bgColor;
            paint.background = rootBackground && rootBackground->colour != -1 ? rootBackground->colour & 0xFFFFFF
                : page != -1                                                  ? page
                                                                              : m_prefs.GetBackgroundColor();
            int64_t height = frames.GetContentHeight();
            if (root) {
                int x0 = 0, x1 = 0;
                int32_t y0 = 0, y1 = 0;
                root->GetRect(&x0, &y0, &x1, &y1);
                height = std::max<int64_t>(height, y1);
            }
            std::string error;
            if (!WriteViewPng(*device, frames.GetContentWidth(), height, paint, &error)) {
                std::fflush(stdout);
                std::fprintf(stderr, "tirel-render: cannot write %s: %s\n", m_options.png.c_str(), error.c_str());
                result = 1;
            }
        }
        frames.StopLoading(false);
        frames.SetInUse(false);
        handler->removeEventFilter(&relay);
        device->SetOwner(manager);
    }
    window.reset();
    imageCacheHooks.InstallAll(false);
    CharsetConverterFactory::Install(nullptr);
    return result;
}
