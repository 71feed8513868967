// tools/tirel-window/FormCommands.cpp
// Lists the controls of a window's pages, acts on their widgets as a user would, and prints each submission.
#include "tools/tirel-window/FormCommands.h"

#include "doc/document/EventDocument.h"
#include "doc/document/LogicalDocument.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/FormControlBox.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/devices/OutputDevice.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlParts.h"
#include "url/names/UrlScheme.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/forms/InputObject.h"
#include "windows/forms/SelectionObject.h"
#include "windows/forms/TextAreaObject.h"
#include "windows/forms/WidgetFormObject.h"
#include "windows/window/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// A shown page and the prefix of its controls' numbers ("" or "F.").
struct Page {
    // Not null in the pages PagesOf gives, since both places that add one check the pointer first.
    FramesDocument* document = nullptr;
    std::string prefix;
};

// The element is set for each listed control. The box is null when the element has none in the
// layout, and the object is null unless that box is a form control box holding a WidgetFormObject.
// The pointers are borrowed from the document, so the list is built anew for each command.
struct Control {
    HtmlElement* element = nullptr;
    LayoutBox* box = nullptr;
    WidgetFormObject* object = nullptr;
};

// Without a frame tree the result is the top document alone with an empty prefix. With one, only
// the frames' documents are listed, not the top document itself. The prefix comes from the frame's
// id, not from its place in the loop: id 3 gives "3.". The list is empty when the window shows no
// FramesDocument.
std::vector<Page> PagesOf(Window& window)
{
    std::vector<Page> pages;
    auto* top = dynamic_cast<FramesDocument*>(window.GetCurrentDoc());
    if (!top)
        return pages;
    if (!top->GetFrameTree()) {
        pages.push_back({top, ""});
        return pages;
    }
    for (int i = 0; i < top->GetFrameCount(); ++i)
        if (auto* frame = dynamic_cast<FramesDocument*>(top->GetFrameDoc(i)))
            pages.push_back({frame, std::to_string(frame->GetFrameId()) + "."});
    return pages;
}

bool IsControl(const HtmlElement* element)
{
    const int type = element->Type();
    return type == HE_INPUT || type == HE_SELECT || type == HE_TEXTAREA || type == HE_KEYGEN;
}

// Works in two passes: the chain of layout boxes is indexed by element, then the element tree is
// walked in document order. That order makes the control numbers, and a control without a box
// still takes one, so layout does not shift the numbering.
std::vector<Control> ControlsOf(FramesDocument* page)
{
    std::vector<Control> controls;
    LogicalDocument* tree = page->GetLogicalDocument();
    HtmlDocument* html = page->GetHtmlDocument();
    if (!tree || !tree->GetRoot())
        return controls;
    // The first box met for an element wins, since try_emplace leaves an existing entry alone.
    std::unordered_map<const HtmlElement*, LayoutBox*> boxes;
    // Without an HtmlDocument the loop does not run, and the controls are listed with no box.
    for (TreeNode* node = html ? html->GetRootBox() : nullptr; node; node = node->Next()) {
        auto* box = static_cast<LayoutBox*>(node);
        const int kind = box->GetType();
        if ((kind == LayoutBox::KindFormControl || kind == LayoutBox::KindImage || kind == LayoutBox::KindAltText) &&
            box->GetHtmlElement())
            boxes.try_emplace(box->GetHtmlElement(), box);
    }
    for (HtmlElement* e = tree->GetRoot(); e; e = e->NextInTree()) {
        if (!IsControl(e))
            continue;
        Control control;
        control.element = e;
        if (const auto found = boxes.find(e); found != boxes.end()) {
            control.box = found->second;
            // The kind must be checked before the static_cast, because image and alternate text
            // boxes are in the map too; those give a position but no form object.
            if (control.box->GetType() == LayoutBox::KindFormControl)
                control.object =
                    dynamic_cast<WidgetFormObject*>(static_cast<FormControlBox*>(control.box)->GetFormObjectPointer());
        }
        controls.push_back(control);
    }
    return controls;
}

const char* TypeName(const HtmlElement* element)
{
    switch (element->Type()) {
    case HE_SELECT:
        // A SELECT that shows more than one row or allows several choices is named "list", any
        // other "select".
        return element->GetNumberAttr(ATTR_SIZE, 0) > 1 || element->IsMultiple() ? "list" : "select";
    case HE_TEXTAREA:
        return "textarea";
    case HE_KEYGEN:
        return "keygen";
    default:
        break;
    }
    // INPUT TYPE numbers: 9 is a button without widget, 10 a push button, 11 a file field.
    static const char* const kNames[] = {"text",   "text",  "checkbox", "radio",  "submit", "reset",
                                         "hidden", "image", "password", "button", "button", "file"};
    // The number indexes the table directly, so 2 gives "checkbox"; 0 and numbers outside 1 to 11
    // fall back to "text".
    const int type = element->GetInputType();
    return type >= 1 && type <= 11 ? kNames[type] : "text";
}

// Keeps a value on one line of printable ASCII, so that each output line stays whole: a line feed
// becomes \x0A and byte E9 becomes \xE9. Backslashes are escaped as well, so a literal \x0A in the
// text cannot be mistaken for an escaped byte.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and print with extra leading
        // F digits.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Finds control "N" or "F.N" of the window's pages.
bool FindControl(Window& window, const char* text, FramesDocument** page, Control* control)
{
    // "3.2" splits into the prefix "3." and the number "2". A plain "2" keeps the empty prefix,
    // which matches only a page without frames.
    std::string prefix;
    const char* number = text;
    if (const char* dot = std::strchr(text, '.')) {
        prefix.assign(text, static_cast<size_t>(dot - text) + 1);
        number = dot + 1;
    }
    char* end = nullptr;
    const long n = std::strtol(number, &end, 10);
    // Rejects a missing number, text after it and anything below 1. The output parameters are
    // written only on success.
    if (end == number || *end || n < 1)
        return false;
    for (const Page& each : PagesOf(window)) {
        if (each.prefix != prefix)
            continue;
        const std::vector<Control> controls = ControlsOf(each.document);
        if (static_cast<size_t>(n) > controls.size())
            return false;
        *page = each.document;
        *control = controls[static_cast<size_t>(n) - 1];
        return true;
    }
    return false;
}

// Keys typed into the widget at the end of its text, as the keyboard gives them: each run of
// text without line ends in one key event (as an input method hands it over), a line end as
// Return.
void SendKey(QWidget* widget, int code, const QString& text)
{
    // sendEvent delivers the event before it returns and does not take ownership, so events on the
    // stack are enough.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void TypeInto(QWidget* widget, const std::string& text)
{
    // Moving the cursor to the end without marking also drops any selection, so the typed text is
    // added to the old text instead of replacing the selected part.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->end(false);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        edit->moveCursor(QTextCursor::End);
    size_t start = 0;
    // "ab\n\nc" sends "ab", Return, Return and "c". After a final line end, start equals the size,
    // and one more round finds an empty run and stops. Empty text sends nothing.
    while (start <= text.size()) {
        // With no further line end, find gives npos, which min turns into the end of the text.
        const size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            SendKey(widget, Qt::Key_unknown, QString::fromLatin1(text.data() + start, static_cast<int>(end - start)));
        if (end >= text.size())
            break;
        SendKey(widget, Qt::Key_Return, QString());
        start = end + 1;
    }
}

}  // namespace

// Registers the object itself as the watcher, so that submissions arrive in FormSubmitted.
FormCommands::FormCommands(Printer printer) : m_print(std::move(printer))
{
    FormSubmitWatch::Set(this);
}

// Unregisters, so that no submission is reported to a destroyed object.
FormCommands::~FormCommands()
{
    FormSubmitWatch::Set(nullptr);
}

// A new command has to be added here, in ArgumentCount unless it takes exactly one word, and in
// Run, which returns true without doing anything for a word it does not handle.
bool FormCommands::IsFormCommand(const std::string& word)
{
    return word == "controls" || word == "type" || word == "check" || word == "select" || word == "press" ||
        word == "enter" || word == "formfocus";
}

void FormCommands::ArgumentCount(const std::string& command, int* least, int* most)
{
    *least = *most = 1;
    // The commands not named here, check, enter and formfocus, keep the count of one set above.
    if (command == "controls")
        *least = *most = 0;
    else if (command == "type" || command == "select")
        *least = *most = 2;
    else if (command == "press")
        *most = 2;
}

// Numbers restart at 1 on each page and come from the same ControlsOf order that FindControl uses,
// so a printed number can be given back to the other commands.
void FormCommands::ListControls(Window& window)
{
    for (const Page& page : PagesOf(window)) {
        OutputDevice* device = page.document->GetOutputDevice();
        HtmlDocument* html = page.document->GetHtmlDocument();
        int number = 0;
        for (const Control& control : ControlsOf(page.document)) {
            const HtmlElement* e = control.element;
            const char* name = e->GetName();
            // A control with an object reports its current text. A hidden input without one
            // reports its VALUE attribute, and for the rest the value stays empty.
            std::string value;
            if (control.object)
                control.object->GetValueText(value);
            else if (e->Type() == HE_INPUT && e->GetInputType() == WidgetFormObject::kHidden && e->GetValue())
                value = e->GetValue();
            std::string line = "control " + page.prefix + std::to_string(++number) + " " + TypeName(e) + " " +
                Quoted(name ? name : "") + " value=" + Quoted(value);
            // Elements other than INPUT get 0 here, so neither " on" nor " off" is added for them.
            const int type = e->Type() == HE_INPUT ? e->GetInputType() : 0;
            if (type == WidgetFormObject::kCheckbox || type == WidgetFormObject::kRadio)
                line += control.object && control.object->IsChecked() ? " on" : " off";
            if (control.box && device && html) {
                // The scroll offset is taken off in document units before scaling: a box at 500 in
                // a page scrolled by 120 gives Scale(380). The 64-bit type keeps the subtraction
                // from overflowing an int.
                const int x = device->Scale(int64_t {control.box->GetAbsX()} - html->GetXScroll());
                const int y = device->Scale(int64_t {control.box->GetAbsY()} - html->GetYScroll());
                line += " at=" + std::to_string(x) + "," + std::to_string(y) + "," +
                    std::to_string(device->Scale(control.box->GetWidth())) + "x" +
                    std::to_string(device->Scale(control.box->GetHeight()));
            } else {
                line += " at=-";
            }
            m_print(&window, line);
        }
    }
}

// False always comes with a message in error. A control that the command cannot act on, such as
// one without a widget, is no error: the command's line is still printed and the result is true.
// Apart from controls, the commands need first; type and select also need second, while press
// accepts null for it. ArgumentCount gives the matching counts.
bool FormCommands::Run(Window& window, const std::string& command, const char* first, const char* second,
                       std::string* error)
{
    if (command == "controls") {
        ListControls(window);
        return true;
    }
    if (command == "formfocus") {
        const std::string how = first;
        if (how != "next" && how != "prev" && how != "radio" && how != "leave") {
            *error = "formfocus wants next, prev, radio or leave";
            return false;
        }
        const std::vector<Page> pages = PagesOf(window);
        // Only the first page is used, so in a window with frames the focus moves within the first
        // listed frame.
        FramesDocument* document = pages.empty() ? nullptr : pages.front().document;
        HtmlDocument* html = document ? document->GetHtmlDocument() : nullptr;
        int rectangle[4] = {0, 0, 0, 0};
        // The step argument is 1 for radio, -1 for leave and 0 for next and prev; the direction
        // flag is false for prev alone.
        const int step = how == "radio" ? 1 : how == "leave" ? -1 : 0;
        if (!html || !document->MoveFormFocus(how != "prev", rectangle, step)) {
            m_print(&window, "formfocus none");
            return true;
        }
        int number = 0;
        // The focused control is found again by its box, to report the number that ListControls
        // would print. The test for a box keeps a control without one from matching when nothing
        // has focus.
        for (const Control& control : ControlsOf(document)) {
            ++number;
            if (control.box && control.box == html->GetFocusedFormBox()) {
                m_print(&window, "formfocus " + pages.front().prefix + std::to_string(number));
                return true;
            }
        }
        m_print(&window, "formfocus none");
        return true;
    }
    FramesDocument* page = nullptr;
    Control control;
    if (!FindControl(window, first, &page, &control)) {
        *error = std::string("no control ") + first;
        return false;
    }
    const std::string label = first;
    QWidget* widget = control.object ? control.object->GetWidget() : nullptr;
    if (command == "type") {
        // Printed before the keys are sent, so the lines of a submission they set off come after
        // the command's own line.
        m_print(&window, "type " + label + " " + Quoted(second));
        if (widget) {
            widget->setFocus(Qt::OtherFocusReason);
            TypeInto(widget, second);
        }
    } else if (command == "check") {
        auto* input = dynamic_cast<InputObject*>(control.object);
        if (input && qobject_cast<QAbstractButton*>(widget))
            static_cast<QAbstractButton*>(widget)->click();
        // Printed after the click, unlike in the other commands, because the line reports the
        // state the click left.
        m_print(&window, "check " + label + (control.object && control.object->IsChecked() ? " on" : " off"));
    } else if (command == "select") {
        m_print(&window, "select " + label + " " + Quoted(second));
        if (auto* list = dynamic_cast<SelectionObject*>(control.object)) {
            std::vector<int> indices;
            // "2,0,5" gives the indices 2, 0 and 5. Parsing stops at the first part that is not a
            // number, so "1,x" selects only 1, and empty text clears the selection.
            for (const char* p = second; *p;) {
                char* end = nullptr;
                const long n = std::strtol(p, &end, 10);
                if (end == p)
                    break;
                indices.push_back(static_cast<int>(n));
                p = *end == ',' ? end + 1 : end;
            }
            list->SetSelection(indices);
            // The change is announced with the first index of the list as typed, or -1 when
            // nothing is selected.
            list->selectChanged(indices.empty() ? -1 : indices.front());
        }
    } else if (command == "press") {
        m_print(&window, "press " + label);
        // A button widget is clicked directly. An image input without one gets a click event
        // queued on its page instead, and for other controls nothing happens beyond the printed
        // line.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->click();
        } else if (control.element->Type() == HE_INPUT && control.element->GetInputType() == WidgetFormObject::kImage) {
            int x = 0, y = 0;
            // Without a second word the click is at 0,0; with one, both numbers must be there, as
            // in "12,7".
            if (second && std::sscanf(second, "%d,%d", &x, &y) != 2) {
                *error = "press wants X,Y";
                return false;
            }
            ElementEvent event;
            event.source = control.element;
            event.target = control.element;
            event.x = x;
            event.y = y;
            page->QueueEventHandler(EventDocument::kClick, event);
        }
    } else if (command == "enter") {
        m_print(&window, "enter " + label);
        // Focus is set first, as it would be for a user at the keyboard, and Return is sent
        // without any text.
        if (widget) {
            widget->setFocus(Qt::OtherFocusReason);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(widget, &release);
        }
    }
    return true;
}

// Called through the watcher interface, possibly while Run is still inside a click or key event.
// Without a document the lines are printed with a null window.
void FormCommands::FormSubmitted(FramesDocument* document, const Url& url)
{
    const Window* window = document ? document->GetWindow() : nullptr;
    UrlRecord* record = url.IsEmpty() ? nullptr : url.GetRep();
    if (!record) {
        m_print(window, "submit none");
        return;
    }
    const UrlLoadState* state = record->GetLoadState();
    const HttpInformation* http = state ? state->FindHttpInfo() : nullptr;
    const bool mail = record->GetType() == URL_MAILTO;
    // A mail counts as POST only if it has a body; other addresses do if their load state holds a
    // request body.
    const bool post = (http && http->body) || (mail && record->GetMailBody());
    const char* name = url.GetNameWithAnchor(URL_NAME_MASKED);
    m_print(window, std::string("submit ") + (post ? "POST " : "GET ") + (name ? name : "-"));
    // http cannot be null here: without mail, post is true only when a body was found in it.
    if (post && !mail)
        m_print(window, "body " + Quoted(*http->body) + " type=" + Quoted(http->requestContentType.value_or("")));
    if (mail && record->GetMailBody()) {
        const char* to = record->GetMailTo();
        const char* subject = record->GetMailSubject();
        m_print(window,
                "mail to=" + Quoted(to ? to : "") + " subject=" + Quoted(subject ? subject : "") +
                    " body=" + Quoted(record->GetMailBody()));
    }
}
