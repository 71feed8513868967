// lang/ecmascript/runtime/objects/ES_GlobalObject.cpp
// Building the standard library into a global object, its standard-object slots, and the two-pass teardown of its object list.
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"

#include "lang/ecmascript/builtins/ES_ArrayConstructor.h"
#include "lang/ecmascript/builtins/ES_ArrayObject.h"
#include "lang/ecmascript/builtins/ES_BooleanConstructor.h"
#include "lang/ecmascript/builtins/ES_BooleanObject.h"
#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/builtins/ES_DateConstructor.h"
#include "lang/ecmascript/builtins/ES_DateObject.h"
#include "lang/ecmascript/builtins/ES_ErrorConstructor.h"
#include "lang/ecmascript/builtins/ES_FunctionConstructor.h"
#include "lang/ecmascript/builtins/ES_FunctionPrototype.h"
#include "lang/ecmascript/builtins/ES_GlobalFunctions.h"
#include "lang/ecmascript/builtins/ES_MathObject.h"
#include "lang/ecmascript/builtins/ES_NativeErrorObject.h"
#include "lang/ecmascript/builtins/ES_NumberConstructor.h"
#include "lang/ecmascript/builtins/ES_NumberObject.h"
#include "lang/ecmascript/builtins/ES_ObjectConstructor.h"
#include "lang/ecmascript/text/ES_RegExpConstructor.h"
#include "lang/ecmascript/text/ES_RegExpObject.h"
#include "lang/ecmascript/text/ES_StringConstructor.h"
#include "lang/ecmascript/text/ES_StringObject.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <new>

namespace {
// Fills a new global object with prototypes, constructors, global names and native errors, and
// takes it all apart again on destruction. InitStandardObjects runs the Install steps in a fixed
// order, because each reads slots that earlier ones filled; an allocation that fails leaves a null
// slot, which the later puts pass over. Prototype and native error slots hold counted references,
// while constructor slots hold plain pointers. The destructor first empties properties and slots,
// then walks the list of owned objects to break their cycles. ES_ErrorValue and
// ES_GetStandardObject read the slots at run time.
constexpr bool kDontEnum = true;

// Puts a value on an object during set-up (the host is never asked).
void SetUpPut(ES_NativeObject* object, const char* name, const JS_Value& value, bool dont_enum, bool read_only,
              bool dont_delete)
{
    // A name that cannot be interned is skipped without a report, so set-up carries on with that
    // one property absent.
    JS_Identifier* identifier = JS_Identifier::Intern(name);
    // The qualified call picks ES_NativeObject's Put whatever the object's class is; the global
    // object is itself a host object, so an ordinary virtual call could end up in an override.
    if (identifier)
        object->ES_NativeObject::Put(nullptr, identifier, value, nullptr, dont_enum, read_only, dont_delete);
}

void SetUpPutObject(ES_NativeObject* object, const char* name, ES_Object* target, bool dont_enum, bool read_only,
                    bool dont_delete)
{
    // Callers pass results of failed allocations straight in; a null on either side just means no
    // property is made.
    if (!object || !target)
        return;
    JS_Value value;
    value.SetObject(target);
    SetUpPut(object, name, value, dont_enum, read_only, dont_delete);
}

// A constructor's own "prototype" and "length" (DontEnum, ReadOnly, DontDelete).
template <typename Constructor>
Constructor* MakeConstructor(ES_GlobalObject* global, const char* name, ES_Object* prototype_object, int length)
{
    JS_Identifier* identifier = JS_Identifier::Intern(name);
    if (!identifier)
        return nullptr;
    // A temporary hold on the name for the time of the construction. It is given back before the
    // null check below, so the count balances whether or not the allocation worked.
    identifier->AddRef();
    // The prototype of the new constructor comes from the Function slot, which must therefore be
    // filled before the first constructor is made.
    auto* constructor =
        new (std::nothrow) Constructor(global, global->GetStandardObject(ES_STANDARD_FUNCTION), identifier);
    identifier->Release();
    if (!constructor)
        return nullptr;
    SetUpPutObject(constructor, "prototype", prototype_object, true, true, true);
    SetUpPut(constructor, "length", JS_Value::Number(length), true, true, true);
    return constructor;
}

// Indexed by native error kind: InstallNativeErrors stores the error named at position i in slot
// i, so the order here must match the order of the kinds.
const char* const kNativeErrorNames[ES_NATIVE_ERROR_COUNT] = {
    "ConversionError", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError"};
}  // namespace

void ES_GlobalObject::InitStandardObjects()
{
    SetHostHandle(nullptr);
    // Made with a null prototype, since this object is where prototype chains end. It must come
    // first, as the other prototypes are built on it.
    auto* object_prototype = new (std::nothrow) ES_NativeObject(this, nullptr, "Object");
    SetStandardObject(ES_STANDARD_OBJECT, object_prototype);
    JS_Identifier* function_name = JS_Identifier::Intern("Function");
    // Without its name the function prototype is not made at all, and the Function slot is then
    // set to null.
    ES_FunctionPrototype* function_prototype =
        function_name ? new (std::nothrow) ES_FunctionPrototype(this, object_prototype, function_name) : nullptr;
    SetStandardObject(ES_STANDARD_FUNCTION, function_prototype);
    if (object_prototype)
        InstallBuiltinTable(object_prototype, ES_ObjectConstructor::kPrototypeMethods,
                            ES_ObjectConstructor::kPrototypeMethodCount, this);
    if (function_prototype)
        InstallBuiltinTable(function_prototype, ES_FunctionPrototype::kMethods, ES_FunctionPrototype::kMethodCount,
                            this);
    // Prototypes go before constructors, because MakeConstructor is handed the finished prototype;
    // constructors go before the global properties, which publish them by name. The native errors
    // need only the Error prototype.
    InstallPrototypes();
    InstallConstructors();
    InstallGlobalProperties();
    InstallNativeErrors();
    // A new object's count starts at 0; this reference is taken once set-up is complete and keeps
    // the finished global object alive.
    AddRef();
}

void ES_GlobalObject::InstallPrototypes()
{
    ES_Object* object_prototype = GetStandardObject(ES_STANDARD_OBJECT);
    auto* number_prototype = new (std::nothrow) ES_NumberObject(this, object_prototype);
    SetStandardObject(ES_STANDARD_NUMBER, number_prototype);
    if (number_prototype)
        InstallBuiltinTable(number_prototype, ES_NumberConstructor::kPrototypeMethods,
                            ES_NumberConstructor::kPrototypeMethodCount, this);
    // No method table is installed here: the two Boolean methods are added in InstallConstructors.
    SetStandardObject(ES_STANDARD_BOOLEAN, new (std::nothrow) ES_BooleanObject(this, object_prototype));
    auto* array_prototype = new (std::nothrow) ES_ArrayObject(this, object_prototype);
    SetStandardObject(ES_STANDARD_ARRAY, array_prototype);
    if (array_prototype)
        InstallBuiltinTable(array_prototype, ES_ArrayConstructor::kPrototypeMethods,
                            ES_ArrayConstructor::kPrototypeMethodCount, this);
    auto* string_prototype = new (std::nothrow) ES_StringObject(this, object_prototype);
    SetStandardObject(ES_STANDARD_STRING, string_prototype);
    if (string_prototype)
        InstallBuiltinTable(string_prototype, ES_StringConstructor::kPrototypeMethods,
                            ES_StringConstructor::kPrototypeMethodCount, this);
    // The prototype is itself a Date object, with NaN as its time value.
    auto* date_prototype = new (std::nothrow) ES_DateObject(this, object_prototype, ES_NaN);
    SetStandardObject(ES_STANDARD_DATE, date_prototype);
    if (date_prototype)
        InstallBuiltinTable(date_prototype, ES_DateConstructor::kPrototypeMethods,
                            ES_DateConstructor::kPrototypeMethodCount, this);
    // RegExp.prototype is itself a RegExp (the empty pattern, no flags) of class "Object".
    auto* regexp_prototype =
        new (std::nothrow) ES_RegExpObject(this, object_prototype, nullptr, "", 0, false, false, false, "Object");
    // RegExp is not among the standard kinds, so its prototype and constructor have slots and
    // setters of their own.
    SetRegExpPrototype(regexp_prototype);
    if (regexp_prototype)
        InstallBuiltinTable(regexp_prototype, ES_RegExpConstructor::kPrototypeMethods,
                            ES_RegExpConstructor::kPrototypeMethodCount, this);
    auto* error_prototype = new (std::nothrow) ES_NativeObject(this, object_prototype, "Error");
    SetStandardObject(ES_STANDARD_ERROR, error_prototype);
    if (error_prototype) {
        // One value serves both texts in turn: each put is finished before the value is given its
        // next text. Neither property is ReadOnly or DontDelete, so scripts may replace or remove
        // them.
        JS_Value text;
        text.SetStringText("Error");
        SetUpPut(error_prototype, "name", text, kDontEnum, false, false);
        text.SetStringText("");
        SetUpPut(error_prototype, "message", text, kDontEnum, false, false);
        InstallBuiltinTable(error_prototype, ES_ErrorConstructor::kPrototypeMethods,
                            ES_ErrorConstructor::kPrototypeMethodCount, this);
    }
}

void ES_GlobalObject::InstallConstructors()
{
    SetStandardConstructor(
        ES_STANDARD_OBJECT,
        MakeConstructor<ES_ObjectConstructor>(this, "Object", GetStandardObject(ES_STANDARD_OBJECT), 1));
    SetStandardConstructor(
        ES_STANDARD_FUNCTION,
        MakeConstructor<ES_FunctionConstructor>(this, "Function", GetStandardObject(ES_STANDARD_FUNCTION), 1));
    SetStandardConstructor(
        ES_STANDARD_NUMBER,
        MakeConstructor<ES_NumberConstructor>(this, "Number", GetStandardObject(ES_STANDARD_NUMBER), 1));
    SetStandardConstructor(
        ES_STANDARD_BOOLEAN,
        MakeConstructor<ES_BooleanConstructor>(this, "Boolean", GetStandardObject(ES_STANDARD_BOOLEAN), 1));
    SetStandardConstructor(
        ES_STANDARD_ARRAY,
        MakeConstructor<ES_ArrayConstructor>(this, "Array", GetStandardObject(ES_STANDARD_ARRAY), 1));
    // The length 7 counts the parameters of the long form, from year to millisecond.
    SetStandardConstructor(ES_STANDARD_DATE,
                           MakeConstructor<ES_DateConstructor>(this, "Date", GetStandardObject(ES_STANDARD_DATE), 7));
    SetStandardConstructor(
        ES_STANDARD_STRING,
        MakeConstructor<ES_StringConstructor>(this, "String", GetStandardObject(ES_STANDARD_STRING), 1));
    SetRegExpConstructor(MakeConstructor<ES_RegExpConstructor>(this, "RegExp", GetRegExpPrototype(), 2));
    SetStandardConstructor(
        ES_STANDARD_ERROR,
        MakeConstructor<ES_ErrorConstructor>(this, "Error", GetStandardObject(ES_STANDARD_ERROR), 1));
    // Math is a plain object rather than a constructor, so it gets neither "prototype" nor
    // "length" and is stored apart from the standard constructors.
    SetMath(new (std::nothrow) ES_MathObject(this, GetStandardObject(ES_STANDARD_OBJECT)));

    // Each prototype's "constructor" names its constructor.
    for (int kind = 0; kind < ES_STANDARD_KIND_COUNT; ++kind)
        SetUpPutObject(static_cast<ES_NativeObject*>(GetStandardObject(kind)), "constructor",
                       GetStandardConstructor(kind), kDontEnum, false, false);
    // Constructor and prototype now refer to each other, a cycle that reference counts alone do
    // not undo; the Finalise pass in ReleaseOwnedObjects cuts it. The same holds for the pairs
    // linked in the loop above.
    SetUpPutObject(static_cast<ES_NativeObject*>(GetRegExpPrototype()), "constructor", GetRegExpConstructor(),
                   kDontEnum, false, false);

    // Boolean.prototype's two methods, made one by one.
    if (auto* boolean_prototype = static_cast<ES_NativeObject*>(GetStandardObject(ES_STANDARD_BOOLEAN))) {
        // Both Boolean methods run the same handler, PrototypeMethod; the last argument tells it
        // which of the two was called.
        SetUpPutObject(boolean_prototype, "toString",
                       ES_MakeBuiltin(this, "toString", ES_BooleanConstructor::PrototypeMethod, 0,
                                      ES_BooleanConstructor::TO_STRING),
                       kDontEnum, false, false);
        SetUpPutObject(
            boolean_prototype, "valueOf",
            ES_MakeBuiltin(this, "valueOf", ES_BooleanConstructor::PrototypeMethod, 0, ES_BooleanConstructor::VALUE_OF),
            kDontEnum, false, false);
    }
    // String.fromCharCode goes on the String constructor once there is one.
    if (auto* string_constructor = static_cast<ES_NativeObject*>(GetStandardConstructor(ES_STANDARD_STRING)))
        SetUpPutObject(string_constructor, "fromCharCode",
                       ES_MakeBuiltin(this, "fromCharCode", ES_StringFromCharCode, 1, -1), kDontEnum, false, false);
}

void ES_GlobalObject::InstallGlobalProperties()
{
    // These three are DontEnum and DontDelete but not ReadOnly: a script can assign to them but
    // not delete them.
    SetUpPut(this, "NaN", JS_Value::Number(ES_NaN), kDontEnum, false, true);
    SetUpPut(this, "Infinity", JS_Value::Number(ES_Infinity), kDontEnum, false, true);
    SetUpPut(this, "undefined", JS_Value(), kDontEnum, false, true);
    InstallBuiltinTable(this, kGlobalFunctions, kGlobalFunctionCount, this);
    // Math and RegExp have no standard kind.
    constexpr int kMath = -1, kRegExp = -2;
    static const struct {
        const char* name;
        int kind;
    } kNames[] = {{"Object", ES_STANDARD_OBJECT},
                  {"Function", ES_STANDARD_FUNCTION},
                  {"String", ES_STANDARD_STRING},
                  {"Boolean", ES_STANDARD_BOOLEAN},
                  {"Array", ES_STANDARD_ARRAY},
                  {"Number", ES_STANDARD_NUMBER},
                  {"Math", kMath},
                  {"Date", ES_STANDARD_DATE},
                  {"RegExp", kRegExp},
                  {"Error", ES_STANDARD_ERROR}};
    for (const auto& entry : kNames) {
        // The two negative markers are sorted out before GetStandardConstructor is asked; being
        // below 0 they cannot collide with a slot index.
        ES_Object* value = entry.kind == kMath ? GetMath()
            : entry.kind == kRegExp            ? GetRegExpConstructor()
                                               : GetStandardConstructor(entry.kind);
        // A constructor that could not be made is null here, and its name is then simply not
        // defined on the global object.
        SetUpPutObject(this, entry.name, value, kDontEnum, false, false);
    }
}

void ES_GlobalObject::InstallNativeErrors()
{
    ES_Object* error_prototype = GetStandardObject(ES_STANDARD_ERROR);
    for (int kind = 0; kind < ES_NATIVE_ERROR_COUNT; ++kind) {
        JS_Identifier* name = JS_Identifier::Intern(kNativeErrorNames[kind]);
        if (!name)
            continue;
        name->AddRef();
        // Each error kind gets a prototype of its own that inherits from the Error prototype, so a
        // property put on one kind's prototype does not show on the others.
        auto* prototype_object = new (std::nothrow) ES_NativeObject(this, error_prototype, "Error");
        auto* error =
            prototype_object ? new (std::nothrow) ES_NativeErrorObject(this, prototype_object, name) : nullptr;
        name->Release();
        // The slot takes its own reference. If either object could not be made, error is null and
        // the slot stays empty, which ES_ErrorValue answers with undefined.
        SetNativeError(kind, error);
    }
}

// Starts without owner or prototype; the prototype link is set when SetStandardObject fills the
// Object slot.
ES_GlobalObject::ES_GlobalObject() : ES_HostObject(nullptr, nullptr, "Object", nullptr)
{
}

ES_GlobalObject::~ES_GlobalObject()
{
    // Objects that hold the global object let go of it during the teardown;
    // this hold keeps those releases from destroying it a second time.
    AddRef();
    // The slots go before the owned objects: once their references are given back, what still
    // holds an object is another object or an outside holder, and the walk that follows deals with
    // both.
    ReleaseStandardObjects();
    ReleaseOwnedObjects();
    // Objects released while another destruction was running must not
    // outlive the owner they may still reach.
    DestroyDoomedObjects();
}

void ES_GlobalObject::ReleaseStandardObjects()
{
    ClearProperties();
    // Each slot is emptied before its object is released, so code that runs during the release and
    // reads the slot finds null and not an object being destroyed. The next loop does the same.
    for (ES_Object*& error : native_errors) {
        ES_Object* object = error;
        error = nullptr;
        if (object)
            object->Release();
    }
    for (ES_Object*& object : standard_objects) {
        ES_Object* old = object;
        object = nullptr;
        if (old)
            old->Release();
    }
    // These slots were filled without AddRef, so they are cleared without Release; a Release here
    // would take away a reference that belongs to someone else.
    for (ES_Object*& object : standard_constructors)
        object = nullptr;
    regexp_constructor = nullptr;
    SetRegExpPrototype(nullptr);
    math = nullptr;
    // The global object's own link to the Object prototype is a second reference beside the
    // slot's, and is given back separately.
    ReleasePrototype();
}

void ES_GlobalObject::ReleaseOwnedObjects()
{
    // Hold every owned object, then let each release what it holds: this
    // cuts every cycle while no object can die half-way through the walk.
    for (ES_Object* object = next; object; object = object->GetNext())
        object->AddRef();
    for (ES_Object* object = next; object; object = object->GetNext())
        object->Finalise();
    // Drop the hold; an object that nothing else keeps is destroyed and
    // unlinks itself, so the next one is taken first.
    for (ES_Object* object = next; object;) {
        // The following object still carries the hold from the first walk, so releasing this one
        // cannot destroy it and the saved pointer stays good.
        ES_Object* following = object->GetNext();
        object->Release();
        object = following;
    }
    DestroyDoomedObjects();
    // What is left is still held from outside and outlives its owner.
    UnlinkOwnedObjects();
}

void ES_GlobalObject::SetStandardObject(int kind, ES_Object* object)
{
    if (kind < 0 || kind >= ES_STANDARD_KIND_COUNT)
        return;
    // The slot holds a reference: objects made from a prototype hold it
    // too, and a prototype nothing else holds (Date's before its
    // constructor exists) must outlive them.
    if (object)
        object->AddRef();
    // The new object is held before the old one is released. Setting the object that is already in
    // the slot thus takes a count of 1 to 2 and back to 1, never through 0.
    ES_Object* old = standard_objects[kind];
    standard_objects[kind] = object;
    if (old)
        old->Release();
    // The Object prototype is also the prototype of the global object itself. A new one goes from
    // count 0 to 1 for the slot and to 2 for this link, and again the hold comes before the old
    // link is released.
    if (kind == ES_STANDARD_OBJECT) {
        if (object)
            object->AddRef();
        ReleasePrototype();
        prototype = object;
    }
}

void ES_GlobalObject::SetRegExpPrototype(ES_Object* object)
{
    // Same order as in SetStandardObject: hold the new, then release the old. Null is allowed and
    // empties the slot, as the teardown does.
    if (object)
        object->AddRef();
    ES_Object* old = regexp_prototype;
    regexp_prototype = object;
    if (old)
        old->Release();
}

ES_Object* ES_GlobalObject::GetStandardConstructor(int kind) const
{
    return kind >= 0 && kind < ES_STANDARD_KIND_COUNT ? standard_constructors[kind] : nullptr;
}

void ES_GlobalObject::SetStandardConstructor(int kind, ES_Object* object)
{
    // Stores the pointer without counting it, unlike SetStandardObject, which is why replacing an
    // entry releases nothing. A kind out of range is ignored.
    if (kind >= 0 && kind < ES_STANDARD_KIND_COUNT)
        standard_constructors[kind] = object;
}

ES_Object* ES_GlobalObject::GetNativeError(int kind) const
{
    // A kind out of range reads as null, the same answer as for an error that could not be made,
    // so callers need only one check.
    return kind >= 0 && kind < ES_NATIVE_ERROR_COUNT ? native_errors[kind] : nullptr;
}

void ES_GlobalObject::SetNativeError(int kind, ES_Object* object)
{
    if (kind < 0 || kind >= ES_NATIVE_ERROR_COUNT)
        return;
    if (object)
        object->AddRef();
    ES_Object* old = native_errors[kind];
    native_errors[kind] = object;
    if (old)
        old->Release();
}

JS_Value ES_ErrorValue(ES_Context* context)
{
    auto* global = static_cast<ES_GlobalObject*>(context->global_object);
    ES_Object* error = global ? global->GetNativeError(context->error_kind) : nullptr;
    // Without a global object, or without an error object for this kind, the result is the
    // undefined value.
    if (!error)
        return JS_Value();
    JS_Value message;
    message.SetStringText(context->error_message);
    // The message is put on the one error object kept for this kind; no new object is made for
    // each error, so two errors of the same kind yield the same object.
    ES_Object::PutByText(error, context, "message", message, nullptr, false, false, false);
    return JS_Value::Object(error);
}

ES_Object* ES_GetStandardObject(ES_Object* global, int kind)
{
    // Every context's global object is an ES_GlobalObject.
    auto* g = static_cast<ES_GlobalObject*>(global);
    // A cast of a null pointer stays null, so testing after the cast is enough.
    return g ? g->GetStandardObject(kind) : nullptr;
}
