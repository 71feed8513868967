// windows/documents/HtmlDocumentForms.cpp
// The HTML document's form controls between layouts: values and widgets kept in the page's form values, widgets hidden with the page.
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/DocumentFormValues.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/forms/WidgetFormObject.h"

#include <QWidget>

// Carries form control values, and on request their widgets, from a layout's boxes into the frames
// document's store, and hides widgets that should not show. GetFormValues gives no store without a
// frames document or for a print copy, and KeepFormControls then does nothing. Entries are keyed
// by the element's form element id.
DocumentFormValues* HtmlDocument::GetFormValues() const
{
    return m_frames && !m_printCopy ? m_frames->GetFormValues() : nullptr;
}

void HtmlDocument::KeepFormControls(LayoutBox* root, bool keepWidgets)
{
    DocumentFormValues* values = GetFormValues();
    if (!values)
        return;
    for (TreeNode* node = root; node; node = node->Next()) {
        auto* box = static_cast<LayoutBox*>(node);
        if (box->GetType() != LayoutBox::KindFormControl)
            continue;
        auto* control = static_cast<FormControlBox*>(box);
        FormObject* object = control->GetFormObjectPointer();
        const HtmlElement* element = box->GetHtmlElement();
        if (!object || !element)
            continue;
        const int key = element->GetFormElementId();
        // The value is read while the box still holds the object, before the transfer below can
        // take it away.
        values->SetValue(key, object);
        if (!keepWidgets)
            continue;
        if (auto* widget = dynamic_cast<WidgetFormObject*>(object); widget && widget->GetWidget())
            widget->GetWidget()->hide();
        // The object moves from the box to the store under the same key, already hidden.
        values->SetFormObject(key, control->TakeFormObject());
    }
}

void HtmlDocument::HideFormWidgets()
{
    // Old layouts can still hold widgets, so their trees are walked too; a null root just ends its
    // inner loop at once.
    for (LayoutBox* root : {m_rootBox, m_oldRootBox, m_secondOldRootBox}) {
        for (TreeNode* node = root; node; node = node->Next()) {
            auto* box = static_cast<LayoutBox*>(node);
            if (box->GetType() != LayoutBox::KindFormControl)
                continue;
            auto* widget = dynamic_cast<WidgetFormObject*>(static_cast<FormControlBox*>(box)->GetFormObjectPointer());
            if (widget && widget->GetWidget())
                widget->GetWidget()->hide();
        }
    }
}
