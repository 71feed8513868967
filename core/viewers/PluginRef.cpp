// core/viewers/PluginRef.cpp
// A reference to a plug-in library (its file, its name and a third text), as a viewer lists it.
#include "core/viewers/PluginRef.h"

#include "core/text/StringRoutines.h"

PluginRef::PluginRef(const char* file, const char* name, const char* third)
{
    Set(file, name, third);
}

PluginRef::PluginRef(const PluginRef& other) : ListElement()
{
    Set(other.m_file, other.m_name, other.m_third);
}

PluginRef::~PluginRef()
{
    delete[] m_file;
    delete[] m_name;
    delete[] m_third;
}

void PluginRef::Set(const char* file, const char* name, const char* third)
{
    // Copies first: a text may be one of this reference's own.
    char* newFile = StrDupTrim(file);
    char* newName = StrDupTrim(name);
    char* newThird = StrDupTrim(third);
    delete[] m_file;
    delete[] m_name;
    delete[] m_third;
    m_file = newFile;
    m_name = newName;
    m_third = newThird;
}
