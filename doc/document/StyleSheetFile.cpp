// doc/document/StyleSheetFile.cpp
// Reading a local style-sheet file into a STYLE element and parsing it.
#include "doc/document/StyleSheetFile.h"

#include "core/memory/CurrentPoolScope.h"
#include "doc/document/FileDataSource.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocumentData.h"

#include <algorithm>
#include <string>

bool LoadStyleSheetFile(const char* path, LogicalDocumentData* data, HtmlElement* element, MemoryPool* pool, bool xml)
{
    if (!path || !*path || !element || !data)
        return false;
    std::unique_ptr<FileDataSource> source = OpenFileDataSource(path);
    if (!source->HasMoreData() || !source->IsOK())
        return false;
    const CurrentPoolScope scope(pool);
    // The blocks are gathered first: a read error half-way leaves the element without text
    // rather than with a sheet cut at a block boundary.
    std::string text;
    while (source->HasMoreData() && source->IsOK()) {
        size_t length = 0;
        const char* block = source->GetData(length);
        text.append(block, length);
    }
    if (!source->IsOK())
        return false;
    for (size_t at = 0; at < text.size(); at += FileDataSource::kBlockSize) {
        const size_t n = std::min(FileDataSource::kBlockSize, text.size() - at);
        element->AppendStyleText(*data, text.data() + at, n);
    }
    element->ParseStyleText(data, false, xml);
    return true;
}
