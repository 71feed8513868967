// lang/ecmascript/runtime/objects/ES_ScriptFunction.cpp
// Script functions: the call set-up with activation and arguments objects, construction, source text, and argument conversion.
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"

#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/builtins/ES_ArrayObject.h"
#include "lang/ecmascript/runtime/objects/ES_ActivationObject.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/runtime/ES_FunctionDeclaration.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <cstdint>
#include <new>

ES_ScriptFunction::ES_ScriptFunction(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* function_name)
    : ES_Function(owner, prototype_object, function_name)
{
    ES_Object::PutKnown(this, nullptr, ES_NAME_LENGTH, JS_Value::Number(0), nullptr, true, true, false);
}

ES_ScriptFunction::ES_ScriptFunction(ES_Object* owner, ES_Object* object_prototype, ES_Object* function_prototype,
                                     const Stack<ES_Object*>& chain, ES_FunctionCode* function_code,
                                     JS_Identifier* function_name)
    : ES_Function(owner, function_prototype, function_name),
      code(function_code)
{
    if (code)
        code->AddRef();
    for (uint32_t i = 0; i < chain.Size(); ++i) {
        if (scope_chain.Push(chain[i]))
            chain[i]->AddRef();
    }
    length = code ? code->ParameterCount() : 0;
    ES_Object::PutKnown(this, nullptr, ES_NAME_LENGTH, JS_Value::Number(length), nullptr, true, true, false);
    pending_owner = owner;
    pending_object_prototype = object_prototype;
    // Its FindProperty makes the pending "prototype" first.
    plain_lookup = false;
}

void ES_ScriptFunction::MakePrototypeProperty()
{
    ES_Object* owner = pending_owner;
    ES_Object* object_prototype = pending_object_prototype;
    pending_owner = pending_object_prototype = nullptr;
    plain_lookup = true;
    JS_Identifier* prototype_name = ES_KnownIdentifier(ES_NAME_PROTOTYPE);
    if (!prototype_name)
        return;
    if (auto* prototype_property = new (std::nothrow) ES_NativeObject(owner, object_prototype, "Object")) {
        JS_Value value = JS_Value::Object(prototype_property);
        // Where it was made at the start: after "length", when that is still
        // the first entry. Writable, so that inheritance by assigning a new
        // prototype object works; not deletable.
        uint32_t position = named.Size() > 0 && ES_IsLengthName(named[0].GetName()) ? 1 : 0;
        InsertNamedAt(position, prototype_name, value, false, false, true);
        ES_Object::PutKnown(prototype_property, nullptr, ES_NAME_CONSTRUCTOR, JS_Value::Object(this), nullptr, true,
                            false, false);
    }
}

JS_Property* ES_ScriptFunction::FindProperty(JS_Identifier* name)
{
    if (pending_owner && name == ES_KnownIdentifier(ES_NAME_PROTOTYPE))
        MakePrototypeProperty();
    return ES_NativeObject::FindProperty(name);
}

uint32_t ES_ScriptFunction::CountProperties()
{
    if (pending_owner)
        MakePrototypeProperty();
    return ES_NativeObject::CountProperties();
}

JS_Property& ES_ScriptFunction::PropertyAt(uint32_t position)
{
    if (pending_owner)
        MakePrototypeProperty();
    return ES_NativeObject::PropertyAt(position);
}

ES_ScriptFunction::~ES_ScriptFunction()
{
    ReleaseScopeChain();
    if (code)
        code->Release();
}

void ES_ScriptFunction::ReleaseScopeChain()
{
    while (scope_chain.Size() > 0) {
        ES_Object* object = scope_chain.Top();
        scope_chain.Pop();
        object->Release();
    }
}

void ES_ScriptFunction::Finalise()
{
    pending_owner = pending_object_prototype = nullptr;
    plain_lookup = true;
    ES_NativeObject::Finalise();
    ReleaseScopeChain();
}

// Phase 0 of a call: the activation and arguments objects, the new scope
// chain, and the bindings of functions, variables and parameters.
int ES_ScriptFunction::SetUpCall(ES_Context* context, JS_State& caller)
{
    auto* global = static_cast<ES_GlobalObject*>(context->global_object);
    ES_Object* object_prototype = global->GetStandardObject(ES_STANDARD_OBJECT);
    ES_Object* function_prototype = global->GetStandardObject(ES_STANDARD_FUNCTION);
    // The arguments object is made when "arguments" is first looked up. The
    // spare activations of earlier calls are empty and held by nothing else:
    // no code can tell one from a new one.
    uint32_t spares = context->spare_activation_count;
    ES_ActivationObject* activation = spares ? context->spare_activations[spares - 1] : nullptr;
    if (activation && activation->GetPrototype() == object_prototype) {
        context->spare_activation_count = spares - 1;
        activation->TakeForReuse();
    } else {
        activation = new (std::nothrow) ES_ActivationObject(global, object_prototype);
    }
    // Held while the set-up runs (the scope chain takes its own reference),
    // so that a set-up that fails frees it.
    struct Hold {
        ES_Object* object;
        ~Hold()
        {
            if (object)
                object->Release();
        }
    } hold {activation};
    if (activation)
        activation->AddRef();
    if (!activation || !activation->SetPendingArguments(global, this, caller.values, code->ParameterCount()) ||
        !context->PushScopeChain()) {
        ES_ReportError(context, "out of memory");
        return ES_ERROR;
    }
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    for (uint32_t i = 0; i < scope_chain.Size(); ++i)
        if (chain.Push(scope_chain[i]))
            scope_chain[i]->AddRef();
    if (chain.Push(activation))
        activation->AddRef();

    if (context->language_version < 4) {
        activation->MakeArgumentsObject();
        JS_Value arguments_value;
        ES_Object::GetKnown(activation, ES_NAME_ARGUMENTS, arguments_value, nullptr);
        ES_Object::PutKnown(this, context, ES_NAME_ARGUMENTS, arguments_value, nullptr, false, false, true);
    }

    // Parameters first, then functions (which replace a parameter of the same
    // name), then variables (which replace nothing: a variable of the name
    // of a parameter or function keeps its value).
    uint32_t argument_count = caller.values.Size();
    if (context->language_version >= 4 && code->HasDistinctBindings() &&
        activation->ReserveFreshNamed(code->ParameterCount() + code->DeclarationCount() +
                                      code->DistinctVariableCount())) {
        // Each name once: the entries the puts below would make, in their
        // order, without searching for each name first.
        for (uint32_t i = 0; i < code->ParameterCount(); ++i)
            activation->AppendFreshNamed(code->Parameter(i), i < argument_count ? caller.values[i] : JS_Value(), false);
        uint32_t bound = 0;
        for (; bound < code->DeclarationCount(); ++bound) {
            ES_FunctionDeclaration* declaration = code->Declaration(bound);
            auto* nested = new (std::nothrow) ES_ScriptFunction(global, object_prototype, function_prototype, chain,
                                                                declaration, declaration->GetName());
            if (!nested)
                break;
            activation->AppendFreshNamed(declaration->GetName(), JS_Value::Object(nested), false);
        }
        if (bound == code->DeclarationCount()) {
            for (uint32_t i = 0; i < code->DistinctVariableCount(); ++i)
                activation->AppendFreshNamed(code->DistinctVariable(i), JS_Value(), true);
        } else {
            // Without memory for a function the rest are left unbound, and
            // every variable not bound yet is bound as the general path does.
            for (uint32_t i = 0; i < code->VariableCount(); ++i) {
                JS_Identifier* variable = code->Variable(i);
                if (!activation->FindProperty(variable))
                    activation->Put(context, variable, JS_Value(), nullptr, false, false, true);
            }
        }
        activation->IndexFreshNamed();
        context->PushStatement(code->Body());
        return 1;
    }
    for (uint32_t i = 0; i < code->ParameterCount(); ++i) {
        JS_Identifier* parameter = code->Parameter(i);
        if (i < argument_count)
            activation->Put(context, parameter, caller.values[i], nullptr, false, false, false);
        else if (!activation->FindProperty(parameter))
            activation->Put(context, parameter, JS_Value(), nullptr, false, false, false);
    }

    for (uint32_t i = 0; i < code->DeclarationCount(); ++i) {
        ES_FunctionDeclaration* declaration = code->Declaration(i);
        auto* nested = new (std::nothrow)
            ES_ScriptFunction(global, object_prototype, function_prototype, chain, declaration, declaration->GetName());
        if (!nested)
            break;
        activation->Put(context, declaration->GetName(), JS_Value::Object(nested), nullptr, false, false, false);
    }
    for (uint32_t i = 0; i < code->VariableCount(); ++i) {
        JS_Identifier* variable = code->Variable(i);
        if (!activation->FindProperty(variable))
            activation->Put(context, variable, JS_Value(), nullptr, false, false, true);
    }
    context->PushStatement(code->Body());
    return 1;
}

// The body has completed: unlink "arguments" and pop the call's scope chain.
int ES_ScriptFunction::FinishCall(ES_Context* context, int status)
{
    if (context->language_version < 4)
        ES_Object::PutKnown(this, context, ES_NAME_ARGUMENTS, JS_Value(), nullptr, false, false, false);
    Stack<ES_Object*>& chain = context->CurrentScopeChain();
    if (chain.Size()) {
        ES_Object* top = chain.Top();
        if (top->IsActivationObject() && static_cast<ES_ActivationObject*>(top)->HasPendingArguments()) {
            // Never looked at, and no code can look at it any more: an
            // activation is innermost only while its own call runs, and the
            // functions made in it find their own "arguments" first.
            static_cast<ES_ActivationObject*>(top)->DropPendingArguments();
        } else {
            ES_Object::PutKnown(top, context, ES_NAME_ARGUMENTS, JS_Value(), nullptr, false, false, false);
        }
        // Held by this chain alone (no function made in the call, no
        // arguments object and no reference keeps it), the activation is
        // emptied and kept for the next call instead of being destroyed.
        if (context->spare_activation_count < ES_Context::kMaxSpareActivations && top->IsActivationObject() &&
            top->RefCount() == 1) {
            auto* activation = static_cast<ES_ActivationObject*>(top);
            chain.Pop();
            context->spare_activations[context->spare_activation_count++] = activation;
            activation->EmptyForReuse();
        }
    }
    context->PopScopeChain();
    return status;
}

int ES_ScriptFunction::Call(ES_Context* context, JS_State& caller, JS_State& state)
{
    if (!code || !code->Body())
        return ES_NORMAL;
    if (state.phase == 0)
        return SetUpCall(context, caller);
    return FinishCall(context, state.child_status);
}

int ES_ScriptFunction::Construct(ES_Context* context, JS_State& caller, JS_State& state)
{
    int status;
    if (state.phase == 0) {
        auto* global = static_cast<ES_GlobalObject*>(context->global_object);
        JS_Value prototype_value;
        ES_Object::GetKnown(this, ES_NAME_PROTOTYPE, prototype_value, nullptr);
        ES_Object* prototype_object =
            prototype_value.IsObject() ? prototype_value.GetObject() : global->GetStandardObject(ES_STANDARD_OBJECT);
        auto* object = new (std::nothrow) ES_NativeObject(global, prototype_object, "Object");
        if (!object || !context->PushThisObject(object)) {
            delete object;
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        status = Call(context, caller, state);
        if (status >= 0)
            return status;
    } else {
        status = Call(context, caller, state);
        if (status >= 0)
            return status;
    }
    if (status == ES_THROW || status == ES_ERROR) {
        context->PopThisObject();
        return status;
    }
    if (!(status == ES_RETURN && state.values.Size() && state.values.Top().IsObject()))
        state.values.Push(JS_Value::Object(context->ThisObject()));
    context->PopThisObject();
    return ES_RETURN;
}

void ES_ScriptFunction::AppendSourceText(ES_StringBuffer& buffer)
{
    ES_PrintFunctionSource(buffer, name, code);
}

void ES_PrintFunctionSource(ES_StringBuffer& buffer, JS_Identifier* name, ES_FunctionCode* code)
{
    buffer.Append("function ");
    if (name)
        buffer.Append(name->Text());
    buffer.Append("(");
    for (uint32_t i = 0; code && i < code->ParameterCount(); ++i) {
        if (i)
            buffer.Append(", ");
        buffer.Append(code->Parameter(i)->Text());
    }
    buffer.Append(") ");
    if (code && code->Body())
        code->Body()->PrintStatement(buffer);
}

int ConvertArguments(ES_Context* context, JS_State& arguments, JS_State& state, const char* signature,
                     uint32_t letter_limit)
{
    uint32_t n = arguments.values.Size();
    if (n == 0)
        return 0;
    auto letter = [&](uint32_t i) -> char {
        if (!signature)
            return 0;
        return signature[i < letter_limit ? i : letter_limit];
    };
    auto convert = [](JS_Value& value, char l) {
        if (l == 'n')
            ToNumber(value);
        else if (l == 's')
            ToString(value);
        else if (l == 'b')
            value.SetBoolean(ToBoolean(value));
    };
    auto needs_primitive = [](char l, const JS_Value& value) { return (l == 'n' || l == 's') && value.IsObject(); };
    auto hint = [](char l) { return l == 'n' ? ES_KIND_TO_NUMBER_HINT : ES_KIND_TO_STRING_HINT; };

    // Left to right, as the language evaluates: argument i becomes value i.
    // An object to be made primitive is copied to its slot and converted by
    // a child step; phase i + 1 takes its primitive back into slot i.
    uint32_t next = 0;
    if (state.phase > 0) {
        if (state.child_status == ES_THROW || state.child_status == ES_ERROR)
            return state.child_status;
        uint32_t i = uint32_t(state.phase) - 1;
        if (state.values.Size() != i + 2) {
            ES_ReportError(context, "internal error: argument conversion lost its place");
            return ES_ERROR;
        }
        state.values[i] = state.values.Top();
        state.values.Pop();
        convert(state.values[i], letter(i));
        next = i + 1;
    }
    for (uint32_t i = next; i < n; ++i) {
        char l = letter(i);
        const JS_Value& argument = arguments.values[i];
        if (!state.values.Push(argument)) {
            ES_ReportError(context, "out of memory");
            return ES_ERROR;
        }
        if (needs_primitive(l, argument)) {
            if (i + 1 > uint32_t(INT32_MAX)) {
                ES_ReportError(context, "too many arguments to convert");
                return ES_ERROR;
            }
            if (!context->PushConversion(hint(l), i)) {
                ES_ReportError(context, "out of memory");
                return ES_ERROR;
            }
            return int(i + 1);
        }
        convert(state.values.Top(), l);
    }
    return 0;
}
