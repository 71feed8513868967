// bench/ui/bench_ViewPaging.cpp
// Page Down through the height of a 2 MB page in an offscreen document view: the time of one step and its repaint.
#include "ui/view/TirelView.h"
#include "layout/devices/OutputDevice.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// 2 MB of text in lines of 80 characters, 19 pixels each (DejaVu Sans at 16 pixels).
constexpr int kPageBytes = 2 * 1024 * 1024;
constexpr int kContentsHeight = kPageBytes / 80 * 19;

void PageDownToTheEnd(benchmark::State& state)
{
    OutputDevice device(nullptr, 2);
    QStackedWidget stack;
    stack.resize(800, 600);
    auto* view = new TirelView(&device, &stack, "view");
    view->SetScrollBarsOn(true, false);
    view->resizeContents(784, kContentsHeight);
    stack.show();
    QApplication::processEvents();
    long repaints = 0;
    for (auto _ : state) {
        if (view->contentsY() >= view->contentsHeight() - view->visibleHeight())
            view->setContentsPos(0, 0);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(view, &key);
        view->viewport()->repaint();
        ++repaints;
    }
    state.SetItemsProcessed(repaints);
    state.counters["screenfuls"] = static_cast<double>(kContentsHeight) / view->visibleHeight();
}
BENCHMARK(PageDownToTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
