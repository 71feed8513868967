// dom/elements/StyleObject.cpp
// An element's style object (class "CSSStyleDeclaration"): its reads and writes go to the page's formatted styles.
#include "dom/elements/StyleObject.h"

int StyleObject::GetName(const char*, ES_HostValue*, ES_Object*)
{
    // Nothing is answered until the page's styles can be read.
    return 0;
}

int StyleObject::PutName(const char*, const ES_HostValue*, ES_Object*, void*)
{
    return 1;
}
