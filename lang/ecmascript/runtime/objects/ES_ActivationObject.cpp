// lang/ecmascript/runtime/objects/ES_ActivationObject.cpp
// A call's activation: its arguments object made on the first lookup of "arguments".
#include "lang/ecmascript/runtime/objects/ES_ActivationObject.h"

#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"

#include <new>

// Puts off building a call's arguments object: SetPendingArguments stores the raw material, and
// the three property overrides turn it into a real object before they pass on to ES_NativeObject.
// A non-null pending_callee marks that something is pending, and it carries one counted reference.
// MakeArgumentsObject consumes that state, while the destructor, Finalise and EmptyForReuse
// discard it through DropPendingArguments.
ES_ActivationObject::~ES_ActivationObject()
{
    if (pending_callee || pending_extra.Size() > 0)
        DropPendingArguments();
}

void ES_ActivationObject::Finalise()
{
    DropPendingArguments();
    ES_NativeObject::Finalise();
}

void ES_ActivationObject::EmptyForReuse()
{
    DropPendingArguments();
    DropNameIndex();
    indexed.Clear();
    named.Clear();
}

void ES_ActivationObject::DropPendingArguments()
{
    // The field is null before Release runs, so if the release leads back here nothing is pending
    // and the function is not released twice.
    ES_ScriptFunction* callee = pending_callee;
    pending_callee = nullptr;
    pending_count = 0;
    while (pending_extra.Size() > 0)
        pending_extra.Pop();
    if (callee)
        callee->Release();
}

int ES_ActivationObject::SetPendingArguments(ES_GlobalObject* global, ES_ScriptFunction* callee,
                                             const NewStack<JS_Value>& arguments, uint32_t parameter_count)
{
    if (pending_callee || pending_extra.Size() > 0)
        DropPendingArguments();
    // With 2 parameters and 5 arguments this keeps arguments 2, 3 and 4 as extras 0, 1 and 2; with
    // 5 parameters and 2 arguments it keeps none.
    for (uint32_t i = parameter_count; i < arguments.Size(); ++i) {
        if (!pending_extra.Push(arguments[i])) {
            DropPendingArguments();
            return 0;
        }
    }
    callee->AddRef();
    pending_global = global;
    pending_callee = callee;
    pending_count = arguments.Size();
    return 1;
}

JS_Property* ES_ActivationObject::FindProperty(JS_Identifier* name)
{
    if (pending_callee && name == ES_KnownIdentifier(ES_NAME_ARGUMENTS))
        MakeArgumentsObject();
    return ES_NativeObject::FindProperty(name);
}

uint32_t ES_ActivationObject::CountProperties()
{
    if (pending_callee)
        MakeArgumentsObject();
    return ES_NativeObject::CountProperties();
}

JS_Property& ES_ActivationObject::PropertyAt(uint32_t position)
{
    if (pending_callee)
        MakeArgumentsObject();
    return ES_NativeObject::PropertyAt(position);
}

int ES_ActivationObject::MakeArgumentsObject()
{
    if (!pending_callee)
        return 1;
    // Taken off first: the puts below look "arguments" up again.
    ES_ScriptFunction* callee = pending_callee;
    pending_callee = nullptr;
    JS_Value callee_value = JS_Value::Object(callee);
    // callee_value already holds the function, which keeps it alive for GetCode after this
    // release.
    callee->Release();
    uint32_t count = pending_count;
    NewStack<JS_Value> extra(static_cast<NewStack<JS_Value>&&>(pending_extra));
    pending_count = 0;

    // The arguments object is an ordinary object: its "length" stays the
    // count passed, whatever indices are written later.
    ES_GlobalObject* global = pending_global;
    ES_Object* object_prototype = global->GetStandardObject(ES_STANDARD_OBJECT);
    auto* arguments = new (std::nothrow) ES_NativeObject(global, object_prototype, "Object");
    // The pending state is already used up here, so a later lookup does not try again.
    if (!arguments)
        return 0;
    JS_Value arguments_value = JS_Value::Object(arguments);
    ES_Object::PutKnown(this, nullptr, ES_NAME_ARGUMENTS, arguments_value, nullptr, false, false, true);
    ES_Object::PutKnown(arguments, nullptr, ES_NAME_CALLEE, callee_value, nullptr, true, false, false);
    ES_FunctionCode* code = callee->GetCode();
    uint32_t parameter_count = code ? code->ParameterCount() : 0;
    // Only arguments actually passed get an alias: 2 arguments for 3 parameters give indices 0 and
    // 1.
    for (uint32_t i = 0; i < count && i < parameter_count; ++i) {
        JS_Value alias;
        alias.SetReference(this, code->Parameter(i));
        arguments->PutIndex(i, alias, nullptr, false, false, false);
    }
    // Undoes the shift made by SetPendingArguments: with 2 parameters, index 4 reads extra[2]. The
    // parameter count must be the one used there.
    for (uint32_t i = parameter_count; i < count; ++i)
        arguments->PutIndex(i, extra[i - parameter_count], nullptr, false, false, false);
    ES_Object::PutKnown(arguments, nullptr, ES_NAME_LENGTH, JS_Value::Number(count), nullptr, true, false, false);
    return 1;
}
