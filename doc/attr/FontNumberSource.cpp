// doc/attr/FontNumberSource.cpp
// The installed source of font numbers.
#include "doc/attr/FontNumberSource.h"

namespace {

FontNumberSource* g_source = nullptr;

}  // namespace

FontNumberSource::~FontNumberSource()
{
    if (g_source == this)
        g_source = nullptr;
}

void FontNumberSource::Install(FontNumberSource* source)
{
    g_source = source;
}

FontNumberSource* FontNumberSource::Installed()
{
    return g_source;
}
