// layout/engine/element/HTMLayoutElmFormControl.cpp
// Form controls in lines: a box as large as the control's widget, or as the device measures the control.
#include "doc/html/HtmlNames.h"
#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/inline/LineBox.h"
#include "layout/boxes/replaced/DocumentFormValues.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/properties/LayoutProperties.h"
#include "layout/style/StyleDevice.h"

#include <algorithm>

namespace {

constexpr int kInputCheckbox = 2;
constexpr int kInputRadio = 3;
constexpr int kInputHidden = 6;
constexpr int kInputImage = 7;
constexpr int kMiddle = 84;
constexpr int kTextBottom = 85;
constexpr int kMaxSize = 32767;

int ClampSize(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, 0, kMaxSize));
}

}  // namespace

bool HTMLayoutElm::IsControlBox() const
{
    if (!element)
        return false;
    switch (element->Type()) {
    case HE_INPUT:
        return element->GetInputType() != kInputImage;
    case HE_SELECT:
    case HE_KEYGEN:
    case HE_TEXTAREA:
        return true;
    default:
        return false;
    }
}

void HTMLayoutElm::LayOutFormControl(HTMLayoutInfo& info)
{
    contentDone = 1;
    const bool isInput = element->Type() == HE_INPUT;
    const int inputType = isInput ? element->GetInputType() : 0;
    if (isInput && inputType == kInputHidden)
        return;

    // A percentage width counts from the containing box.
    if (style.width < 0 && style.width > HTMLayoutProps::kAuto) {
        const int percent = -style.width;
        style.width = static_cast<int16_t>(
            measuring ? 0 : ClampSize(static_cast<long long>(percent) * GetAvailableWidth(info) / 100));
    }
    const int givenWidth = style.width > 0 ? style.width : 0;
    const int givenHeight =
        style.height != HTMLayoutProps::kUnsetHeight && style.height > 0 ? ClampSize(style.height) : 0;

    StyleDevice* styleDevice = info.device;
    ElementDevice* device = styleDevice ? styleDevice->GetElementDevice() : nullptr;
    HtmlElement* control = const_cast<HtmlElement*>(element);
    atLineStart = 0;
    const int spacing = styleDevice ? std::max(0, styleDevice->GetFormControlSpacing()) : 0;

    // The widget, or the size the device measures for the control while no widget is made.
    int measuredWidth = 0;
    int measuredHeight = 0;
    if (device)
        control->CreateFormObject(device, info.formValues, &measuredWidth, givenWidth, givenHeight, 0, &measuredHeight);
    if (measuring) {
        const int item = ClampSize(static_cast<long long>(measuredWidth) + spacing);
        widestItem = static_cast<int16_t>(item);
        widestLine = std::max(widestLine, item);
        AddMeasuredWidth();
        total = ClampSize(static_cast<long long>(total) + item);
        return;
    }
    FormObject* widget = nullptr;
    if (device && FormObjectFactory::Installed()) {
        // A widget the form values kept from the last layout comes back; else a new one.
        if (info.formValues)
            widget = info.formValues->TakeFormObject(control->GetFormElementId());
        if (!widget)
            widget = control->CreateFormObject(device, info.formValues, nullptr, givenWidth, givenHeight, 0);
    }
    LayoutProperties* p = MakeLayoutProperties(info, false);
    const int borders =
        std::max(0, p->GetTopInset() - p->paddingTop) + std::max(0, p->GetBottomInset() - p->paddingBottom);
    const int w = widget ? ClampSize(widget->GetWidth()) : ClampSize(measuredWidth);
    const int h = ClampSize(static_cast<long long>(widget ? widget->GetHeight() : measuredHeight) + borders);

    // The line it goes into: a new one when it does not fit beside what the line holds.
    if (!lineBox || lineBox->IsClosed())
        NewLine(info, false);
    LayoutBox* container = GetLineContainer(info, false);
    if (!stopped && container && static_cast<long long>(w) + spacing > container->GetFreeWidth() &&
        container->GetLastLeaf()) {
        NewLine(info, false);
        container = GetLineContainer(info, false);
    }
    if (stopped || !container) {
        // The walk stops here and comes back to the element: the widget waits in the values.
        if (widget && info.formValues)
            info.formValues->SetFormObject(control->GetFormElementId(), widget);
        else
            delete widget;
        contentDone = 0;
        LayoutProperties::Release(p);
        return;
    }

    BoxGeometry geometry;
    geometry.width = ClampSize(static_cast<long long>(w) + spacing);
    geometry.height = h;
    geometry.ascent = h;
    geometry.descent = 0;
    geometry.fixedWidth = 1;
    geometry.fixedHeight = 1;
    p->verticalAlign = static_cast<uint16_t>(
        isInput && (inputType == kInputCheckbox || inputType == kInputRadio) ? kMiddle : kTextBottom);
    p->verticalAlignOffset = 0;
    auto* box = new FormControlBox(control, container, widget, &geometry, p, false);
    box->SetFlag(LayoutBox::FlagClosed, true);
    LayoutProperties::Release(p);
}
