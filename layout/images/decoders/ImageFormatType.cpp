// layout/images/decoders/ImageFormatType.cpp
// The list of registered image formats.
#include "layout/images/decoders/ImageFormatType.h"

#include <algorithm>

namespace {

std::vector<ImageFormatType*>& Types()
{
    // Made on first use, so a format type constructed during the static initialisation of another
    // source file still finds a list to register in.
    static std::vector<ImageFormatType*> types;
    return types;
}

}  // namespace

ImageFormatType::ImageFormatType()
{
    Types().push_back(this);
}

ImageFormatType::~ImageFormatType()
{
    auto& types = Types();
    types.erase(std::remove(types.begin(), types.end(), this), types.end());
}

const std::vector<ImageFormatType*>& ImageFormatType::Registered()
{
    return Types();
}
