// doc/tree/ContentModel.h
// Which element types an open element of each type may contain.
#pragma once

// Whether an open element of that type (low 10 bits read; 0 the document root) may contain
// a child of the type (128 text). A type above 357 accepts nothing.
bool ContentModelAllows(int openType, int childType);
