// layout/properties/CopyBoxStyle.cpp
// Deep copies of box styles for copied boxes.
#include "layout/properties/CopyBoxStyle.h"

#include "core/memory/NewInCurrentPool.h"
#include "doc/style/BoxStyle.h"
#include "url/registry/Url.h"

#include <vector>

namespace {

// One style still to copy: the source and the new record it fills.
struct PendingCopy {
    BoxStyle* target;
    const BoxStyle* source;
};

// Copies one style's own records; the link-state styles it meets are queued, so that chains
// of kept link states copy in a loop rather than by recursion.
void CopyOne(BoxStyle* target, const BoxStyle* source, std::vector<PendingCopy>& pending)
{
    target->fontWord = source->fontWord;
    target->colour = source->colour;
    const BoxStyleMain* main = source->main;
    if (!main)
        return;
    auto* newMain = NewInCurrentPool<BoxStyleMain>();
    newMain->position = main->position;
    newMain->visibility = main->visibility;
    target->main = newMain;
    if (main->background)
        newMain->background = NewInCurrentPool<BoxBackground>(*main->background);
    if (main->border)
        newMain->border = NewInCurrentPool<BoxBorder>(*main->border);
    if (const BoxExtra* extra = main->extra) {
        auto* newExtra = NewInCurrentPool<BoxExtra>();
        newExtra->letterSpacing = extra->letterSpacing;
        newExtra->wordSpacing = extra->wordSpacing;
        newExtra->zIndex = extra->zIndex;
        if (extra->url)
            newExtra->url = NewInCurrentPool<Url>(*extra->url);
        if (const LinkStateStyles* states = extra->linkStates) {
            auto* newStates = NewInCurrentPool<LinkStateStyles>();
            newStates->decorations = states->decorations;
            for (int i = 0; i < 4; ++i) {
                if (states->styles[i]) {
                    newStates->styles[i] = NewInCurrentPool<BoxStyle>();
                    pending.push_back({newStates->styles[i], states->styles[i]});
                }
            }
            newExtra->linkStates = newStates;
        }
        newMain->extra = newExtra;
    }
}

}  // namespace

void CopyBoxStyle(BoxStyle* target, const BoxStyle* source)
{
    if (!target || !source)
        return;
    // Link-state styles that lead back to a style already copied would never end the loop.
    constexpr size_t kMostCopies = 4096;
    std::vector<PendingCopy> pending {{target, source}};
    size_t copies = 0;
    while (!pending.empty() && copies++ < kMostCopies) {
        const PendingCopy next = pending.back();
        pending.pop_back();
        CopyOne(next.target, next.source, pending);
    }
}

BoxStyle* CopyOfBoxStyle(const BoxStyle* source)
{
    if (!source)
        return nullptr;
    BoxStyle* copy = NewInCurrentPool<BoxStyle>();
    CopyBoxStyle(copy, source);
    return copy;
}
