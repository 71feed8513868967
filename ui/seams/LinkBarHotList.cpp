// ui/seams/LinkBarHotList.cpp
// What the link bar uses of the hot list: the link folder's items by id, their menu texts, status texts and drops.
#include "ui/seams/LinkBarHotList.h"

LinkBarHotList::~LinkBarHotList() = default;
