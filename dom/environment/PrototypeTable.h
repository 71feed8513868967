// dom/environment/PrototypeTable.h
// The 63 prototype slots of a page's environment: interface names, parents, and the element interface of each element type.
#pragma once

// Slots of the prototype cache; 11 to 62 are the HTML element interfaces.
enum PrototypeSlot : int {
    kNodePrototype = 0,
    kElementPrototype = 1,
    kEventPrototype = 2,
    kNavigatorPrototype = 3,
    kHTMLDocumentPrototype = 4,
    kHTMLElementPrototype = 5,
    kCollectionPrototype = 6,
    kAllCollectionPrototype = 7,
    kHistoryPrototype = 8,
    kLocationPrototype = 9,
    kImagePrototype = 10,
    kFirstElementInterface = 11,
    kPrototypeSlotCount = 63,
};

struct PrototypeRow {
    const char* interfaceName;
    // The slot of the parent prototype; -1: the engine's Object prototype.
    int parent;
};

// The row of a slot (0 to 62).
const PrototypeRow& GetPrototypeRow(int slot);
// The prototype slot of an element type's interface (5 for the plain HTMLElement), or -1
// when elements of that type get no script object.
int ElementInterfaceSlot(int elementType);
