// fuzz/fuzz_attrvalues.cpp
// Converts any attribute value of any element as the tree builder does; parses colours and character references.
#include "core/memory/MemoryPool.h"
#include "doc/attr/AttrContext.h"
#include "doc/attr/AttrConversion.h"
#include "doc/attr/AttrValue.h"
#include "doc/attr/AttrValueFormat.h"
#include "doc/attr/ValueMemory.h"
#include "doc/css/CssTokenizer.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/CharacterReferences.h"
#include "doc/text/ColorParser.h"
#include "fuzz/FuzzInput.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRegistry.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Parts: the element name, the attribute name, the value; the value with a NUL-free
    // copy goes through the colour parsers and the reference replacement too.
    std::vector<std::string> parts = fuzz::SplitInput(data, size, 3);
    static UrlRegistry* registry = new UrlRegistry();
    static const Url base = registry->GetUrl("http://fuzz.example/dir/page.html");
    const bool script = !parts[0].empty() && (parts[0][0] & 1);
    MemoryPool pool;
    ValueMemory memory(&pool);
    AttrContext context;
    context.elementType = GetTagCode(parts[0].c_str(), static_cast<int>(parts[0].size()));
    context.baseUrl = &base;
    context.documentUrl = &base;
    context.memory = script ? nullptr : &memory;
    TokenAttribute attribute;
    attribute.name = parts[1].c_str();
    attribute.nameLength = static_cast<int32_t>(parts[1].size());
    attribute.code = GetAttrCode(attribute.name, attribute.nameLength);
    attribute.value = parts[2].c_str();
    attribute.valueLength = static_cast<int32_t>(parts[2].size());
    AttrValue value = ConvertAttrValue(context, attribute, script, false);
    FormatAttrValue(attribute.code, value);
    ReleaseAttrValue(value);

    const std::string& text = parts[2];
    const int n = static_cast<int>(text.size());
    ParseColor(text.c_str(), n, false);
    ParseColor(text.c_str(), n, true);
    ParseCssRgb(text.c_str(), n);
    std::string copy = text;
    ReplaceCharacterEntities(copy.data(), n, false);
    copy = text;
    ReplaceCharacterEntities(copy.data(), n, true);
    return 0;
}
