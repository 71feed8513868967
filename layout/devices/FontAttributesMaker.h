// layout/devices/FontAttributesMaker.h
// Makes the layout's font attributes for the styles of the style manager.
#pragma once

#include "doc/style/FontAttributesFactory.h"

// Installed with FontAttributesFactory::Install by the program and the tools before the start-up
// styles are made; FontAttributesMaker::Shared is the program's one maker.
class FontAttributesMaker : public FontAttributesFactory {
public:
    std::unique_ptr<FontDescription> Create() override;

    static FontAttributesMaker* Shared();
};
