// core/PluginRef.cpp
// A reference to a plug-in library (its file, its name and a third text), as a viewer lists it.
#include "core/PluginRef.h"

#include "core/StringRoutines.h"

PluginRef::PluginRef(const char* file, const char* name, const char* third)
{
    Set(file, name, third);
}

PluginRef::PluginRef(const PluginRef& other) : ListElement()
{
    Set(other.file_, other.name_, other.third_);
}

PluginRef::~PluginRef()
{
    delete[] file_;
    delete[] name_;
    delete[] third_;
}

void PluginRef::Set(const char* file, const char* name, const char* third)
{
    // Copies first: a text may be one of this reference's own.
    char* newFile = StrDupTrim(file);
    char* newName = StrDupTrim(name);
    char* newThird = StrDupTrim(third);
    delete[] file_;
    delete[] name_;
    delete[] third_;
    file_ = newFile;
    name_ = newName;
    third_ = newThird;
}
