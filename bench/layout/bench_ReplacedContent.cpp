// bench/layout/bench_ReplacedContent.cpp
// Laying out many images with ALT texts and many form controls, and their relayout with saved values: time per element.
#include "bench/layout/LayoutBench.h"
#include "core/containers/LinkedList.h"
#include "doc/tree/ElementDevice.h"
#include "doc/tree/FormObjectFactory.h"
#include "layout/boxes/replaced/DocumentFormValues.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "tests/layout/StyleTestDocument.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// Fixed control metrics, so that the walk and not the toolkit is measured.
class FixedElementDevice : public ElementDevice {
public:
    void SetFormFont() override {}
    int GetRadioWidth() override { return 13; }
    int GetRadioHeight() override { return 13; }
    int GetCheckboxWidth() override { return 13; }
    int GetCheckboxHeight() override { return 13; }
    int GetTextAreaWidth(int columns, int) override { return columns * 7; }
    int GetTextAreaHeight(int, int rows) override { return rows * 16; }
    // A field of size 8, as the benchmarks below use, is 56 pixels wide.
    int GetFieldWidth(int characters) override { return characters * 7; }
    int GetFieldHeight(int) override { return 20; }
    // The label must be a terminated string, not null: "OK" gives 2 * 10 + 12 = 32 pixels.
    int GetButtonWidth(const char* label) override { return static_cast<int>(std::strlen(label)) * 10 + 12; }
    int GetButtonHeight(const char*) override { return 24; }
    // Text widths depend on the length alone and the characters are never read, so three of them
    // are 21 pixels whatever they are.
    int GetStringWidth(const char*, int length) override { return length * 7; }
    int MeasureText(const char*, int length) override { return length * 7; }
    void DrawRect(int, int, int, int) override {}
    void DrawAreaCircle(int, int, const int*, int, int*) override {}
    void DrawAreaPolygon(int, int, const int*, int, int, int*) override {}
};

class ValueWidget : public FormObject {
public:
    // Null becomes an empty text, because a std::string cannot be made from a null pointer.
    explicit ValueWidget(const char* text) : m_text(text ? text : "") {}
    int GetWidth() const override { return 60; }
    int GetHeight() const override { return 20; }
    // The length is returned without the terminator in every case, but the text is copied only if
    // the terminator fits too. "typed" needs a size of 6; with 5, or with a null buffer, nothing
    // is written and the result is still 5.
    int GetValue(char* buffer, int size) const override
    {
        const int length = static_cast<int>(m_text.size());
        if (buffer && size > length)
            std::memcpy(buffer, m_text.c_str(), m_text.size() + 1);
        return length;
    }

private:
    std::string m_text;
};

// Each Create method returns a new widget and the factory keeps no pointer to it, so the receiver
// has to see to its deletion.
class WidgetFactory : public FormObjectFactory {
public:
    FormObject* CreateCheckable(ElementDevice*, int, unsigned, bool, const char*, const char*, HtmlElement*) override
    {
        return new ValueWidget("on");
    }
    FormObject* CreateInput(ElementDevice*, int, int, int, const char* text, int, int, HtmlElement*, int) override
    {
        // An input without text holds "typed", so that GetValue has characters to copy.
        return new ValueWidget(text ? text : "typed");
    }
    FormObject* CreateTextArea(ElementDevice*, int, int, const char* text, int, int, HtmlElement*, int) override
    {
        return new ValueWidget(text);
    }
    // Options are ignored below, so a selection's value stays empty.
    FormObject* CreateSelection(ElementDevice*, bool, int, HtmlElement*, int) override { return new ValueWidget(""); }
    void BeginOptions(FormObject*) override {}
    void AddOption(FormObject*, const char*, bool) override {}
    void UpdateWidth(FormObject*) override {}
};

std::string Repeated(const char* element, int count)
{
    // The form and the paragraph stay open, so all the elements flow inline in one paragraph.
    std::string html = "<form><p>";
    for (int i = 0; i < count; ++i)
        html += element;
    return html;
}

void BM_ImagesWithAlt(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    tirel::bench::LayOutPage(state, Repeated("<img alt='a picture'> ", count), count, 1000);
}
BENCHMARK(BM_ImagesWithAlt)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FormControls(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    FixedElementDevice device;
    tirel::bench::LayOutPageEachIteration(state, Repeated("<input size=8> ", count), 1000, [&](HTMLayoutInfo& info) {
        // The layout info must hold a FontStyleDevice for this cast to be valid. The fixed metrics
        // are a local that outlives the whole run.
        static_cast<FontStyleDevice*>(info.device)->setElementDevice(&device);
    });
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FormControls)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each layout after the first saves the values of the one before and takes its widgets back.
void BM_FormControlRelayout(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    FixedElementDevice device;
    WidgetFactory factory;
    // Installed before the first layout, so that the inputs get their widgets from it.
    FormObjectFactory::Install(&factory);
    DocumentFormValues values;
    tirel::test::StyleTestDocument page;
    page.Parse(Repeated("<input size=8> ", count));
    page.Device().setElementDevice(&device);
    // The tree of the previous iteration, owned by this function; null in the first one, which
    // therefore starts without saved values.
    LayoutBox* old = nullptr;
    for (auto _ : state) {
        HTMLayoutInfo& info = page.Info();
        info.formValues = &values;
        // Emptied before the old tree saves into it, so that values do not pile up from one
        // iteration to the next.
        values.Clear();
        if (old) {
            // Values and widgets must be taken out of the old tree before it is deleted. Saving,
            // deletion and the new layout are all timed, as nothing here pauses the clock.
            old->SaveState(values, false);
            old->StoreFormObjects(values);
            LayoutBox::ReleaseSubtreeProperties(old);
            delete old;
        }
        info.rootBox = nullptr;
        LinkedList stack;
        int status = LAYOUT_BUDGET_USED;
        // A call stops when its budget of 1000 is used and is repeated with the same stack until
        // it gives another status. The starting value makes the loop run at least once.
        while (status == LAYOUT_BUDGET_USED)
            status = LayOutElements(page.Document(), stack, info, nullptr, 1000);
        benchmark::DoNotOptimize(status);
        old = info.rootBox;
        // The tree now belongs to old, and the info must not keep a second pointer to something
        // the next iteration deletes.
        info.rootBox = nullptr;
    }
    // The last tree has no successor, so it is released without saving its values.
    if (old) {
        LayoutBox::ReleaseSubtreeProperties(old);
        delete old;
    }
    // Deletes widgets still held by the values, after the last tree is gone.
    values.DeleteFormObjects();
    // The factory is a local, so it is taken out before the function returns.
    FormObjectFactory::Install(nullptr);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FormControlRelayout)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return tirel::bench::RunOffscreen(argc, argv);
}
