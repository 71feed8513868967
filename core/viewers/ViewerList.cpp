// core/viewers/ViewerList.cpp
// The configurable list of MIME types and how each is shown, with the plug-ins found for them.
#include "core/viewers/ViewerList.h"

#include "core/prefs/CoreSettings.h"
#include "core/files/DirectoryLister.h"
#include "core/viewers/PluginEntry.h"
#include "core/prefs/Prefs.h"
#include "core/viewers/SharedLibraryLoader.h"
#include "core/text/TextUtilities.h"

#include <QByteArrayAlgorithms>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The plug-in directory list is read up to this length.
constexpr size_t kMaxPluginPath = 4095;

// Plug-in queries: the MIME description, and the name (1) and description (2).
using GetMimeDescriptionFunction = const char* (*)();
using GetValueFunction = int (*)(void*, int, void*);

// Constructing a std::string from a null pointer is undefined, so null is mapped first; callers
// that must tell null from empty test the pointer themselves.
std::string Copy(const char* text)
{
    return text ? text : "";
}

}  // namespace

// The id counter is copied along with the viewers, which keep their ids, so ids obtained from the
// source also work on the copy and new viewers cannot collide with them.
ViewerList::ViewerList(const ViewerList& other) : LinkedList(), m_nextId(other.m_nextId)
{
    for (Viewer* v = other.FirstViewer(); v; v = v->Next())
        (new Viewer(*v))->AppendTo(this);
    // The plug-in libraries found by the scan go with the copy: a copy that takes the place
    // of the program-wide list must still list them.
    for (PluginEntry* entry = other.FirstPluginEntry(); entry; entry = entry->Next())
        (new PluginEntry(entry->path(), entry->typeDescription(), entry->pluginDescription()))->AppendTo(&m_plugins);
}

ViewerList::~ViewerList()
{
    Clear();
    m_plugins.Clear();
}

// Types already in the list keep their settings, and only missing defaults are added. The plug-in
// pass runs afterwards so that it covers the new viewers too, and it asks nothing.
void ViewerList::Init()
{
    AddDefaultViewers();
    UpdatePluginActions(false);
}

void ViewerList::AddDefaultViewers()
{
    for (int i = 0; i < kDefaultViewerCount; ++i) {
        const DefaultViewerRow& row = kDefaultViewers[i];
        // The check also drops repeated types within the table: the second "text/plain" row is
        // skipped, so 70 rows give 69 viewers in an empty list.
        if (!FindByType(row.type))
            AddViewer(row.action, row.type, nullptr, row.extensions, nullptr, nullptr, nullptr);
    }
}

// Returns the new viewer's id, -1 for a null or empty type, or kTypeExists when the type is
// already listed, in which case the existing viewer is not changed. The last parameter is ignored.
int ViewerList::AddViewer(int action, const char* type, const char* application, const char* extensions,
                          const char* pluginFile, const char* pluginName, const char* pluginThird, int)
{
    if (!type || !*type)
        return -1;
    if (FindByType(type))
        return kTypeExists;
    // The id is taken only after both checks, so a refused call uses none up, and the counter
    // never goes back to the id of a removed viewer.
    Viewer* viewer = new Viewer(m_nextId++);
    viewer->SetAction(action);
    viewer->SetType(type);
    viewer->SetApplication(application);
    viewer->SetExtensions(extensions);
    viewer->SetPlugin(pluginFile, pluginName, pluginThird);
    // The code is derived from the built-in table, so a type that is not in it, such as one
    // brought by a plug-in, gets 30.
    viewer->SetContentType(ContentTypeFromMimeType(type));
    viewer->AppendTo(this);
    return viewer->id();
}

void ViewerList::RemoveViewer(int id)
{
    // Deleting null does nothing, so an unknown id is ignored.
    delete FindById(id);
}

// Finds the first viewer of the type ignoring case; viewers without a type are passed over.
Viewer* ViewerList::FindByType(const char* type) const
{
    if (!type)
        return nullptr;
    for (Viewer* v = FirstViewer(); v; v = v->Next()) {
        if (v->type() && qstricmp(v->type(), type) == 0)
            return v;
    }
    return nullptr;
}

Viewer* ViewerList::FindById(int id) const
{
    for (Viewer* v = FirstViewer(); v; v = v->Next()) {
        if (v->id() == id)
            return v;
    }
    return nullptr;
}

int ViewerList::GetIdByType(const char* type) const
{
    const Viewer* v = FindByType(type);
    return v ? v->id() : kNoSuchType;
}

// List order decides between viewers that share an extension: with only the defaults loaded, "doc"
// leads to "application/msword", which stands before "application/wordperfect5.1".
int ViewerList::GetIdByExtension(const char* extension) const
{
    for (Viewer* v = FirstViewer(); v; v = v->Next()) {
        const int id = v->MatchExtension(extension);
        if (id != kNoSuchExtension)
            return id;
    }
    return kNoSuchExtension;
}

// Null means either an unknown type or a viewer without an application; GetIdByType tells the two
// apart.
const char* ViewerList::GetApplicationByType(const char* type) const
{
    const Viewer* v = FindByType(type);
    return v ? v->application() : nullptr;
}

const char* ViewerList::GetPluginByType(const char* type) const
{
    const Viewer* v = FindByType(type);
    return v ? v->pluginFile() : nullptr;
}

// An unknown type gives 99, which differs from ActionAsk, the 0 of a viewer that is listed but
// undecided.
int ViewerList::GetActionByType(const char* type) const
{
    const Viewer* v = FindByType(type);
    return v ? v->action() : ActionNoViewer;
}

const char* ViewerList::GetApplicationById(int id) const
{
    const Viewer* v = FindById(id);
    return v ? v->application() : nullptr;
}

const char* ViewerList::GetPluginById(int id) const
{
    const Viewer* v = FindById(id);
    return v ? v->pluginFile() : nullptr;
}

int ViewerList::GetActionById(int id) const
{
    const Viewer* v = FindById(id);
    return v ? v->action() : ActionNoViewer;
}

const char* ViewerList::GetTypeById(int id) const
{
    const Viewer* v = FindById(id);
    return v ? v->type() : nullptr;
}

const char* ViewerList::GetExtensionsById(int id) const
{
    const Viewer* v = FindById(id);
    return v ? v->extensions() : nullptr;
}

// Like the other setters by id, this silently ignores an unknown id.
void ViewerList::SetExtensionsById(int id, const char* extensions)
{
    if (Viewer* v = FindById(id))
        v->SetExtensions(extensions);
}

void ViewerList::SetApplicationById(int id, const char* application)
{
    if (Viewer* v = FindById(id))
        v->SetApplication(application);
}

void ViewerList::SetTypeById(int id, const char* type)
{
    if (Viewer* v = FindById(id))
        v->SetType(type);
}

void ViewerList::SetPluginById(int id, const char* file, const char* name, const char* third)
{
    if (Viewer* v = FindById(id))
        v->SetPlugin(file, name, third);
}

void ViewerList::SetActionById(int id, int action)
{
    if (Viewer* v = FindById(id))
        v->SetAction(action);
}

void ViewerList::AddPluginRefById(int id, const char* file, const char* name, const char* third)
{
    if (Viewer* v = FindById(id))
        v->AddPluginRef(file, name, third);
}

PluginRef* ViewerList::FindPluginRefById(int id, const char* name) const
{
    const Viewer* v = FindById(id);
    return v ? v->FindPluginRef(name) : nullptr;
}

// Empties both the candidates of each viewer and the list of found libraries. ScanPlugins itself
// empties only the latter, so candidates of an earlier scan stay unless this runs first. The
// chosen plug-in of a viewer is not touched; UpdatePluginActions settles it afterwards.
void ViewerList::ClearPluginRefs()
{
    for (Viewer* v = FirstViewer(); v; v = v->Next())
        v->ClearPluginRefs();
    m_plugins.Clear();
}

PluginEntry* ViewerList::FirstPluginEntry() const
{
    return static_cast<PluginEntry*>(m_plugins.First());
}

// Counts from 0, so a caller can list the entries by raising n until the answer is 0. Each output
// pointer may be null; the others are set to null when there is no such entry. The texts belong to
// the entry and end with it.
int ViewerList::GetPluginEntry(int n, const char** path, const char** typeDescription,
                               const char** pluginDescription) const
{
    PluginEntry* entry = n >= 0 ? FirstPluginEntry() : nullptr;
    for (int i = 0; entry && i < n; ++i)
        entry = entry->Next();
    if (path)
        *path = entry ? entry->path() : nullptr;
    if (typeDescription)
        *typeDescription = entry ? entry->typeDescription() : nullptr;
    if (pluginDescription)
        *pluginDescription = entry ? entry->pluginDescription() : nullptr;
    return entry ? 1 : 0;
}

void ViewerList::UpdatePluginActions(bool ask, const AskUsePlugin& question)
{
    for (Viewer* v = FirstViewer(); v; v = v->Next())
        v->UpdatePluginAction(ask, question);
}

int ViewerList::IsDefaultType(const char* type)
{
    if (!type || !*type)
        return 0;
    for (int i = 0; i < kDefaultViewerCount; ++i) {
        if (qstricmp(kDefaultViewers[i].type, type) == 0)
            return 1;
    }
    return 0;
}

// Chooses in stages: the type first, then the file extension if the type is unknown or too vague,
// and the catch-all viewer last. The returned text belongs to the viewer, so it must not be kept
// across changes to the list.
const char* ViewerList::GetViewer(const ViewerQuery& url, int* action) const
{
    int dummy;
    int& result = action ? *action : dummy;
    // Plain text is shown internally at once, whatever the list says about its type or the name's
    // extension.
    if (url.contentType == ContentText) {
        result = ActionShow;
        return nullptr;
    }
    result = ActionNoViewer;
    const char* handler = nullptr;

    // A stated MIME type goes before the code; with neither a type nor a code that has a table
    // row, the type stage finds nothing.
    const char* mime = url.mimeType && *url.mimeType ? url.mimeType : MimeTypeFromContentType(url.contentType);
    const Viewer* byType = mime ? FindByType(mime) : nullptr;
    if (byType) {
        result = byType->action();
        handler = byType->Handler();
    }
    if (url.name && *url.name) {
        // Unless the settings trust server types, "text/plain" and "application/octet-stream" are
        // not taken as final: a name ending in ".png" sent as "text/plain" is handled by the
        // viewer for "png". The test of byType comes first because mime may be null without it.
        const bool typeStands = byType &&
            (CoreSettings::Current().trustServerTypes() ||
             (qstricmp(mime, "text/plain") != 0 && qstricmp(mime, "application/octet-stream") != 0));
        if (!typeStands) {
            // UrlFileExtension is given a writable copy, which has to live as long as the
            // extension pointer is used.
            std::string name = url.name;
            if (const char* extension = UrlFileExtension(name.data())) {
                // A query or fragment is cut off, so "png?size=2" is looked up as "png".
                const std::string ext(extension, std::strcspn(extension, "?#"));
                // If no viewer knows the extension, the action and handler found by type stay in
                // force. The failure code of the search is passed on as an id, which relies on no
                // viewer having that id.
                if (const Viewer* byExtension = FindById(GetIdByExtension(ext.c_str()))) {
                    result = byExtension->action();
                    handler = byExtension->Handler();
                }
            }
        }
    }
    // Without data an undecided address is shown, and this has to come before the catch-all test,
    // which would otherwise take it.
    if ((result == ActionNoViewer || result < 0) && !url.hasData)
        result = ActionShow;
    if (result == ActionNoViewer || result < 0) {
        if (const Viewer* catchAll = FindByType(kCatchAllViewerType)) {
            // By default this viewer's action is 0, so the user is asked. If it has been removed
            // from the list, the undecided action is returned as it is.
            result = catchAll->action();
            handler = catchAll->Handler();
        }
    }
    return handler;
}

bool ViewerList::Save(Prefs& prefs)
{
    return prefs.Commit();
}

// The types, extensions and names are parallel lists separated by "|" and are walked in step. With
// types "audio/x-a|audio/x-b" and extensions "a|b", the second type gets "b". One library entry is
// recorded per call, however many types follow.
void ViewerList::AddPlugin(const char* typeDescription, const char* types, const char* extensions, const char* names,
                           const char* pluginDescription, const char* path)
{
    (new PluginEntry(path, typeDescription, pluginDescription))->AppendTo(&m_plugins);
    std::string typeText = Copy(types), extensionText = Copy(extensions), nameText = Copy(names);
    int typePos = 0, extensionPos = 0, namePos = 0;
    // A null list counts as used up from the start, so its items are null and not empty texts.
    bool typeEnd = !types, extensionEnd = !extensions, nameEnd = !names;
    for (;;) {
        const char* type = typeEnd ? nullptr : NextToken(typeText.data(), "|", typePos, typeEnd);
        const char* extension =
            extensionEnd ? nullptr : NextToken(extensionText.data(), "|", extensionPos, extensionEnd);
        const char* name = nameEnd ? nullptr : NextToken(nameText.data(), "|", namePos, nameEnd);
        if (typeEnd || !type)
            return;
        // The skip comes after all three lists have advanced, so an empty type does not shift the
        // extensions and names of the next ones.
        if (!*type)
            continue;
        int id = GetIdByType(type);
        // Only a type that is new gets a viewer with the plug-in action and these extensions. A
        // type already listed keeps its action and extensions and merely gains a candidate.
        if (id == kNoSuchType)
            id = AddViewer(ActionPlugin, type, nullptr, extension, path, typeDescription, name);
        AddPluginRefById(id, path, typeDescription, name);
    }
}

// Opens each "*.so" file of the configured directories, asks it for its description and closes it
// again; the library's own code runs in this process meanwhile. Only the texts are kept. Actions
// are not changed for existing viewers, so UpdatePluginActions has to follow.
void ViewerList::ScanPlugins(SharedLibraryLoader& loader)
{
    std::string directories = CoreSettings::Current().pluginPath().substr(0, kMaxPluginPath);
    m_plugins.Clear();
    int position = 0;
    bool end = false;
    // Directories are separated by newline, tab or ";" only, so blanks and colons may be part of a
    // name.
    while (char* directory = NextToken(directories.data(), "\n\t;", position, end)) {
        if (!*directory)
            continue;
        DirectoryLister lister(directory, "*.so");
        for (int more = lister.First(); more; more = lister.Next()) {
            const std::string path = lister.path();
            std::fprintf(stderr, "LOADING PLUGIN [%s]\r\n", path.c_str());
            void* library = loader.Open(path.c_str());
            if (!library)
                continue;
            // The answers are copied into strings because the library's pointers may lead into its
            // own memory, which can vanish when it is closed.
            std::string description;
            std::string pluginDescription;
            bool described = false;
            if (auto getDescription =
                    reinterpret_cast<GetMimeDescriptionFunction>(loader.Symbol(library, "NPP_GetMIMEDescription"))) {
                if (const char* text = getDescription()) {
                    description = text;
                    described = true;
                }
            }
            if (auto getValue = reinterpret_cast<GetValueFunction>(loader.Symbol(library, "NPP_GetValue"))) {
                // The name is asked for as well, though nothing uses it.
                const char* text = nullptr;
                std::string pluginName;
                if (getValue(nullptr, 1, &text) == 0 && text)
                    pluginName = text;
                // The pointer is reset so that a query that succeeds without setting it does not
                // leave the name in place of the description.
                text = nullptr;
                if (getValue(nullptr, 2, &text) == 0 && text)
                    pluginDescription = text;
            }
            loader.Close(library);
            std::fprintf(stderr, "LOADED PLUGIN [%s]\r\n", path.c_str());
            // A library that gives no MIME description is already closed here and leaves no entry
            // in the list.
            if (!described)
                continue;

            // "type:extensions:description" parts separated by ';'.
            int partPos = 0;
            bool partsEnd = false;
            while (char* part = NextToken(description.data(), ";", partPos, partsEnd)) {
                int pos = 0;
                bool partEnd = false;
                char* type = NextToken(part, ":", pos, partEnd);
                char* extensions = partEnd ? nullptr : NextToken(part, ":", pos, partEnd);
                char* text = partEnd ? nullptr : NextToken(part, "", pos, partEnd);
                // A part needs a type that is not empty and both other fields present. For
                // "application/x-a:a,b:Demo" the extensions go on as the one item "a,b", since
                // AddPlugin splits only at "|"; MatchExtension separates them at the comma later.
                // A library with two valid parts gets two entries.
                if (type && *type && extensions && text)
                    AddPlugin(text, type, extensions, "Duh", pluginDescription.c_str(), path.c_str());
            }
        }
    }
}
