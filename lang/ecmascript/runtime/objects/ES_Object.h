// lang/ecmascript/runtime/objects/ES_Object.h
// The abstract script object: prototype link, owner list, reference count, and the virtual object protocol.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_ClassNames.h"
#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <cstddef>
#include <cstdint>
#include <new>

class ES_Context;
class ES_NativeFunction;
class ES_StringBuffer;
class JS_Identifier;
class JS_Property;
class JS_State;
class JS_Value;

// Every script object. Objects are reference counted, and every object is
// also linked into its owner's object list (the owner is the global object),
// so that deleting the owner frees what is left, cycles included.
//
// The this-object argument of the lookups is the object on whose behalf the
// lookup runs: callers pass null or the object itself, and a lookup that goes
// on to the prototype passes it on unchanged.
class ES_Object {
public:
    // Links the object into the owner's list directly after the owner. The
    // reference count starts at 0: the creator takes the first reference.
    ES_Object(ES_Object* owner, ES_Object* prototype, const char* class_name);
    ES_Object(const ES_Object&) = delete;
    ES_Object& operator=(const ES_Object&) = delete;

    // Objects live in the engine's pooled storage (calls make and drop
    // several each); made with new (std::nothrow), null without memory.
    static void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return ES_AllocateObject(n); }
    static void* operator new(std::size_t n)
    {
        if (void* block = ES_AllocateObject(n))
            return block;
        throw std::bad_alloc();
    }
    static void operator delete(void* block, std::size_t n) { ES_FreeSized(block, n); }
    static void operator delete(void* block, const std::nothrow_t&) noexcept { ES_Free(block); }

    // Releases what the object holds (its properties and its prototype),
    // cutting cycles.
    virtual void Finalise();
    // Unlinks the object from its owner's list.
    virtual ~ES_Object();

    // The primitive inside a wrapper object; the shared undefined otherwise.
    virtual JS_Value& GetInternalValue();

    // 1 when found (the value copied into result), 0 with result undefined.
    virtual int Get(JS_Identifier* name, JS_Value& result, ES_Object* this_object) = 0;
    virtual int GetIndex(uint32_t index, JS_Value& result, ES_Object* this_object) = 0;
    // 0 done or refused (read-only), 1 out of memory, 2 a host object wants a
    // primitive instead of the object given.
    virtual int Put(ES_Context* context, JS_Identifier* name, const JS_Value& value, ES_Object* this_object,
                    bool dont_enum, bool read_only, bool dont_delete) = 0;
    virtual int PutIndex(uint32_t index, const JS_Value& value, ES_Object* this_object, bool dont_enum, bool read_only,
                         bool dont_delete) = 0;
    virtual int CanPut(JS_Identifier* name, ES_Object* this_object) = 0;
    virtual int CanPutIndex(uint32_t index, ES_Object* this_object) = 0;
    virtual int HasProperty(JS_Identifier* name, ES_Object* this_object) = 0;
    virtual int HasPropertyIndex(uint32_t index, ES_Object* this_object) = 0;
    // HasProperty, and when it answers 1, Get into result: 1 found, 0 not
    // (result untouched). Objects whose lookups ask no host do both in one
    // search; the others ask exactly as the two calls would.
    virtual int HasThenGet(JS_Identifier* name, JS_Value& result);
    // 1 deleted or absent, 0 refused (DontDelete).
    virtual int Delete(JS_Identifier* name) = 0;
    virtual int DeleteIndex(uint32_t index) = 0;
    // Resumable steps (phase or completion status). The context's state
    // stack may grow while they run: `parent` and `state` must not be used
    // after a child state was pushed.
    virtual int DefaultValue(ES_Context* context, JS_State& state, bool prefer_string);
    virtual int Construct(ES_Context* context, JS_State& parent, JS_State& state);
    virtual int Call(ES_Context* context, JS_State& parent, JS_State& state);
    // 0 the value is an instance, 1 it is not, 2 cannot tell.
    virtual int HasInstance(const JS_Value& value);
    virtual JS_Property* FindProperty(JS_Identifier* name) = 0;
    virtual JS_Property* FindIndexProperty(uint32_t index) = 0;
    virtual int IsFunction() { return 0; }
    // The object as a built-in function, without a cast; null for others.
    virtual ES_NativeFunction* AsNativeFunction() { return nullptr; }
    virtual int IsString() { return 0; }
    virtual int IsBoolean() { return 0; }
    virtual int IsNumber() { return 0; }
    virtual int IsArray() { return 0; }
    virtual int IsDate() { return 0; }
    virtual int IsRegExp() { return 0; }
    virtual int IsHostObject() { return 0; }
    virtual void AppendSourceText(ES_StringBuffer& buffer);
    virtual int IsActivation() { return 0; }
    virtual uint32_t CountProperties() = 0;
    virtual JS_Property& PropertyAt(uint32_t position) = 0;
    virtual uint32_t CountIndexProperties() = 0;
    virtual JS_Property& IndexPropertyAt(uint32_t position) = 0;
    virtual void RemoveIndexPropertyAt(uint32_t position) = 0;
    virtual int InsertIndexPropertyAt(uint32_t position) = 0;
    virtual uint32_t FindIndexPosition(uint32_t index) = 0;

    void AddRef() { ++ref_count; }
    // Destroys the object at the step from 1 to 0; nothing at 0. Objects
    // that die of the releases a destruction makes are destroyed after it,
    // one at a time, so that a chain of any length ends without recursion.
    void Release()
    {
        if (ref_count > 1)
            --ref_count;  // the common case, without a call
        else
            ReleaseLast();
    }
    // Destroys at once every object whose destruction is still pending
    // (before an owner that they may reach goes).
    static void DestroyDoomedObjects();
    uint32_t RefCount() const { return ref_count; }

    // True for a call's activation object (ES_ActivationObject), without a
    // virtual call: name lookups test it on every scope object.
    bool IsActivationObject() const { return activation_flag; }
    // True for an object whose named lookups are exactly those of its own
    // table (ES_NativeObject's FindProperty and Get): a hinted lookup may
    // then search the table itself, without a virtual call.
    bool HasPlainLookup() const { return plain_lookup; }

    ES_Object* GetPrototype() const { return prototype; }
    const char* GetClassName() const { return ES_ClassNames::NameOf(class_code); }
    ES_Object* GetNext() const { return next; }

    // Property access by NUL-terminated name (the name is interned).
    static int GetByText(ES_Object* object, const char* text, JS_Value& result, ES_Object* this_object);
    static int PutByText(ES_Object* object, ES_Context* context, const char* text, const JS_Value& value,
                         ES_Object* this_object, bool dont_enum, bool read_only, bool dont_delete);
    // The same for a known name (no text to look up).
    static int GetKnown(ES_Object* object, ES_KnownName which, JS_Value& result, ES_Object* this_object);
    static int PutKnown(ES_Object* object, ES_Context* context, ES_KnownName which, const JS_Value& value,
                        ES_Object* this_object, bool dont_enum, bool read_only, bool dont_delete);
    // The object's own entry for a text: decimal digits (after leading
    // blanks) name an index, anything else a name that must already exist.
    static JS_Property* FindOwnPropertyByText(ES_Object* object, const char* text);

protected:
    // Release at count 0 or 1.
    void ReleaseLast();
    void Destroy();
    // Takes this object off its owner's list (done by the destructor, and by
    // a deleted owner for objects that outlive it).
    void Unlink();
    // Breaks every object off this object's list of owned objects.
    void UnlinkOwnedObjects();
    // Drops the reference of the prototype link, leaving no prototype.
    void ReleasePrototype();

    ES_Object* prototype;
    uint32_t ref_count = 0;
    bool activation_flag = false;
    bool plain_lookup = false;
    // The class name's code (ES_ClassNames), in the bytes the flags leave.
    uint16_t class_code = 0;
    ES_Object* next = nullptr;
    ES_Object* previous = nullptr;
};
