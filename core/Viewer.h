// core/Viewer.h
// How one MIME type is handled: action, application, extensions, content type and plug-ins.
#pragma once

#include "core/ContentType.h"
#include "core/LinkedList.h"
#include "core/ListElement.h"
#include "core/PluginRef.h"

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
    void SetAction(int action) { action_ = action; }
    void SetApplication(const char* application);
    void SetType(const char* type);
    void SetExtensions(const char* extensions);
    void SetContentType(int contentType) { contentType_ = contentType; }
    void SetPlugin(const char* file, const char* name, const char* third) { plugin_.Set(file, name, third); }

    int action() const { return action_; }
    const char* application() const { return application_; }
    const char* type() const { return type_; }
    const char* extensions() const { return extensions_; }
    int contentType() const { return contentType_; }
    int id() const { return id_; }
    const PluginRef& plugin() const { return plugin_; }
    // The chosen plug-in's file, or null.
    const char* pluginFile() const { return plugin_.GetFirstText(); }

    // The chosen plug-in's name.
    const char* GetPluginName() const { return plugin_.GetSecondText(); }
    // The first candidate plug-in.
    PluginRef* GetPluginRefList() const { return static_cast<PluginRef*>(pluginRefs_.First()); }
    // The candidate whose name equals the text (case-sensitive; two nulls are equal).
    PluginRef* FindPluginRef(const char* name) const;
    void AddPluginRef(const char* file, const char* name, const char* third);
    void ClearPluginRefs() { pluginRefs_.Clear(); }

    // The viewer's id when the extension is one of its extensions (ignoring case), else -8.
    int MatchExtension(const char* extension) const;
    // Keeps the chosen plug-in among the candidates (or takes the first one), and with `ask`
    // offers to show the type with it.
    void UpdatePluginAction(bool ask, const AskUsePlugin& question);

    // The application, or the plug-in's file for the plug-in action.
    const char* Handler() const { return action_ == ActionPlugin ? pluginFile() : application_; }
    Viewer* Next() const { return static_cast<Viewer*>(NextElement()); }

private:
    int action_ = ActionAsk;
    char* application_ = nullptr;
    char* type_ = nullptr;
    char* extensions_ = nullptr;
    int contentType_ = ContentNoViewer;
    PluginRef plugin_;
    int id_;
    LinkedList pluginRefs_;
};
