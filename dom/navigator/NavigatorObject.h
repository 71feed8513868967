// dom/navigator/NavigatorObject.h
// The window's navigator object: class "Navigator", the user-agent names, and the plug-in and MIME-type lists of its prototype.
#pragma once

#include "dom/host/DomObject.h"
#include "dom/host/NativeMethod.h"

#include <memory>
#include <string>
#include <vector>

class MimeTypeArrayObject;
class MimeTypeObject;
class PluginArrayObject;
class PluginEntry;
class PluginObject;
class Viewer;
class ViewerList;

// The names follow the user-agent text and the "Special" preferences, read on every access.
// The entry objects of the two lists are made the first time a script needs them and kept
// while the page lives; a script of another origin reads nothing here.
class NavigatorObject : public DomObject {
public:
    NavigatorObject();
    ~NavigatorObject() override;

    // Puts plugins, mimeTypes, javaEnabled and taintEnabled on the Navigator prototype; once.
    void Setup();
    void Init(void*) override { Setup(); }
    int GetName(const char* name, ES_HostValue* result, ES_Object* thisObject) override;

    // Whether the running script may read the page's navigator.
    bool Readable() const;
    // The program's viewer list, or null.
    static ViewerList* Viewers();
    // The script objects of a viewer's MIME type and of a plug-in entry (made on first use).
    ES_Object* MimeTypeValue(const Viewer& viewer);
    ES_Object* PluginValue(const PluginEntry& entry);
    // The plug-in object of the entry named so, or null.
    ES_Object* PluginNamed(const char* name);

private:
    int Answer(const std::string& text, ES_HostValue* result);

    NativeMethod m_javaEnabled;
    NativeMethod m_taintEnabled;
    std::unique_ptr<PluginArrayObject> m_pluginArray;
    std::unique_ptr<MimeTypeArrayObject> m_mimeTypeArray;
    std::vector<std::unique_ptr<MimeTypeObject>> m_mimeTypes;
    std::vector<std::unique_ptr<PluginObject>> m_plugins;
    std::string m_text;
    bool m_setUp = false;
};
