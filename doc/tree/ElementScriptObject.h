// doc/tree/ElementScriptObject.h
// What an element holds of the script host: its script object, owned by the element.
#pragma once

// The script host's object of one element. The element owns it (an internal attribute) and
// deletes it when the tree releases its values, so that no script reaches a freed element.
class ElementScriptObject {
public:
    virtual ~ElementScriptObject();
};
