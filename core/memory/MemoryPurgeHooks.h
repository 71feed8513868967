// core/memory/MemoryPurgeHooks.h
// What the memory manager asks of the image cache, documents, URL registry and layout records.
#pragma once

// A document that is not shown and may be asked to give its memory back.
class PurgeableDocument {
public:
    virtual ~PurgeableDocument();
    // Nonzero when the document freed its memory, 0 when it declined (it is still in use).
    virtual int FreeMemory() = 0;
};

// An image whose decoded data may be released.
class ReleasableImage {
public:
    virtual ~ReleasableImage();
    virtual void ReleaseData() = 0;
};

// The purging calls into the image cache and the URL registry, installed once they exist.
class MemoryPurgeHooks {
public:
    virtual ~MemoryPurgeHooks();
    // Drops the decoded images that nobody uses.
    virtual void PurgeImageCache() = 0;
    // Lets the URL registry free what no one holds.
    virtual void FreeUnusedRegistryResources() = 0;

    // Installed by the program at start-up (tests install fakes); null uninstalls. Without
    // hooks the image limit is not enforced and the registry is not asked to trim.
    static void Install(MemoryPurgeHooks* hooks);
    // The installed implementation, or null.
    static MemoryPurgeHooks* Installed();
};

class ListElement;

// Makes and resets the layout engine's per-element records and property records, which the
// memory manager recycles. Records are deleted through their virtual destructors.
class LayoutRecordFactory {
public:
    virtual ~LayoutRecordFactory();
    virtual ListElement* CreateLayoutElement() = 0;
    virtual void ResetLayoutElement(ListElement* record) = 0;
    virtual ListElement* CreateLayoutProperties() = 0;
    virtual void ResetLayoutProperties(ListElement* record) = 0;
};
