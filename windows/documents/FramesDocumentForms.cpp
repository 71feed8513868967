// windows/documents/FramesDocumentForms.cpp
// The page's forms: submission addresses, resets to the first values and the value texts default actions read.
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/DocumentFormValues.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/forms/FormSubmission.h"
#include "windows/forms/FormSubmitWatch.h"
#include "windows/forms/WidgetFormObject.h"

namespace {

// Every control of the form of that number (any form's with a negative number) back to its
// first value.
void ResetControls(LayoutBox* root, int formNumber)
{
    // A null root, as when nothing is laid out yet, ends the loop at once.
    for (TreeNode* node = root; node; node = node->Next()) {
        auto* box = static_cast<LayoutBox*>(node);
        if (box->GetType() != LayoutBox::KindFormControl)
            continue;
        FormObject* object = static_cast<FormControlBox*>(box)->GetFormObjectPointer();
        const HtmlElement* element = box->GetHtmlElement();
        // With number 2 only controls whose element reports form 2 are reset; with -1 each control
        // is. A control box that lacks its form object or element is passed over.
        if (object && element && (formNumber < 0 || element->GetFormNr() == formNumber))
            object->ResetValue();
    }
}

}  // namespace

// Builds the submission and returns its address; loading that address is left to the caller.
Url FramesDocument::SubmitForm(const Url& documentUrl, HtmlElement* submitter, HtmlElement* form, int x, int y)
{
    FormSubmitRequest request;
    request.documentUrl = documentUrl;
    request.submitter = submitter;
    request.form = form;
    request.x = x;
    request.y = y;
    // The leading colons are needed: inside this class the plain name finds the member functions
    // and hides the free function that does the work.
    const Url url = ::SubmitForm(request, m_html.get());
    // The watch hears of each submission, even one whose address came out empty.
    if (FormSubmitWatch* watch = FormSubmitWatch::Current())
        watch->FormSubmitted(this, url);
    return url;
}

void FramesDocument::ResetForm(int formNumber)
{
    if (m_html)
        ResetControls(m_html->GetRootBox(), formNumber);
}

// A null form becomes -1, which resets the controls of all forms on the page and not none of them.
void FramesDocument::ResetForm(HtmlElement* form)
{
    if (m_html)
        ResetControls(m_html->GetRootBox(), form ? form->GetFormNr() : -1);
}

// False covers three cases: no page, no form object for the element, or an object that gives no
// value text. The text is meaningful only after true.
bool FramesDocument::GetFormValueText(HtmlElement* element, std::string& text)
{
    WidgetFormObject* object = m_html ? FindFormObject(m_html->GetRootBox(), element) : nullptr;
    return object && object->GetValueText(text);
}

FormSubmitRequest* FramesDocument::GetLinkElementAtPoint(int x, int y, HtmlElement* element, const char** targetName,
                                                         int* frameId)
{
    return m_html && !m_frames ? m_html->GetLinkElementAtPoint(x, y, element, targetName, frameId) : nullptr;
}

// Answers 0 while a frame tree exists, since this document's own page then takes no focus;
// MoveFormFocus below does the same.
int FramesDocument::FocusFormControlAt(int x, int y)
{
    return m_html && !m_frames ? m_html->FocusFormControlAt(x, y) : 0;
}

int FramesDocument::MoveFormFocus(bool forward, int* rectangle, int radioStep)
{
    return m_html && !m_frames ? m_html->MoveFormFocus(forward, rectangle, radioStep) : 0;
}
