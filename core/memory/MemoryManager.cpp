// core/memory/MemoryManager.cpp
// Counts pool memory by kind, purges images and inactive documents above the limits, and lends pools.
#include "core/memory/MemoryManager.h"

#include "core/prefs/CoreSettings.h"
#include "core/containers/ListElement.h"
#include "core/memory/MemoryPool.h"
#include "core/memory/MemoryPurgeHooks.h"
#include "core/text/StringRoutines.h"

#include <algorithm>
#include <cstring>

namespace {

// Set by the first constructor that finds it null and cleared when that manager is destroyed.
// Another manager alive at that moment does not take over; one made later does.
MemoryManager* g_instance = nullptr;

constexpr int kInitialWorkItems = 40;
constexpr int kInitialCssMatchEntries = 50;
constexpr int kInitialLayoutRecords = 100;
// The registry is trimmed after more than this many fruitless purges, at most this often (s).
constexpr int kPurgesBeforeRegistryTrim = 20;
constexpr time_t kRegistryTrimInterval = 20;

time_t SystemClock()
{
    return std::time(nullptr);
}

// The first recycled record of the list, unlinked; null when there is none.
ListElement* TakeFirst(LinkedList& list)
{
    // Unlinked before it is lent out, so a later Clear of the recycling list does not reach a
    // record in use.
    ListElement* first = list.First();
    if (first)
        first->Unlink();
    return first;
}

// Subtraction that stops at zero: Minus(10, 15) gives 0. A wrapped unsigned result would look like
// a huge usage and set off purges.
uint64_t Minus(uint64_t value, uint64_t n)
{
    return n > value ? 0 : value - n;
}

}  // namespace

PurgeableDocument::~PurgeableDocument() = default;
ReleasableImage::~ReleasableImage() = default;
namespace {
MemoryPurgeHooks* g_purgeHooks = nullptr;
}

// Destroying hooks that were already replaced leaves the newer ones installed.
MemoryPurgeHooks::~MemoryPurgeHooks()
{
    if (g_purgeHooks == this)
        g_purgeHooks = nullptr;
}

void MemoryPurgeHooks::Install(MemoryPurgeHooks* hooks)
{
    g_purgeHooks = hooks;
}

MemoryPurgeHooks* MemoryPurgeHooks::Installed()
{
    return g_purgeHooks;
}
LayoutRecordFactory::~LayoutRecordFactory() = default;

MemoryManager::MemoryManager(uint64_t imageLimit, uint64_t documentLimit)
    : m_imageLimit(imageLimit),
      m_documentLimit(documentLimit),
      m_clock(SystemClock)
{
    // Needs m_clock, which the initialiser list has already set.
    m_lastRegistryTrim = m_clock();
    std::memset(m_scratch, 0, sizeof m_scratch);
    for (int i = 0; i < kInitialWorkItems; ++i)
        m_workItems.push_back(new PainterWorkItem());
    for (int i = 0; i < kInitialCssMatchEntries; ++i)
        m_cssMatchEntries.push_back(new CssMatchEntry());
    if (!g_instance)
        g_instance = this;
}

MemoryManager::~MemoryManager()
{
    if (g_instance == this)
        g_instance = nullptr;
    // Holds just the items waiting for reuse; one still lent out is not in the vector and is not
    // deleted here.
    for (PainterWorkItem* item : m_workItems)
        delete item;
    for (CssMatchEntry* entry : m_cssMatchEntries)
        delete entry;
    m_layoutElements.Clear();
    m_layoutProperties.Clear();
}

// A null clock brings back the system clock. The last trim is stamped again so that times from two
// different clocks are not subtracted from each other.
void MemoryManager::SetClock(time_t (*clock)())
{
    m_clock = clock ? clock : SystemClock;
    m_lastRegistryTrim = m_clock();
}

MemoryManager* MemoryManager::Instance()
{
    return g_instance;
}

void MemoryManager::SetImageMemoryLimit(uint64_t bytes)
{
    m_imageLimit = bytes;
    CheckImageMemory();
}

void MemoryManager::SetDocumentMemoryLimit(uint64_t bytes)
{
    m_documentLimit = bytes;
    CheckDocumentMemory();
}

void MemoryManager::AddImageMemory(uint64_t n)
{
    m_imageUsage += n;
    CheckImageMemory();
}

// The usage is raised before the check so that the new bytes count against the limit.
// MemoryPool::AccountUsage comes here when a document pool closes a chunk, so a plain pool
// allocation can end in FreeMemory calls on inactive documents.
void MemoryManager::AddDocumentMemory(uint64_t n)
{
    m_documentUsage += n;
    CheckDocumentMemory();
}

// Counted without a limit, so nothing is purged from here.
void MemoryManager::AddOtherMemory(uint64_t n)
{
    m_otherUsage += n;
}

void MemoryManager::SubImageMemory(uint64_t n)
{
    m_imageUsage = Minus(m_imageUsage, n);
}

void MemoryManager::SubDocumentMemory(uint64_t n)
{
    m_documentUsage = Minus(m_documentUsage, n);
}

void MemoryManager::SubOtherMemory(uint64_t n)
{
    m_otherUsage = Minus(m_otherUsage, n);
}

// Usage up to and including the limit is left alone only while one of the two cache settings is
// on. With both off, each check purges, whatever the usage.
void MemoryManager::CheckImageMemory()
{
    MemoryPurgeHooks* hooks = MemoryPurgeHooks::Installed();
    if (!hooks)
        return;  // no image cache yet
    const CoreSettings& settings = CoreSettings::Current();
    if ((settings.automaticRamCache() || settings.cacheFigs()) && m_imageUsage <= m_imageLimit)
        return;
    hooks->PurgeImageCache();
}

// With both settings off the whole usage is passed, which makes the target in FreeDocuments 0.
// Otherwise just the excess is passed: usage 130 with a limit of 100 asks for 30.
void MemoryManager::CheckDocumentMemory()
{
    const CoreSettings& settings = CoreSettings::Current();
    if (!settings.automaticRamCache() && !settings.cacheDocs())
        FreeDocuments(m_documentUsage);
    else if (m_documentUsage > m_documentLimit)
        FreeDocuments(m_documentUsage - m_documentLimit);
}

// Each document leaves the list before its FreeMemory runs, and the loop reads the front afresh
// every time, so a document may take itself or others off the lists during that call. Usage falls
// through the SubDocumentMemory calls this sets off; the return value just decides whether the
// document is kept.
void MemoryManager::FreeDocuments(uint64_t amount)
{
    // A document that frees its memory may add or remove memory again: no nested walk.
    if (m_freeingDocuments)
        return;
    m_freeingDocuments = true;
    const uint64_t target = Minus(m_documentUsage, amount);
    bool reached = false;
    while (!m_inactiveDocuments.empty()) {
        PurgeableDocument* document = m_inactiveDocuments.front();
        m_inactiveDocuments.pop_front();
        if (!document->FreeMemory())
            m_keptAside.push_back(document);
        // Usage has to drop below the target, not just meet it. A target of 0 cannot be undercut,
        // so such a walk goes on to the end of the list and counts as fruitless.
        if (m_documentUsage < target) {
            reached = true;
            break;
        }
    }
    if (!reached) {
        // The count before the increment is compared: starting from 0, the 22nd fruitless walk is
        // the first that can trim, with before at 21. Walks that reach their target in between do
        // not reset the count.
        const int before = m_purgeCount++;
        const time_t now = m_clock();
        if (before > kPurgesBeforeRegistryTrim && now - m_lastRegistryTrim > kRegistryTrimInterval) {
            m_purgeCount = 0;
            m_lastRegistryTrim = now;
            if (MemoryPurgeHooks* hooks = MemoryPurgeHooks::Installed())
                hooks->FreeUnusedRegistryResources();
        }
    }
    // Documents that declined go behind those not yet asked: with A, B, C listed, A declining and
    // B freeing enough, the list becomes C, A. The splice also leaves m_keptAside empty for the
    // next walk.
    m_inactiveDocuments.splice(m_inactiveDocuments.end(), m_keptAside);
    m_freeingDocuments = false;
}

void MemoryManager::AddInactiveDocument(PurgeableDocument* document)
{
    if (!document)
        return;
    m_inactiveDocuments.remove(document);
    m_keptAside.remove(document);
    m_inactiveDocuments.push_back(document);
}

void MemoryManager::RemoveInactiveDocument(PurgeableDocument* document)
{
    m_inactiveDocuments.remove(document);
    // A document deleted while a purge walk holds it aside must not come back.
    m_keptAside.remove(document);
}

// A document set aside by a running walk still counts as inactive, although inactiveDocumentCount
// leaves it out.
bool MemoryManager::FindInactiveDocument(PurgeableDocument* document) const
{
    return std::find(m_inactiveDocuments.begin(), m_inactiveDocuments.end(), document) != m_inactiveDocuments.end() ||
        std::find(m_keptAside.begin(), m_keptAside.end(), document) != m_keptAside.end();
}

// An image already listed keeps its place, unlike a document in AddInactiveDocument.
void MemoryManager::AddImage(ReleasableImage* image)
{
    if (image && !FindImage(image))
        m_releasableImages.push_back(image);
}

bool MemoryManager::FindImage(ReleasableImage* image) const
{
    return std::find(m_releasableImages.begin(), m_releasableImages.end(), image) != m_releasableImages.end();
}

void MemoryManager::RemoveImage(ReleasableImage* image)
{
    m_releasableImages.remove(image);
}

void MemoryManager::ClearImageList()
{
    m_releasableImages.clear();
}

// Usage 100 and amount 30 give a target of 70, and the loop stops once usage is 70 or less, or
// when the list runs out. Released images stay off the list until AddImage is called again.
void MemoryManager::FreeImages(uint64_t amount)
{
    const uint64_t target = Minus(m_imageUsage, amount);
    for (auto it = m_releasableImages.begin(); it != m_releasableImages.end() && m_imageUsage > target;) {
        ReleasableImage* image = *it;
        // Erased before the release, so a RemoveImage for the same image from ReleaseData finds
        // nothing and the iterator already stands on the next entry.
        it = m_releasableImages.erase(it);
        image->ReleaseData();
    }
}

// Handing back the previous pool lets a caller restore it after a nested use.
MemoryPool* MemoryManager::SetCurrentPool(MemoryPool* pool)
{
    MemoryPool* previous = m_currentPool;
    m_currentPool = pool;
    return previous;
}

char* MemoryManager::StrDup(const char* text)
{
    if (!text)
        return nullptr;
    if (!m_currentPool)
        return ::StrDup(text);  // an empty text gives none on the heap
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(m_currentPool->AllocateUnaligned(length + 1));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

// The block is n + 1 bytes however short the text is, and that is the size to pass when freeing it
// in a pool. At most n characters are read, so the text needs no NUL within them: "abcdef" with n
// = 3 gives "abc" in 4 bytes.
char* MemoryManager::StrNDup(const char* text, size_t n)
{
    if (!text)
        return nullptr;
    char* copy = m_currentPool ? static_cast<char*>(m_currentPool->AllocateUnaligned(n + 1)) : new char[n + 1];
    if (!copy)
        return nullptr;
    const size_t length = strnlen(text, n);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// A pool block can start at any offset, so it suits bytes and text, not types that need alignment.
// A heap block is a char array and must be freed as one.
void* MemoryManager::Alloc(size_t n)
{
    if (n == 0)
        return nullptr;
    if (m_currentPool)
        return m_currentPool->AllocateUnaligned(n);
    return new char[n];
}

// *member must be null or an array-new text, and text must not point into it, because the old
// string goes before the copy is made. The NUL is counted too: replacing "abc" by "hello" takes
// off 4 bytes and adds 6.
void MemoryManager::SetCountedString(char** member, const char* text)
{
    if (!member)
        return;
    if (*member) {
        m_countedStringBytes = Minus(m_countedStringBytes, std::strlen(*member) + 1);
        delete[] * member;
        *member = nullptr;
    }
    if (!text)
        return;
    *member = StrDupAlways(text);
    m_countedStringBytes += std::strlen(text) + 1;
}

char* MemoryManager::ScratchBuffer(int index)
{
    if (index < 0 || index >= kScratchBufferCount)
        return nullptr;
    return m_scratch[index];
}

// A recycled item still holds the bytes of its last use; one made here starts zeroed.
PainterWorkItem* MemoryManager::NewWorkItem()
{
    if (m_workItems.empty())
        return new PainterWorkItem();
    PainterWorkItem* item = m_workItems.back();
    m_workItems.pop_back();
    return item;
}

// Release an item once only: listed twice, it would be lent to two users and deleted twice.
void MemoryManager::ReleaseWorkItem(PainterWorkItem* item)
{
    if (item)
        m_workItems.push_back(item);
}

CssMatchEntry* MemoryManager::NewCssMatchEntry()
{
    if (m_cssMatchEntries.empty())
        return new CssMatchEntry();
    CssMatchEntry* entry = m_cssMatchEntries.back();
    m_cssMatchEntries.pop_back();
    return entry;
}

void MemoryManager::SetLayoutRecordFactory(LayoutRecordFactory* factory)
{
    // Records of another factory's kind must not be handed out.
    m_layoutElements.Clear();
    m_layoutProperties.Clear();
    m_layoutFactory = factory;
    if (!factory)
        return;
    for (int i = 0; i < kInitialLayoutRecords; ++i) {
        if (ListElement* element = factory->CreateLayoutElement())
            element->AppendTo(&m_layoutElements);
        if (ListElement* properties = factory->CreateLayoutProperties())
            properties->AppendTo(&m_layoutProperties);
    }
}

// Without a factory the list is empty, since SetLayoutRecordFactory clears it and
// ReleaseLayoutElement then takes nothing in, so the result is null.
ListElement* MemoryManager::NewLayoutElement()
{
    if (ListElement* recycled = TakeFirst(m_layoutElements))
        return recycled;
    return m_layoutFactory ? m_layoutFactory->CreateLayoutElement() : nullptr;
}

void MemoryManager::ReleaseLayoutElement(ListElement* record)
{
    if (!record || !m_layoutFactory)
        return;
    // Reset on the way in, because NewLayoutElement hands out recycled records as they are.
    // Without a factory the record is neither kept nor deleted.
    m_layoutFactory->ResetLayoutElement(record);
    record->AppendTo(&m_layoutElements);
}

ListElement* MemoryManager::NewLayoutProperties()
{
    if (ListElement* recycled = TakeFirst(m_layoutProperties))
        return recycled;
    return m_layoutFactory ? m_layoutFactory->CreateLayoutProperties() : nullptr;
}

void MemoryManager::ReleaseLayoutProperties(ListElement* record)
{
    if (!record || !m_layoutFactory)
        return;
    m_layoutFactory->ResetLayoutProperties(record);
    record->AppendTo(&m_layoutProperties);
}

void MemoryManager::ReleaseCssMatchEntry(CssMatchEntry* entry)
{
    if (!entry)
        return;
    // Just the pointer is cleared; a recycled entry still has its old word, which the next user
    // must set.
    entry->pointer = nullptr;
    m_cssMatchEntries.push_back(entry);
}
