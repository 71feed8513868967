// fuzz/fuzz_layout.cpp
// Feeds any bytes as an HTML page in random pieces, lays it out after each piece with a small
// budget as a window would, dumps the boxes and frees the tree.
#include "core/containers/LinkedList.h"
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "fuzz/FuzzInput.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "layout/engine/BoxDump.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "tests/layout/StyleTestDocument.h"

#include <QGuiApplication>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and, with its low bits, the budget of each run.
    if (size == 0)
        return 0;
    // Fonts are measured through Qt, which wants an application object (offscreen).
    static int argc = 1;
    static char name[] = "fuzz_layout";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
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
