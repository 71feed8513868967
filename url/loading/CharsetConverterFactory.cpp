// url/loading/CharsetConverterFactory.cpp
// The seam through which the document layer makes the character converter of a data reader.
#include "url/loading/CharsetConverterFactory.h"

namespace {

CharsetConverterFactory* g_factory = nullptr;

}  // namespace

CharsetConverterFactory::~CharsetConverterFactory()
{
    if (g_factory == this)
        g_factory = nullptr;
}

void CharsetConverterFactory::Install(CharsetConverterFactory* factory)
{
    g_factory = factory;
}

CharsetConverterFactory* CharsetConverterFactory::Installed()
{
    return g_factory;
}
