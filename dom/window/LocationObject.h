// dom/window/LocationObject.h
// The window's location object: class "Location", the parts of the page's address, navigation by href, hash and replace, reload.
#pragma once

#include "dom/host/DomObject.h"

#include <string>

class FramesDocument;
class PrototypeObject;
class Url;

// Reads the address of the page it belongs to (record and fragment) on every access. A
// script of another origin reads nothing here (every name is undefined) and may only set the
// address (href, replace), never to a javascript: address.
class LocationObject : public DomObject {
public:
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;
    int PutName(const char* name, const ES_HostValue* value, ES_Object* thisObject, void* hostData) override;

    // Adds reload, replace, toString and valueOf to the Location prototype.
    static void AddMethods(PrototypeObject& prototype);

    // The whole address with its fragment ("" without a page).
    std::string Href() const;
    // Opens the text, resolved against the page's address, in the page's frame or window;
    // replace makes the new page take the current history entry's place.
    void Open(const char* text, bool replace);
    // Opens the page's address with the fragment.
    void OpenFragment(const char* fragment);
    void Reload();
    // Whether the running script may read the page's address.
    bool Readable() const;

private:
    FramesDocument* Page() const;
    // The address of the page with the fragment it shows.
    Url PageUrl() const;
    void OpenUrl(const Url& url, bool replace);
    int Answer(const std::string& text, ES_HostValue* result);

    std::string m_text;
};
