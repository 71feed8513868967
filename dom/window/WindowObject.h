// dom/window/WindowObject.h
// The window object: the host of the page's global object, with its dialogs, timers, windows, frames and sub-objects.
#pragma once

#include "dom/host/DomObject.h"
#include "dom/host/NativeMethod.h"

#include <memory>
#include <string>

class Document;
class EventConstantsObject;
class FramesArrayObject;
class FramesDocument;
class HistoryObject;
class ImageConstructorObject;
class LocationObject;
class NavigatorObject;
class ScreenObject;
class Window;
class WindowReferenceObject;

// Bound to the global object, so that the names scripts do not define are asked here. Other
// pages never get the global object itself: they get the window's reference object, which
// answers for it as far as their origin allows (WindowReferenceObject), and which answers
// nothing once the page is gone.
class WindowObject : public DomObject {
public:
    // A prompt's default and answer are cut to this many characters.
    static constexpr int kPromptBufferSize = 4096;
    // A window asked for by open larger than this on a side gets the usual size.
    static constexpr int kMaxOpenSide = 10000;

    WindowObject();
    ~WindowObject() override;

    // Defines the methods and sub-objects; once.
    void Setup();
    void Init(void*) override { Setup(); }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int PutName(const char* name, const ES_HostValue* value, ES_Object* thisObject, void* hostData) override;

    // The page and its core window (null without them).
    FramesDocument* Page() const;
    Window* CoreWindow() const;
    // The window object of a frames document's page, or null.
    static WindowObject* OfDocument(Document* document);
    // The object the running script gets for this window: the global object for its own
    // page, the reference object for every other page.
    ES_Object* ScriptValueForRunning();
    // The running script's value for a window or one of its frames (frameId -1: the window),
    // whatever page it shows: its own global object, or a reference object; null without a
    // running script.
    static ES_Object* WindowValue(Window* window, int frameId);
    // Answers the window of the document as a value for the running script; 0 without one.
    static int AnswerWindow(Document* document, ES_HostValue* result);
    // When the object is another page's global object, this page's reference object for that
    // page's window or frame; else null (the object may be stored here as it is).
    ES_Object* ForeignValue(ES_Object* object);
    // The method objects that another origin's script may call, by name; null for others.
    ES_Object* CrossOriginMethod(const char* name);
    // Navigates the page's frame or window to the text, resolved against the running
    // script's own page; a javascript: address is refused when another origin asks.
    void Navigate(const char* text, bool crossOrigin);

private:
    int SetTimer(ES_HostValue* arguments, int count, ES_HostValue* result, bool interval);
    int Alert(ES_HostValue* arguments, int count);
    int Confirm(ES_HostValue* arguments, int count, ES_HostValue* result);
    int Prompt(ES_HostValue* arguments, int count, ES_HostValue* result);
    int Open(ES_HostValue* arguments, int count, ES_HostValue* result);
    int ScrollTo(ES_HostValue* arguments, int count);
    int Answer(const std::string& text, ES_HostValue* result);

    NativeMethod m_alert;
    NativeMethod m_historySpare1;
    NativeMethod m_blur;
    NativeMethod m_captureEvents;
    NativeMethod m_clearTimeout;
    NativeMethod m_close;
    NativeMethod m_confirm;
    NativeMethod m_focus;
    NativeMethod m_historySpare2;
    NativeMethod m_moveBy;
    NativeMethod m_moveTo;
    NativeMethod m_open;
    NativeMethod m_prompt;
    NativeMethod m_resizeBy;
    NativeMethod m_resizeTo;
    NativeMethod m_scrollBy;
    NativeMethod m_scrollTo;
    NativeMethod m_setInterval;
    NativeMethod m_setTimeout;
    std::unique_ptr<ImageConstructorObject> m_image;
    std::unique_ptr<EventConstantsObject> m_event;
    std::unique_ptr<HistoryObject> m_history;
    std::unique_ptr<LocationObject> m_location;
    std::unique_ptr<NavigatorObject> m_navigator;
    std::unique_ptr<DomObject> m_tirel;
    std::unique_ptr<ScreenObject> m_screen;
    std::unique_ptr<FramesArrayObject> m_frames;
    std::unique_ptr<WindowReferenceObject> m_reference;
    // The text of the last string answer, kept until the engine has copied it.
    std::string m_text;
    bool m_setUp = false;
};
