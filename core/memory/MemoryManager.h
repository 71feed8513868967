// core/memory/MemoryManager.h
// Counts pool memory by kind, purges images and inactive documents above the limits, and lends pools.
#pragma once

#include "core/containers/LinkedList.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <list>
#include <vector>

class LayoutRecordFactory;
class ListElement;
class MemoryPool;
class PurgeableDocument;
class ReleasableImage;

// A painter work item: 96 bytes that the layout code fills in.
struct PainterWorkItem {
    unsigned char bytes[96];
};

// One entry of a CSS match list: a pointer and a word.
struct CssMatchEntry {
    const void* pointer;
    uintptr_t word;
};

class MemoryManager {
public:
    static constexpr int kScratchBufferCount = 3;
    static constexpr int kScratchBufferSize = 4097;  // 4096 usable and a NUL

    MemoryManager(uint64_t imageLimit, uint64_t documentLimit);
    ~MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // The program's memory manager (the first one made and not yet destroyed), or null.
    static MemoryManager* Instance();

    void SetImageMemoryLimit(uint64_t bytes);
    void SetDocumentMemoryLimit(uint64_t bytes);
    void AddImageMemory(uint64_t n);
    void AddDocumentMemory(uint64_t n);
    void AddOtherMemory(uint64_t n);
    void SubImageMemory(uint64_t n);
    void SubDocumentMemory(uint64_t n);
    void SubOtherMemory(uint64_t n);
    void CheckImageMemory();
    void CheckDocumentMemory();
    // Frees inactive documents, oldest first, until document usage fell by `amount`.
    void FreeDocuments(uint64_t amount);

    uint64_t imageLimit() const { return m_imageLimit; }
    uint64_t documentLimit() const { return m_documentLimit; }
    uint64_t imageUsage() const { return m_imageUsage; }
    uint64_t documentUsage() const { return m_documentUsage; }
    uint64_t otherUsage() const { return m_otherUsage; }
    uint64_t countedStringBytes() const { return m_countedStringBytes; }
    int purgeCount() const { return m_purgeCount; }

    // Inactive documents, oldest first. Add moves a listed document to the newest end.
    void AddInactiveDocument(PurgeableDocument* document);
    void RemoveInactiveDocument(PurgeableDocument* document);
    bool FindInactiveDocument(PurgeableDocument* document) const;
    int inactiveDocumentCount() const { return static_cast<int>(m_inactiveDocuments.size()); }

    // Images whose decoded data may be released (not owned).
    void AddImage(ReleasableImage* image);
    bool FindImage(ReleasableImage* image) const;
    void RemoveImage(ReleasableImage* image);
    void ClearImageList();
    // Releases the data of listed images until image usage dropped by `amount`.
    void FreeImages(uint64_t amount);

    // The pool that the copy helpers allocate from (null: the heap). Returns the previous one.
    MemoryPool* SetCurrentPool(MemoryPool* pool);
    MemoryPool* currentPool() const { return m_currentPool; }
    // Copies in the current pool (unaligned), or on the heap as array-new texts that the
    // caller frees with delete[]. On the heap an empty text gives null; in a pool an empty copy.
    char* StrDup(const char* text);
    // n+1 bytes holding at most n characters and a NUL; null for a null text.
    char* StrNDup(const char* text, size_t n);
    // n bytes; null for n = 0.
    void* Alloc(size_t n);

    // Replaces *member with a heap copy of text (null for null), counting the bytes held.
    void SetCountedString(char** member, const char* text);

    // One of the three shared scratch buffers (0-2) of kScratchBufferSize bytes. A result
    // kept there is valid only until the next user of the same buffer.
    char* ScratchBuffer(int index);

    // Constant-time recycling of painter work items (cleared when made) and CSS match entries.
    PainterWorkItem* NewWorkItem();
    void ReleaseWorkItem(PainterWorkItem* item);
    CssMatchEntry* NewCssMatchEntry();
    void ReleaseCssMatchEntry(CssMatchEntry* entry);

    // Recycled layout records, made by the layout engine's factory. Installing the factory
    // makes the first 100 of each kind; without one nothing is made (null).
    void SetLayoutRecordFactory(LayoutRecordFactory* factory);
    LayoutRecordFactory* layoutRecordFactory() const { return m_layoutFactory; }
    ListElement* NewLayoutElement();
    void ReleaseLayoutElement(ListElement* record);
    ListElement* NewLayoutProperties();
    void ReleaseLayoutProperties(ListElement* record);
    int recycledLayoutElements() const { return m_layoutElements.Count(); }
    int recycledLayoutProperties() const { return m_layoutProperties.Count(); }

    // The clock used for the registry trim (time(nullptr) by default); the last trim counts
    // as done at the new clock's current time.
    void SetClock(time_t (*clock)());

private:
    std::list<PurgeableDocument*> m_inactiveDocuments;
    std::list<ReleasableImage*> m_releasableImages;
    uint64_t m_imageLimit;
    uint64_t m_documentLimit;
    uint64_t m_imageUsage = 0;
    uint64_t m_documentUsage = 0;
    uint64_t m_countedStringBytes = 0;
    uint64_t m_otherUsage = 0;
    char m_scratch[kScratchBufferCount][kScratchBufferSize];
    std::vector<PainterWorkItem*> m_workItems;
    std::vector<CssMatchEntry*> m_cssMatchEntries;
    LinkedList m_layoutProperties;
    LinkedList m_layoutElements;
    LayoutRecordFactory* m_layoutFactory = nullptr;
    int m_purgeCount = 0;
    time_t m_lastRegistryTrim;
    MemoryPool* m_currentPool = nullptr;
    time_t (*m_clock)();
    // Documents taken off the list by a running FreeDocuments that declined to be freed.
    std::list<PurgeableDocument*> m_keptAside;
    bool m_freeingDocuments = false;
};
