// core/containers/ListReshapes.h
// The count of the list changes that alter who precedes whom among elements already in a list, which memos of walks along a list compare.
#pragma once

// Counted in the children lists of tree nodes: an element taken from a list (the last one
// aside), put first, before or after another, and lists joined. Appending at a list's end and taking the last element off leave
// the links of the others as they were, and are not counted.
extern unsigned long g_listReshapes;

inline unsigned long ListReshapes()
{
    return g_listReshapes;
}
