// core/MemoryManager.cpp
// Counts pool memory by kind, purges images and inactive documents above the limits, and lends pools.
#include "core/MemoryManager.h"

#include "core/CoreSettings.h"
#include "core/ListElement.h"
#include "core/MemoryPool.h"
#include "core/MemoryPurgeHooks.h"
#include "core/StringRoutines.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps byte counts for image, document and other memory and starts a purge when a count is raised
// or a limit is changed. Images are purged through the hooks, while inactive documents are asked
// one by one to free their memory and report back through the subtracting calls. Beside the counts
// it recycles work items, match entries and layout records, and it serves string and raw
// allocations from the current pool, or from the heap when none is set. The first manager
// constructed becomes the shared instance until it is destroyed.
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
    ListElement* first = list.First();
    if (first)
        first->Unlink();
    return first;
}

// Subtraction that stops at zero: Minus(10, 30) is 0. A wrapped unsigned count would be huge and
// look far above its limit.
uint64_t Minus(uint64_t value, uint64_t n)
{
    return n > value ? 0 : value - n;
}

}  // namespace

PurgeableDocument::~PurgeableDocument() = default;
ReleasableImage::~ReleasableImage() = default;
MemoryPurgeHooks::~MemoryPurgeHooks() = default;
LayoutRecordFactory::~LayoutRecordFactory() = default;

MemoryManager::MemoryManager(uint64_t imageLimit, uint64_t documentLimit)
    : imageLimit_(imageLimit),
      documentLimit_(documentLimit),
      clock_(SystemClock)
{
    lastRegistryTrim_ = clock_();
    std::memset(scratch_, 0, sizeof scratch_);
    for (int i = 0; i < kInitialWorkItems; ++i)
        workItems_.push_back(new PainterWorkItem());
    for (int i = 0; i < kInitialCssMatchEntries; ++i)
        cssMatchEntries_.push_back(new CssMatchEntry());
    if (!g_instance)
        g_instance = this;
}

MemoryManager::~MemoryManager()
{
    if (g_instance == this)
        g_instance = nullptr;
    // Only items lying in the pool are freed here; one still lent out is not in the list.
    for (PainterWorkItem* item : workItems_)
        delete item;
    for (CssMatchEntry* entry : cssMatchEntries_)
        delete entry;
    layoutElements_.Clear();
    layoutProperties_.Clear();
}

void MemoryManager::SetClock(time_t (*clock)())
{
    clock_ = clock ? clock : SystemClock;
    // The interval restarts from the new clock, because a reading of the old one may not be
    // comparable with it.
    lastRegistryTrim_ = clock_();
}

MemoryManager* MemoryManager::Instance()
{
    return g_instance;
}

void MemoryManager::SetImageMemoryLimit(uint64_t bytes)
{
    imageLimit_ = bytes;
    CheckImageMemory();
}

void MemoryManager::SetDocumentMemoryLimit(uint64_t bytes)
{
    documentLimit_ = bytes;
    CheckDocumentMemory();
}

void MemoryManager::AddImageMemory(uint64_t n)
{
    imageUsage_ += n;
    CheckImageMemory();
}

void MemoryManager::AddDocumentMemory(uint64_t n)
{
    documentUsage_ += n;
    CheckDocumentMemory();
}

// This kind is only counted: it has no limit and starts no purge.
void MemoryManager::AddOtherMemory(uint64_t n)
{
    otherUsage_ += n;
}

void MemoryManager::SubImageMemory(uint64_t n)
{
    imageUsage_ = Minus(imageUsage_, n);
}

void MemoryManager::SubDocumentMemory(uint64_t n)
{
    documentUsage_ = Minus(documentUsage_, n);
}

void MemoryManager::SubOtherMemory(uint64_t n)
{
    otherUsage_ = Minus(otherUsage_, n);
}

void MemoryManager::CheckImageMemory()
{
    if (!hooks_)
        return;  // no image cache yet
    const CoreSettings& settings = CoreSettings::Current();
    // Staying within the limit prevents a purge only while one of the two cache settings is on;
    // with both off, each check purges.
    if ((settings.automaticRamCache() || settings.cacheFigs()) && imageUsage_ <= imageLimit_)
        return;
    hooks_->PurgeImageCache();
}

void MemoryManager::CheckDocumentMemory()
{
    const CoreSettings& settings = CoreSettings::Current();
    // With caching off the whole usage is asked for. Otherwise only the excess is: usage 130
    // against a limit of 100 asks for 30.
    if (!settings.automaticRamCache() && !settings.cacheDocs())
        FreeDocuments(documentUsage_);
    else if (documentUsage_ > documentLimit_)
        FreeDocuments(documentUsage_ - documentLimit_);
}

void MemoryManager::FreeDocuments(uint64_t amount)
{
    // A document that frees its memory may add or remove memory again: no nested walk.
    if (freeingDocuments_)
        return;
    freeingDocuments_ = true;
    // Progress is measured by documentUsage_ itself, which the documents must lower while they
    // free their memory. Usage 130 and amount 30 give target 100, and the walk stops once usage is
    // below 100. A target of 0 can't be undershot, so the entire list is walked.
    const uint64_t target = Minus(documentUsage_, amount);
    bool reached = false;
    while (!inactiveDocuments_.empty()) {
        PurgeableDocument* document = inactiveDocuments_.front();
        inactiveDocuments_.pop_front();
        // A document that answers true leaves the list and must be added again to be considered
        // later. One that answers false is set aside, so this walk doesn't meet it twice.
        if (!document->FreeMemory())
            keptAside_.push_back(document);
        if (documentUsage_ < target) {
            reached = true;
            break;
        }
    }
    if (!reached) {
        // The old count is compared, so the 22nd fruitless purge is the first that can trim the
        // registry. If the interval hasn't passed yet, the count keeps growing and a later purge
        // does it.
        const int before = purgeCount_++;
        const time_t now = clock_();
        if (before > kPurgesBeforeRegistryTrim && now - lastRegistryTrim_ > kRegistryTrimInterval) {
            purgeCount_ = 0;
            lastRegistryTrim_ = now;
            if (hooks_)
                hooks_->FreeUnusedRegistryResources();
        }
    }
    // Documents set aside rejoin behind those not yet asked, so the next walk begins with the
    // latter.
    inactiveDocuments_.splice(inactiveDocuments_.end(), keptAside_);
    freeingDocuments_ = false;
}

void MemoryManager::AddInactiveDocument(PurgeableDocument* document)
{
    if (!document)
        return;
    // Adding a listed document again moves it to the back, where it is purged last, and keeps it
    // from being listed twice.
    inactiveDocuments_.remove(document);
    keptAside_.remove(document);
    inactiveDocuments_.push_back(document);
}

void MemoryManager::RemoveInactiveDocument(PurgeableDocument* document)
{
    inactiveDocuments_.remove(document);
    // A document deleted while a purge walk holds it aside must not come back.
    keptAside_.remove(document);
}

bool MemoryManager::FindInactiveDocument(PurgeableDocument* document) const
{
    return std::find(inactiveDocuments_.begin(), inactiveDocuments_.end(), document) != inactiveDocuments_.end() ||
        std::find(keptAside_.begin(), keptAside_.end(), document) != keptAside_.end();
}

void MemoryManager::AddImage(ReleasableImage* image)
{
    // Unlike a document, an image already listed keeps its place.
    if (image && !FindImage(image))
        releasableImages_.push_back(image);
}

bool MemoryManager::FindImage(ReleasableImage* image) const
{
    return std::find(releasableImages_.begin(), releasableImages_.end(), image) != releasableImages_.end();
}

void MemoryManager::RemoveImage(ReleasableImage* image)
{
    releasableImages_.remove(image);
}

void MemoryManager::ClearImageList()
{
    // Forgets the images without releasing their data.
    releasableImages_.clear();
}

void MemoryManager::FreeImages(uint64_t amount)
{
    // Usage 500 and amount 200 give target 300; images are released from the front until usage is
    // 300 or less, or the list ends.
    const uint64_t target = Minus(imageUsage_, amount);
    for (auto it = releasableImages_.begin(); it != releasableImages_.end() && imageUsage_ > target;) {
        ReleasableImage* image = *it;
        // Unlinked before the release, so an image that calls RemoveImage on itself meanwhile
        // doesn't invalidate the iterator.
        it = releasableImages_.erase(it);
        image->ReleaseData();
    }
}

MemoryPool* MemoryManager::SetCurrentPool(MemoryPool* pool)
{
    // The previous pool is returned so that the caller can put it back afterwards; null selects
    // the heap.
    MemoryPool* previous = currentPool_;
    currentPool_ = pool;
    return previous;
}

char* MemoryManager::StrDup(const char* text)
{
    if (!text)
        return nullptr;
    if (!currentPool_)
        return ::StrDup(text);  // an empty text gives none on the heap
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(currentPool_->AllocateUnaligned(length + 1));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

char* MemoryManager::StrNDup(const char* text, size_t n)
{
    if (!text)
        return nullptr;
    // Room for n + 1 bytes is taken even when the text is shorter. With n = 3, "abcdef" becomes
    // "abc"; the text needs no terminator within its first n bytes.
    char* copy = currentPool_ ? static_cast<char*>(currentPool_->AllocateUnaligned(n + 1)) : new char[n + 1];
    if (!copy)
        return nullptr;
    const size_t length = strnlen(text, n);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void* MemoryManager::Alloc(size_t n)
{
    if (n == 0)
        return nullptr;
    if (currentPool_)
        return currentPool_->AllocateUnaligned(n);
    // Heap blocks are char arrays and need delete[]; pool blocks must not get it, so the caller
    // has to know which pool was current.
    return new char[n];
}

// Replaces a heap string and keeps the byte total in step, terminator included: "abc" counts as 4.
// The current pool plays no part. The old string is freed before the new text is read, so text
// must not point into it.
void MemoryManager::SetCountedString(char** member, const char* text)
{
    if (!member)
        return;
    if (*member) {
        countedStringBytes_ = Minus(countedStringBytes_, std::strlen(*member) + 1);
        delete[] * member;
        *member = nullptr;
    }
    if (!text)
        return;
    *member = StrDupAlways(text);
    countedStringBytes_ += std::strlen(text) + 1;
}

char* MemoryManager::ScratchBuffer(int index)
{
    if (index < 0 || index >= kScratchBufferCount)
        return nullptr;
    // The buffer belongs to the manager, and callers using the same index share its contents.
    return scratch_[index];
}

PainterWorkItem* MemoryManager::NewWorkItem()
{
    if (workItems_.empty())
        return new PainterWorkItem();
    // The item released last is handed out first, with whatever contents it had on release.
    PainterWorkItem* item = workItems_.back();
    workItems_.pop_back();
    return item;
}

void MemoryManager::ReleaseWorkItem(PainterWorkItem* item)
{
    if (item)
        workItems_.push_back(item);
}

CssMatchEntry* MemoryManager::NewCssMatchEntry()
{
    if (cssMatchEntries_.empty())
        return new CssMatchEntry();
    CssMatchEntry* entry = cssMatchEntries_.back();
    cssMatchEntries_.pop_back();
    return entry;
}

void MemoryManager::SetLayoutRecordFactory(LayoutRecordFactory* factory)
{
    // Records of another factory's kind must not be handed out.
    layoutElements_.Clear();
    layoutProperties_.Clear();
    layoutFactory_ = factory;
    if (!factory)
        return;
    for (int i = 0; i < kInitialLayoutRecords; ++i) {
        // A null from the factory merely leaves the stock smaller; once it runs out, records are
        // created on demand.
        if (ListElement* element = factory->CreateLayoutElement())
            element->AppendTo(&layoutElements_);
        if (ListElement* properties = factory->CreateLayoutProperties())
            properties->AppendTo(&layoutProperties_);
    }
}

ListElement* MemoryManager::NewLayoutElement()
{
    if (ListElement* recycled = TakeFirst(layoutElements_))
        return recycled;
    return layoutFactory_ ? layoutFactory_->CreateLayoutElement() : nullptr;
}

void MemoryManager::ReleaseLayoutElement(ListElement* record)
{
    if (!record || !layoutFactory_)
        return;
    // Reset on the way in, so that a recycled record can be handed out without further work.
    layoutFactory_->ResetLayoutElement(record);
    record->AppendTo(&layoutElements_);
}

ListElement* MemoryManager::NewLayoutProperties()
{
    if (ListElement* recycled = TakeFirst(layoutProperties_))
        return recycled;
    return layoutFactory_ ? layoutFactory_->CreateLayoutProperties() : nullptr;
}

void MemoryManager::ReleaseLayoutProperties(ListElement* record)
{
    if (!record || !layoutFactory_)
        return;
    layoutFactory_->ResetLayoutProperties(record);
    record->AppendTo(&layoutProperties_);
}

void MemoryManager::ReleaseCssMatchEntry(CssMatchEntry* entry)
{
    if (!entry)
        return;
    // Cleared so that a recycled entry doesn't still refer to its former user's object.
    entry->pointer = nullptr;
    cssMatchEntries_.push_back(entry);
}
