// bench/layout/bench_Layout.cpp
// Measuring a page's words through the device against the toolkit's own measuring, and making and freeing box trees in a pool.
#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "layout/boxes/block/BlockBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/inline/OwnTextBox.h"
#include "layout/devices/OutputDevice.h"

#include <QApplication>
#include <QFontMetrics>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The words of a page of ordinary prose, about 2,000 of them.
std::vector<std::string> PageWords()
{
    static const char* const kWords[] = {"the",     "layout",  "of",   "a",         "document", "turns",
                                         "its",     "element", "tree", "into",      "boxes,",   "lines",
                                         "and",     "runs",    "text", "measured",  "in",       "the",
                                         "current", "font;",   "each", "paragraph", "wraps",    "at"};
    std::vector<std::string> words;
    // 7 and 24 share no factor, so the steps 0, 7, 14, 21, 4 and so on reach all 24 entries before
    // repeating. The words begin "the", "element", "text", "paragraph".
    for (int i = 0; i < 2000; ++i)
        words.push_back(kWords[(i * 7) % (sizeof kWords / sizeof *kWords)]);
    return words;
}

void DeviceTextWidths(benchmark::State& state)
{
    OutputDevice device(nullptr, 0);
    // Family and size match those of the toolkit benchmark below; change them in both or the two
    // times no longer compare.
    device.GetFontAttributes()->SetFamily("DejaVu Sans");
    device.SetFontSize(16);
    const std::vector<std::string> words = PageWords();
    for (auto _ : state) {
        long total = 0;
        for (const std::string& w : words)
            total += device.GetTextWidthRaw(w.data(), static_cast<int>(w.size()));
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}

void ToolkitTextWidths(benchmark::State& state)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixels, not points, so the size does not depend on the screen's resolution.
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    std::vector<QString> words;
    // The strings are converted before timing, so the loop measures only the widths. Latin-1 is
    // enough because the words are plain ASCII.
    for (const std::string& w : PageWords())
        words.push_back(QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size())));
    for (auto _ : state) {
        long total = 0;
        for (const QString& w : words)
            total += metrics.horizontalAdvance(w);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}

// A tree of blocks, each with lines of text boxes, made in a pool and freed with it.
void BoxTrees(benchmark::State& state)
{
    MemoryManager memory(0, 0);
    // Set before the first box is made and taken back after the last one is gone.
    memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
    const char text[] = "words of a line";
    for (auto _ : state) {
        MemoryPool pool;
        // Must come before the boxes are made, as they are to live in this pass's pool.
        memory.SetCurrentPool(&pool);
        auto* root = new BlockBox(nullptr, nullptr, true, nullptr, nullptr, false, true);
        for (int b = 0; b < 100; ++b) {
            auto* block = new BlockBox(nullptr, root, true, nullptr, nullptr, false, true);
            for (int l = 0; l < 10; ++l) {
                auto* line = new LineBox(block, nullptr);
                // The pointer is not kept: the box is handed its line as parent and goes when the
                // root is deleted. The 15 is the length of the text without its closing null.
                for (int t = 0; t < 10; ++t)
                    new OwnTextBox(line, text, 0, 15, false, nullptr, nullptr);
            }
        }
        // Needs the whole tree, so it comes before the delete.
        LayoutBox::ReleaseSubtreeProperties(root);
        delete root;
        // The pool ends with this iteration, so the manager must stop pointing to it first.
        memory.SetCurrentPool(nullptr);
    }
    memory.SetLayoutRecordFactory(nullptr);
    // A line and its 10 texts are 11 boxes, a block with 10 such lines is 111, and 100 blocks with
    // the root make 11,101.
    state.SetItemsProcessed(state.iterations() * (1 + 100 * (1 + 10 * 11)));
}

}  // namespace

BENCHMARK(DeviceTextWidths);
BENCHMARK(ToolkitTextWidths);
BENCHMARK(BoxTrees);

int main(int argc, char** argv)
{
    // The platform is set only when the environment names none, so the overwriting 1 never
    // replaces a choice.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Fonts need the application object, so it is made before any benchmark runs.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
