// core/viewers/Viewer.h
// How one MIME type is handled: action, application, extensions, content type and plug-ins.
#pragma once

#include "core/viewers/ContentType.h"
#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "core/viewers/PluginRef.h"

#include <functional>

// Asked whether the plug-in found for a MIME type should show it; true for OK.
using AskUsePlugin = std::function<bool(const char* mimeType)>;

// Text id of that question.
inline constexpr int kUsePluginQuestionText = 21421;

class Viewer : public ListElement {
public:
    explicit Viewer(int id);
    // Copies everything, the candidate plug-ins included.
    Viewer(const Viewer& other);
    Viewer& operator=(const Viewer&) = delete;
    ~Viewer() override;

    // The setters store trimmed copies (null for null).
    void SetAction(int action) { m_action = action; }
    void SetApplication(const char* application);
    void SetType(const char* type);
    void SetExtensions(const char* extensions);
    void SetContentType(int contentType) { m_contentType = contentType; }
    void SetPlugin(const char* file, const char* name, const char* third) { m_plugin.Set(file, name, third); }

    int action() const { return m_action; }
    const char* application() const { return m_application; }
    const char* type() const { return m_type; }
    const char* extensions() const { return m_extensions; }
    int contentType() const { return m_contentType; }
    int id() const { return m_id; }
    const PluginRef& plugin() const { return m_plugin; }
    // The chosen plug-in's file, or null.
    const char* pluginFile() const { return m_plugin.GetFirstText(); }

    // The chosen plug-in's name.
    const char* GetPluginName() const { return m_plugin.GetSecondText(); }
    // The first candidate plug-in.
    PluginRef* GetPluginRefList() const { return static_cast<PluginRef*>(m_pluginRefs.First()); }
    // The candidate whose name equals the text (case-sensitive; two nulls are equal).
    PluginRef* FindPluginRef(const char* name) const;
    void AddPluginRef(const char* file, const char* name, const char* third);
    void ClearPluginRefs() { m_pluginRefs.Clear(); }

    // The viewer's id when the extension is one of its extensions (ignoring case), else -8.
    int MatchExtension(const char* extension) const;
    // Keeps the chosen plug-in among the candidates (or takes the first one), and with `ask`
    // offers to show the type with it.
    void UpdatePluginAction(bool ask, const AskUsePlugin& question);

    // The application, or the plug-in's file for the plug-in action.
    const char* Handler() const { return m_action == ActionPlugin ? pluginFile() : m_application; }
    Viewer* Next() const { return static_cast<Viewer*>(NextElement()); }

private:
    int m_action = ActionAsk;
    char* m_application = nullptr;
    char* m_type = nullptr;
    char* m_extensions = nullptr;
    int m_contentType = ContentNoViewer;
    PluginRef m_plugin;
    int m_id;
    LinkedList m_pluginRefs;
};
