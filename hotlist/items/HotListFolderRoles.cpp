// hotlist/items/HotListFolderRoles.cpp
// The out-of-line destructor of the folder roles interface.
#include "hotlist/items/HotListFolderRoles.h"

HotListFolderRoles::~HotListFolderRoles() = default;
