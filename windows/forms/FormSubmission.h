// windows/forms/FormSubmission.h
// Form submission: the controls' values as urlencoded pairs, and the address (GET, POST or mail) they go to.
#pragma once

#include "windows/forms/FormSubmitRequest.h"

#include <string>

class Document;
class HtmlDocument;
class HtmlElement;
class LayoutBox;
class WidgetFormObject;

// The address activating the form loads: a GET address with the data as its query, a POST
// record with the data as its body, or a mailto: record with the data as the mail's body.
// Empty when there is nothing to submit (no document or layout, no form, not a form element).
// Values of any length are sent whole.
Url SubmitForm(FormSubmitRequest& request, HtmlDocument* document);

// Appends one pair, "&" before every one but the first; name and value escaped.
void AppendFormField(FormSubmitRequest& request, std::string& data, const std::string& name, const char* value,
                     size_t valueLength);
// Space becomes "+", letters, digits, ".", "_", "-" and "@" stay, every other byte is "%XX".
bool FormCharNeedsEscape(unsigned char c);
void AppendEscapedFormText(std::string& out, const char* text, size_t length);
// The n-th (from 1) comma-separated decimal number of the text; -1 when it has fewer.
int GetListNumber(const char* text, int n);

// The widget object of the form-control box of the element in the layout, or null.
WidgetFormObject* FindFormObject(LayoutBox* root, const HtmlElement* element);

// The request Return in the text field makes: the field's form when it holds that one text
// field only (text, password or TEXTAREA), with its first submit button; false otherwise.
bool GetEnterSubmitRequest(HtmlElement* field, FormSubmitRequest& request);
// Return in the field: the form's submit event is queued in the document when the field is its
// form's only text field.
void SubmitOnEnter(Document* document, HtmlElement* field);
