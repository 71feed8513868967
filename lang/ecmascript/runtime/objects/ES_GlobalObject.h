// lang/ecmascript/runtime/objects/ES_GlobalObject.h
// The global object of a script environment: owner of every object in it, holder of the standard objects, and the teardown that frees cycles.
#pragma once

#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/runtime/objects/ES_HostObject.h"

// Native error objects the engine throws as values.
enum ES_NativeErrorKind : int {
    ES_CONVERSION_ERROR = 0,
    ES_EVAL_ERROR,
    ES_RANGE_ERROR,
    ES_REFERENCE_ERROR,
    ES_SYNTAX_ERROR,
    ES_TYPE_ERROR,
    ES_URI_ERROR,
    ES_NATIVE_ERROR_COUNT
};

// The global object is a host object: once the host gave it the window's
// handle, names it does not hold are asked of the host.
//
// Every object of the environment is made with the global object as owner
// and so sits on its object list. Deleting the global object clears its own
// properties, then finalises every owned object (cutting reference cycles)
// and releases them; objects still held from outside survive, unlinked.
class ES_GlobalObject : public ES_HostObject {
public:
    // An empty global object without prototype, class "Object", no host
    // handle. InitStandardObjects then builds the standard library.
    ES_GlobalObject();
    ~ES_GlobalObject() override;

    // Builds the standard prototypes, constructors, global properties and
    // functions and the native error objects, and takes the first reference
    // to the global object.
    void InitStandardObjects();

    // Releases the standard objects and every own property (the first step
    // of the teardown).
    virtual void ReleaseStandardObjects();

    // The standard prototype of a kind; Object.prototype for unknown kinds.
    // Null while the standard objects are not installed.
    ES_Object* GetStandardObject(int kind) const
    {
        return standard_objects[kind >= 0 && kind < ES_STANDARD_KIND_COUNT ? kind : ES_STANDARD_OBJECT];
    }
    // Records a standard prototype, holding a reference to it (objects made
    // from it hold it as well, and it must outlive them). Object.prototype
    // also becomes the global object's prototype.
    void SetStandardObject(int kind, ES_Object* object);

    // The constructor object of a kind (Object and Array are used by object
    // and array literals); no reference is held. Null when not installed.
    ES_Object* GetStandardConstructor(int kind) const;
    void SetStandardConstructor(int kind, ES_Object* object);

    // A native error object (one reference held). Null when not installed.
    ES_Object* GetNativeError(int kind) const;
    void SetNativeError(int kind, ES_Object* object);

    // RegExp's prototype (a reference held, as for the standard prototypes)
    // and constructor, which have no standard kind, and the Math object (no
    // reference held).
    ES_Object* GetRegExpPrototype() const { return regexp_prototype; }
    void SetRegExpPrototype(ES_Object* object);
    ES_Object* GetRegExpConstructor() const { return regexp_constructor; }
    void SetRegExpConstructor(ES_Object* object) { regexp_constructor = object; }
    ES_Object* GetMath() const { return math; }
    void SetMath(ES_Object* object) { math = object; }

private:
    void ReleaseOwnedObjects();
    void InstallPrototypes();
    void InstallConstructors();
    void InstallGlobalProperties();
    void InstallNativeErrors();

    ES_Object* standard_objects[ES_STANDARD_KIND_COUNT] = {};
    ES_Object* standard_constructors[ES_STANDARD_KIND_COUNT] = {};
    ES_Object* native_errors[ES_NATIVE_ERROR_COUNT] = {};
    ES_Object* regexp_prototype = nullptr;
    ES_Object* regexp_constructor = nullptr;
    ES_Object* math = nullptr;
};

// The value an engine error of the context becomes when it is thrown: the
// native error object of the newest error's kind, its "message" set to the
// error's message; undefined when that object is not installed.
JS_Value ES_ErrorValue(ES_Context* context);
