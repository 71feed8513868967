// windows/documents/HtmlDocumentFormFocus.cpp
// The HTML document's form paths: the submission a point or element makes, image buttons, and the keyboard focus among controls.
#include "doc/document/EventDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/forms/FormSubmission.h"
#include "windows/forms/InputObject.h"
#include "windows/forms/WidgetFormObject.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace {

// Turns a place or element in the laid-out document into a form submission, and moves the keyboard
// focus among its controls. SubmitAtPoint asks GetLinkElementAtPoint for a request and passes it
// to SubmitForm. FocusFormControlAt and MoveFormFocus both record their result in
// m_focusedFormBox, and MoveFormFocus starts its next step from there. Without a shown layout, no
// request is made and the focus does not step.
constexpr int kInputImage = 7;
constexpr int kInputRadio = 3;

// The alternative text box counts like the picture, so the button is still found when it is shown
// as text.
bool IsImageButtonBox(const LayoutBox* box)
{
    const HtmlElement* element = box->GetHtmlElement();
    const int kind = box->GetType();
    return (kind == LayoutBox::KindImage || kind == LayoutBox::KindAltText) && element && element->Type() == HE_INPUT &&
        element->GetInputType() == kInputImage;
}

// Gives null for a null box, another kind of box, or a form object without widget support, so
// callers must check. The kind is tested first because the static_cast is valid just for form
// control boxes.
WidgetFormObject* ObjectOf(LayoutBox* box)
{
    if (!box || box->GetType() != LayoutBox::KindFormControl)
        return nullptr;
    return dynamic_cast<WidgetFormObject*>(static_cast<FormControlBox*>(box)->GetFormObjectPointer());
}

const char* FormTarget(HtmlElement* form)
{
    const char* target = form->GetTarget();
    return target && *target ? target : GetBaseTarget(form);
}

}  // namespace

// The caller owns the returned request. On null, targetName stays untouched, but frameId has
// already been written.
FormSubmitRequest* HtmlDocument::GetLinkElementAtPoint(int x, int y, HtmlElement* element, const char** targetName,
                                                       int* frameId)
{
    if (frameId)
        *frameId = GetFrameId();
    LayoutBox* root = ShownRoot();
    if (!root)
        return nullptr;
    LayoutBox* box = nullptr;
    if (!element) {
        box = root->GetBoxAt(x, y, nullptr, true, 0, 0, true);
        // Walk on in document order to the first box with an element.
        while (box && !box->GetHtmlElement())
            box = static_cast<LayoutBox*>(box->Next());
        element = box ? box->GetHtmlElement() : nullptr;
    } else {
        // A given element is looked up among the boxes because its box is needed for the click
        // offset; without a box the offset stays 0, 0.
        for (TreeNode* node = root; node && !box; node = node->Next())
            if (static_cast<LayoutBox*>(node)->GetHtmlElement() == element)
                box = static_cast<LayoutBox*>(node);
    }
    if (!element || element->Type() != HE_INPUT)
        return nullptr;
    auto request = std::make_unique<FormSubmitRequest>();
    const Url& own = GetURL();
    UrlRecord* moved = own.GetRep() ? own.GetRep()->FollowMovedTo(true) : nullptr;
    // If the address has moved to another record, the request carries that record's address
    // instead of the document's own.
    request->documentUrl = moved && moved != own.GetRep() ? Url(moved) : own;
    const int type = element->GetInputType();
    if (type == WidgetFormObject::kText) {
        if (!GetEnterSubmitRequest(element, *request))
            return nullptr;
    } else if (type == WidgetFormObject::kSubmit || type == kInputImage) {
        request->form = element->GetFormElement();
        if (!request->form)
            return nullptr;
        request->submitter = element;
        // The offset is taken from the box's corner: a click at x 130 on a box at 100 gives 30.
        request->x = box ? x - box->GetAbsX() : 0;
        request->y = box ? y - box->GetAbsY() : 0;
    } else {
        return nullptr;
    }
    if (targetName)
        *targetName = FormTarget(request->form);
    return request.release();
}

Url HtmlDocument::SubmitAtPoint(int x, int y, const char** target)
{
    const char* name = nullptr;
    std::unique_ptr<FormSubmitRequest> request(GetLinkElementAtPoint(x, y, nullptr, &name, nullptr));
    if (!request)
        return Url();
    if (target)
        *target = name;
    return SubmitForm(*request, this);
}

// Returns 1 once a control box is hit, even if it has no widget object to focus. A miss leaves the
// earlier focused box in place.
int HtmlDocument::FocusFormControlAt(int x, int y)
{
    LayoutBox* box = HitBoxAtViewPoint(x, y);
    if (!box || box->GetType() != LayoutBox::KindFormControl)
        return 0;
    m_focusedFormBox = box;
    if (WidgetFormObject* object = ObjectOf(box))
        object->Focus();
    return 1;
}

// With radioStep 0, the next candidate in the direction is taken. A positive step accepts radio
// buttons alone and checks the one it reaches; a negative step leaves the focused group for
// another control. Returns 0 if no candidate is accepted.
int HtmlDocument::MoveFormFocus(bool forward, int* rectangle, int radioStep)
{
    LayoutBox* root = ShownRoot();
    if (!root)
        return 0;
    ClearSelection();
    // The focused radio group, when the step moves within it or out of it.
    const char* groupName = nullptr;
    if (radioStep != 0 && m_focusedFormBox) {
        const HtmlElement* focused = m_focusedFormBox->GetHtmlElement();
        if (ObjectOf(m_focusedFormBox) && focused && focused->Type() == HE_INPUT &&
            focused->GetInputType() == kInputRadio)
            groupName = focused->GetName();
    }
    std::vector<LayoutBox*> candidates;
    size_t current = static_cast<size_t>(-1);
    for (TreeNode* node = root; node; node = node->Next()) {
        auto* box = static_cast<LayoutBox*>(node);
        if (box->GetType() != LayoutBox::KindFormControl && !IsImageButtonBox(box))
            continue;
        if (!box->GetHtmlElement())
            continue;
        if (box == m_focusedFormBox)
            current = candidates.size();
        candidates.push_back(box);
    }
    const size_t count = candidates.size();
    if (count == 0)
        return 0;
    // From the one after the focused control (before it backwards), wrapping once.
    for (size_t step = 1; step <= count; ++step) {
        size_t index = 0;
        // With no focused candidate, the walk starts at an end: of four, forward tries 0, 1, 2, 3
        // and backward 3, 2, 1, 0.
        if (current == static_cast<size_t>(-1))
            index = forward ? step - 1 : count - step;
        else
            index = forward ? (current + step) % count : (current + count - step) % count;
        LayoutBox* box = candidates[index];
        HtmlElement* element = box->GetHtmlElement();
        if (radioStep != 0) {
            WidgetFormObject* object = ObjectOf(box);
            if (!object || element->Type() != HE_INPUT)
                continue;
            if (element->GetInputType() == kInputRadio && element->GetName() && groupName) {
                const bool same = qstricmp(element->GetName(), groupName) == 0;
                if (same && radioStep > 0) {
                    if (auto* radio = dynamic_cast<InputObject*>(object))
                        radio->CheckRadio();
                } else if (same || radioStep > 0) {
                    // Skips the focused group when leaving it, and foreign groups when moving
                    // within it.
                    continue;
                }
            } else if (element->GetInputType() == kInputRadio) {
                // Reached when this button or the focused one has no group name; it is then
                // checked for either sign of the step.
                if (auto* radio = dynamic_cast<InputObject*>(object))
                    radio->CheckRadio();
            } else if (radioStep > 0) {
                continue;
            }
        }
        m_focusedFormBox = box;
        if (rectangle) {
            // The rectangle lies one unit inside the box: left 10 and width 50 give 11 and 59.
            rectangle[0] = box->GetAbsX() + 1;
            rectangle[1] = box->GetAbsY() + 1;
            rectangle[2] = box->GetAbsX() + box->GetWidth() - 1;
            rectangle[3] = box->GetAbsY() + box->GetHeight() - 1;
        }
        if (WidgetFormObject* object = ObjectOf(box))
            object->Focus();
        return 1;
    }
    return 0;
}
