// doc/tree/StyleSheetFile.cpp
// Reading a local style-sheet file into a STYLE element and parsing it.
#include "doc/tree/StyleSheetFile.h"

#include "core/memory/MemoryManager.h"
#include "doc/tree/FileDataSource.h"
#include "doc/tree/HtmlElement.h"
#include "doc/tree/LogicalDocumentData.h"

#include <string>

namespace {

// Makes a pool the current one for a scope, and restores the previous one at its end.
class CurrentPoolScope {
public:
    explicit CurrentPoolScope(MemoryPool* pool)
        : m_manager(MemoryManager::Instance()),
          m_previous(m_manager ? m_manager->SetCurrentPool(pool) : nullptr)
    {
    }
    ~CurrentPoolScope()
    {
        if (m_manager)
            m_manager->SetCurrentPool(m_previous);
    }
    CurrentPoolScope(const CurrentPoolScope&) = delete;
    CurrentPoolScope& operator=(const CurrentPoolScope&) = delete;

private:
    MemoryManager* m_manager;
    MemoryPool* m_previous;
};

}  // namespace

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
