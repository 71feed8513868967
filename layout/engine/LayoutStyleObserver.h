// layout/engine/LayoutStyleObserver.h
// What a layout run tells an observer each time it has computed a level's style: the style dump of tirel-render.
#pragma once

class HTMLayoutElm;
struct HTMLayoutInfo;

// Told right after the driver computed a level's style, before anything is laid out with it,
// for every level the run walks (elements, text, pseudo and anonymous levels), as often as the
// run computes it.
class LayoutStyleObserver {
public:
    virtual ~LayoutStyleObserver() = default;
    virtual void StyleComputed(HTMLayoutElm& level, HTMLayoutInfo& info) = 0;
};
