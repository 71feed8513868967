// dom/window/ImageConstructorObject.h
// The window's Image constructor: a new IMG element outside the page's tree, as its script object.
#pragma once

#include "dom/host/DomObject.h"

// Called or constructed alike, arguments ignored: an IMG with the source "x" in the page's
// tree memory, kept by the tree among its detached elements and released with it (its
// script object with it). No result without a tree or scripts.
class ImageConstructorObject : public DomObject {
public:
    int Construct(ES_Object* thisObject, ES_HostValue* arguments, int count, ES_HostValue* result) override;
    int Call(ES_Object* thisObject, ES_HostValue* arguments, int count, ES_HostValue* result, void* hostData) override;
};
