// fuzz/fuzz_layout.cpp
// Feeds any bytes as an HTML page in random pieces, lays it out after each piece with a small
// budget as a window would, dumps the boxes, hit-tests and paints them, writes the page as text
// and frees the tree.
#include "core/containers/LinkedList.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "fuzz/FuzzInput.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/PaintArgs.h"
#include "layout/devices/OutputDevice.h"
#include "layout/devices/OutputDeviceOwner.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "layout/output/BoxDump.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/output/PlainTextWriter.h"
#include "layout/images/DocumentImageList.h"
#include "tests/layout/StyleTestDocument.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <memory>

#include <string>

namespace {

// Paints the laid-out tree in each paint event of the view, as a document does.
class PaintingOwner : public OutputDeviceOwner {
public:
    explicit PaintingOwner(LayoutBox* root) : m_root(root) {}
    int GetWindowScale() const override { return 100; }
    void DisplayDocument(int left, int top, int right, int bottom) override
    {
        PaintArgs args;
        args.device = m_device;
        args.images = &m_images;
        args.viewX = m_device->GetScrollX();
        args.viewY = m_device->GetScrollY();
        args.clipX = left;
        args.clipY = top;
        args.clipWidth = right - left;
        args.clipHeight = bottom - top;
        m_root->Paint(args);
    }
    OutputDevice* m_device = nullptr;

private:
    LayoutBox* m_root;
    DocumentImageList m_images;
};

// Asks for the boxes on a grid over the document and a little outside it, each hit followed by
// the next ones under the same point.
void HitTest(LayoutBox* root)
{
    const int width = root->GetWidth();
    const int32_t height = root->GetHeight();
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            const int x = -10 + (width + 20) * i / 4;
            const int32_t y = -10 + static_cast<int32_t>((static_cast<int64_t>(height) + 20) * j / 4);
            const LayoutBox* hit = nullptr;
            for (int k = 0; k < 4; ++k) {
                hit = root->GetBoxAt(x, y, hit, false, 0, 0, true);
                if (!hit)
                    break;
            }
        }
    }
}

// Paints the top of the page and the part scrolled to its middle into a small view.
void PaintPage(LayoutBox* root)
{
    PaintingOwner owner(root);
    auto device = std::make_unique<OutputDevice>(&owner, 2);
    owner.m_device = device.get();
    device->GetViewWidget()->resize(320, 240);
    device->UpdateSize();
    device->SetDocumentSize(root->GetWidth(), root->GetHeight(), 0, 0);
    (void)device->GetViewWidget()->viewport()->grab();
    device->SetScrollY(root->GetHeight() / 2);
    (void)device->GetViewWidget()->viewport()->grab();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and, with its low bits, the budget of each run.
    if (size == 0)
        return 0;
    // Fonts are measured through Qt, which wants an application object (offscreen).
    static int argc = 1;
    static char name[] = "fuzz_layout";
    static char* argv[] = {name, nullptr};
    // Painting needs widgets: the view of an output device is one.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    const int budget = 1 + (data[0] & 0x0F) * 7;
    const std::string page(reinterpret_cast<const char*>(data + 1), size - 1);
    LayoutRecordMaker maker;
    MemoryManager memory(0, 0);
    memory.SetLayoutRecordFactory(&maker);
    MemoryPool pool;
    MemoryPool* previous = memory.SetCurrentPool(&pool);
    {
        tirel::test::StyleTestDocument document;
        document.Start();
        HTMLayoutInfo& info = document.Info();
        info.viewWidth = 784;
        info.viewHeight = 600;
        LinkedList stack;
        fuzz::ChunkSizes chunks(data[0]);
        int status = LAYOUT_BUDGET_USED;
        for (size_t at = 0; at < page.size();) {
            const size_t n = std::min(chunks.Next(), page.size() - at);
            document.Feed(page.substr(at, n), at + n < page.size());
            at += n;
            status = LayOutElements(document.Document(), stack, info, nullptr, budget);
        }
        if (page.empty())
            document.Feed(std::string(), false);
        // Bounded: a run that still wants more after this many is a fault the fuzzer reports as a hang.
        for (int guard = 0; status == LAYOUT_BUDGET_USED && guard < 1000000; ++guard)
            status = LayOutElements(document.Document(), stack, info, nullptr, budget);
        const std::string dump = DumpBoxes(info.rootBox, info.pseudo);
        if (info.rootBox) {
            HitTest(info.rootBox);
            PaintPage(info.rootBox);
        }
        // The text writer lays the tree out afresh on its own device.
        if (std::FILE* text = std::tmpfile()) {
            std::string error;
            WriteDocumentText(document.Document(), info, text, nullptr, &error);
            std::fclose(text);
        }
        ReleaseLayoutStack(stack);
        if (LayoutBox* root = info.rootBox) {
            LayoutBox::ReleaseSubtreeProperties(root);
            delete root;
            info.rootBox = nullptr;
        }
    }
    memory.SetCurrentPool(previous);
    memory.SetLayoutRecordFactory(nullptr);
    return 0;
}
