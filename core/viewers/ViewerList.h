// core/viewers/ViewerList.h
// The configurable list of MIME types and how each is shown, with the plug-ins found for them.
#pragma once

#include "core/containers/LinkedList.h"
#include "core/viewers/Viewer.h"

class PluginEntry;
class Prefs;
class SharedLibraryLoader;

// What GetViewer needs to know of a loaded URL.
struct ViewerQuery {
    int contentType = ContentUnknown;
    const char* mimeType = nullptr;  // the response's MIME type, or null
    const char* name = nullptr;      // the address, or null when the URL has none
    bool hasData = false;            // some data is stored already
};

class ViewerList : public LinkedList {
public:
    // Results of the id lookups.
    static constexpr int kTypeExists = -3;
    static constexpr int kNoSuchType = -7;
    static constexpr int kNoSuchExtension = -8;

    ViewerList() = default;
    // Copies every viewer and the next id (not the plug-in entries).
    ViewerList(const ViewerList& other);
    ViewerList& operator=(const ViewerList&) = delete;
    ~ViewerList() override;

    // The default viewers, then the plug-in actions without asking.
    void Init();
    // A viewer for each default row whose type no viewer has yet.
    void AddDefaultViewers();
    // Appends a viewer and returns its id; kTypeExists (-3) when the type has one already,
    // -1 for a missing type. The content type comes from the default table.
    int AddViewer(int action, const char* type, const char* application, const char* extensions, const char* pluginFile,
                  const char* pluginName, const char* pluginThird, int unused = 0);
    void RemoveViewer(int id);

    Viewer* FirstViewer() const { return static_cast<Viewer*>(First()); }
    Viewer* FindByType(const char* type) const;
    Viewer* FindByTypeText(const char* type) const { return FindByType(type); }
    Viewer* FindById(int id) const;
    int GetIdByType(const char* type) const;
    int GetIdByExtension(const char* extension) const;

    const char* GetApplicationByType(const char* type) const;
    const char* GetPluginByType(const char* type) const;
    int GetActionByType(const char* type) const;
    const char* GetApplicationById(int id) const;
    const char* GetPluginById(int id) const;
    int GetActionById(int id) const;
    const char* GetTypeById(int id) const;
    const char* GetExtensionsById(int id) const;

    void SetExtensionsById(int id, const char* extensions);
    void SetApplicationById(int id, const char* application);
    void SetTypeById(int id, const char* type);
    void SetPluginById(int id, const char* file, const char* name, const char* third);
    void SetActionById(int id, int action);

    void AddPluginRefById(int id, const char* file, const char* name, const char* third);
    PluginRef* FindPluginRefById(int id, const char* name) const;
    // Deletes the candidates of every viewer and all plug-in entries.
    void ClearPluginRefs();
    // The texts of the n-th (0-based) plug-in entry and 1, or three nulls and 0.
    int GetPluginEntry(int n, const char** path, const char** typeDescription, const char** pluginDescription) const;
    PluginEntry* FirstPluginEntry() const;

    void UpdatePluginActions(bool ask, const AskUsePlugin& question = {});
    // 1 when the non-empty type is one of the default table's types (ignoring case).
    static int IsDefaultType(const char* type);

    // How to show the URL: the action goes to *action; the result is the application or
    // plug-in file to use, or null.
    const char* GetViewer(const ViewerQuery& url, int* action) const;

    // File-type changes last for the session: nothing of the viewers is stored; the
    // preferences are committed. False when that failed.
    bool Save(Prefs& prefs);

    // Registers a plug-in library and, for each of its types, a candidate on the type's
    // viewer (a new viewer with the plug-in action when the type has none). The types,
    // extensions and names are lists cut at '|'.
    void AddPlugin(const char* typeDescription, const char* types, const char* extensions, const char* names,
                   const char* pluginDescription, const char* path);
    // Opens every "*.so" in the plug-in directories and registers what it describes.
    void ScanPlugins(SharedLibraryLoader& loader);

private:
    LinkedList m_plugins;
    int m_nextId = 0;
};
