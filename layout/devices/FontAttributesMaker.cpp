// layout/devices/FontAttributesMaker.cpp
// The maker of font attributes.
#include "layout/devices/FontAttributesMaker.h"

#include "layout/devices/FontAttributes.h"

// Hands out a new default-built FontAttributes per call, owned by the caller, through a shared
// maker built on first use.
std::unique_ptr<FontDescription> FontAttributesMaker::Create()
{
    return std::make_unique<FontAttributes>();
}

FontAttributesMaker* FontAttributesMaker::Shared()
{
    static FontAttributesMaker maker;
    return &maker;
}
