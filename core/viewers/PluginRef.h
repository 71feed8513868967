// core/viewers/PluginRef.h
// A reference to a plug-in library (its file, its name and a third text), as a viewer lists it.
#pragma once

#include "core/containers/ListElement.h"

class PluginRef : public ListElement {
public:
    PluginRef() = default;
    // The texts are copied trimmed; null stays null.
    PluginRef(const char* file, const char* name, const char* third);
    PluginRef(const PluginRef& other);
    PluginRef& operator=(const PluginRef&) = delete;
    ~PluginRef() override;

    // Replaces the three texts with trimmed copies.
    void Set(const char* file, const char* name, const char* third);

    const char* GetFirstText() const { return m_file; }   // the file
    const char* GetSecondText() const { return m_name; }  // the name
    const char* GetThirdText() const { return m_third; }
    // The next candidate of the list holding this reference.
    PluginRef* GetNext() const { return static_cast<PluginRef*>(NextElement()); }

private:
    char* m_file = nullptr;
    char* m_name = nullptr;
    char* m_third = nullptr;
};
