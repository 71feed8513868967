// lang/ecmascript/runtime/objects/ES_ActivationObject.h
// The object that holds a call's parameters, variables, nested functions and "arguments", the latter made when first looked at.
#pragma once

#include "lang/ecmascript/builtins/ES_NewArray.h"
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

class ES_GlobalObject;
class ES_ScriptFunction;

// Script code can reach an activation only by name resolution, and almost
// no call ever looks at "arguments": so the arguments object is made when a
// lookup of "arguments" (or an enumeration) first meets the activation.
// Until then the activation keeps what the object is made of: the function,
// the count of arguments passed and those beyond the parameters. The object
// made then is the one the call would have made at its start (parameters
// aliased by reference, the others as passed, "callee", "length").
class ES_ActivationObject : public ES_NativeObject {
public:
    ES_ActivationObject(ES_Object* owner, ES_Object* object_prototype)
        : ES_NativeObject(owner, object_prototype, "Object")
    {
        activation_flag = true;
        plain_lookup = false;  // "arguments" is made by its FindProperty
    }
    ~ES_ActivationObject() override;

    int IsActivation() override { return 1; }
    void Finalise() override;
    JS_Property* FindProperty(JS_Identifier* name) override;
    uint32_t CountProperties() override;
    JS_Property& PropertyAt(uint32_t position) override;

    // Records the call's arguments for a later arguments object (one
    // reference to the function). 0 without memory (nothing pending then).
    int SetPendingArguments(ES_GlobalObject* global, ES_ScriptFunction* callee, const NewStack<JS_Value>& arguments,
                            uint32_t parameter_count);
    // Makes the arguments object now, when it is still pending, and binds it
    // as the DontDelete "arguments". 0 without memory.
    int MakeArgumentsObject();
    // Forgets the pending arguments without making the object.
    void DropPendingArguments();
    bool HasPendingArguments() const { return pending_callee != nullptr; }

    // The own entry of the name, as FindProperty finds it; `hint` is the
    // position where it was found last (any position will do) and becomes
    // where it is found now. A table holds no name twice, so the entry at the
    // hint, when it has the name, is the one the search would find.
    JS_Property* FindOwnAt(JS_Identifier* name, uint32_t& hint)
    {
        if (hint < named.Size() && named[hint].HasName(name))
            return &named[hint];
        JS_Property* entry = ES_ActivationObject::FindProperty(name);
        if (entry)
            hint = uint32_t(entry - &named[0]);
        return entry;
    }

    // Empties an activation that nothing but its call's scope chain held, for
    // the next call to use as if new: its entries are released (as its
    // destruction would), the storage of its table is kept. The reference
    // count stays 1, the holder's (a context's spare activation).
    void EmptyForReuse();
    // The spare's holder hands it to a call: the count goes back to that of
    // a new object (0), which the call's scope chain then takes.
    void TakeForReuse() { --ref_count; }

    // A call enters the bindings of code with distinct names without a
    // search (none of them is "arguments").
    using ES_NativeObject::AppendFreshNamed;
    using ES_NativeObject::IndexFreshNamed;
    using ES_NativeObject::ReserveFreshNamed;

private:
    ES_GlobalObject* pending_global = nullptr;  // owner of the object to make
    ES_ScriptFunction* pending_callee = nullptr;
    uint32_t pending_count = 0;
    // Arguments beyond the parameters, which no parameter aliases.
    NewStack<JS_Value> pending_extra;
};
