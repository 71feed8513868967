// lang/ecmascript/ES_EngineAPI.cpp
// The engine API: global objects, value exchange with the host, properties, host objects, contexts and function calls.
#include "lang/ecmascript/ES_EngineAPI.h"
#include "lang/ecmascript/ES_ValueExchange.h"

#include "lang/ecmascript/runtime/ES_Context.h"

#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/runtime/ES_CallResultStatement.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/builtins/ES_FunctionConstructor.h"
#include "lang/ecmascript/runtime/ES_FunctionDeclaration.h"
#include "lang/ecmascript/parser/ES_ParseState.h"
#include "lang/ecmascript/parser/ES_Program.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/objects/ES_HostFunction.h"
#include "lang/ecmascript/runtime/values/ES_StringBuffer.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/JS_State.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
// The string most recently handed to the host by ES_GetProperty or
// ES_GetResult, held so that its text outlives the value it came from.
ES_StringBuffer* g_handed_out = nullptr;

// Converts a value for the host and keeps its string alive. The host may rely on the text only
// until the next hand-out, because g_handed_out holds one string at a time; handing out a
// non-string drops the old one too.
void HandOut(ES_HostValue* result, const JS_Value& value)
{
    ES_StringBuffer* previous = g_handed_out;
    g_handed_out = nullptr;
    if (value.IsString() && value.GetString()) {
        g_handed_out = value.GetString();
        g_handed_out->AddRef();
    }
    ES_ValueToHostValue(*result, value);
    // Released last, after the new reference is taken, so handing out the same string twice in a
    // row cannot free it in between.
    if (previous)
        previous->Release();
}
}  // namespace

void ES_SetHostCallbacks(const HostInterfaceTable* table, ES_ErrorCallback callback)
{
    ES_HostObject::SetTable(table);
    ES_SetErrorCallback(callback);
}

ES_Object* ES_CreateGlobalObject()
{
    auto* global = new (std::nothrow) ES_GlobalObject();
    if (!global)
        return nullptr;
    global->InitStandardObjects();
    return global;
}

void ES_SetGlobalHostObject(ES_Object* global, void* handle)
{
    if (!global)
        return;
    global->AddRef();
    static_cast<ES_GlobalObject*>(global)->SetHostHandle(handle);
}

void ES_DeleteGlobalObject(ES_Object* global)
{
    delete global;
}

const char* ES_GetClassName(ES_Object* object)
{
    return object ? object->GetClassName() : "";
}

// An unknown tag leaves value as it was, a null string becomes the empty string, and a non-zero
// boolean becomes true.
void ES_HostValueToValue(const ES_HostValue& host_value, JS_Value& value)
{
    switch (host_value.tag) {
    case ES_HostValue::HV_UNDEFINED:
        value.SetUndefined();
        break;
    case ES_HostValue::HV_NULL:
        value.SetNull();
        break;
    case ES_HostValue::HV_BOOLEAN:
        value.SetBoolean(host_value.value.boolean != 0);
        break;
    case ES_HostValue::HV_NUMBER:
        value.SetNumber(host_value.value.number);
        break;
    case ES_HostValue::HV_STRING:
        value.SetStringText(host_value.value.string ? host_value.value.string : "");
        break;
    case ES_HostValue::HV_OBJECT:
        value.SetObject(host_value.value.object);
        break;
    default:
        break;
    }
}

// A string is passed as the text of the value's own buffer, so the caller must keep that string
// alive, as HandOut does. A type not listed here, such as a reference, leaves host_value
// unchanged.
void ES_ValueToHostValue(ES_HostValue& host_value, const JS_Value& value)
{
    switch (value.GetType()) {
    case JS_Value::IS_UNDEFINED:
        host_value = ES_HostValue::Undefined();
        break;
    case JS_Value::IS_NULL:
        host_value = ES_HostValue::Null();
        break;
    case JS_Value::IS_BOOLEAN:
        host_value = ES_HostValue::Boolean(value.GetBoolean());
        break;
    case JS_Value::IS_NUMBER:
        host_value = ES_HostValue::Number(value.GetNumber());
        break;
    case JS_Value::IS_STRING:
        host_value = ES_HostValue::String(value.GetStringText());
        break;
    case JS_Value::IS_OBJECT:
        host_value = ES_HostValue::Object(value.GetObject());
        break;
    default:
        break;
    }
}

// A null object or name skips the lookup, and the result is then made from a fresh JS_Value. The
// host must copy a string result it wants to keep past the next hand-out.
void ES_GetProperty(ES_Object* object, const char* name, ES_HostValue* result)
{
    JS_Value value;
    JS_Identifier* identifier = object && name ? JS_Identifier::Intern(name) : nullptr;
    if (identifier)
        object->Get(identifier, value, nullptr);
    HandOut(result, value);
}

void ES_PutProperty(ES_Object* object, const char* name, const ES_HostValue* value)
{
    if (!object || !name || !value)
        return;
    JS_Identifier* identifier = JS_Identifier::Intern(name);
    if (!identifier)
        return;
    JS_Value script_value;
    ES_HostValueToValue(*value, script_value);
    // The qualified call bypasses virtual dispatch, so a value the host sets on its own object is
    // stored by ES_NativeObject directly and does not go through an ES_HostObject override.
    if (object->IsHostObject())
        static_cast<ES_HostObject*>(object)->ES_NativeObject::Put(nullptr, identifier, script_value, nullptr, false,
                                                                  false, false);
    else
        object->Put(nullptr, identifier, script_value, nullptr, false, false, false);
}

// Returns 0 when an argument is null or no identifier is found for the name; otherwise the
// object's own answer.
int ES_DeleteProperty(ES_Object* object, const char* name)
{
    JS_Identifier* identifier = object && name ? FindIdentifier(name) : nullptr;
    if (!identifier)
        return 0;
    return object->Delete(identifier);
}

ES_Object* ES_CreateHostObject(ES_Object* global, ES_Object* prototype, void* handle, const char* class_name)
{
    auto* object = new (std::nothrow) ES_HostObject(global, prototype, class_name, handle);
    // This reference belongs to the host, which gives it back with ES_ReleaseObject.
    if (object)
        object->AddRef();
    return object;
}

ES_Object* ES_CreateHostFunction(ES_Object* global, ES_Object* prototype, void* handle, const char* name,
                                 const char* class_name, const char* signature)
{
    auto* function = new (std::nothrow) ES_HostFunction(global, prototype, handle, name, class_name, signature);
    if (function)
        function->AddRef();
    return function;
}

void ES_ReleaseObject(ES_Object* object)
{
    if (!object)
        return;
    // The object may live on through other references after the host lets go, so its handle is
    // cleared first and ES_GetHostHandle no longer returns it.
    if (object->IsHostObject())
        static_cast<ES_HostObject*>(object)->SetHostHandle(nullptr);
    object->Release();
}

void* ES_GetHostHandle(ES_Object* object)
{
    if (!object || !object->IsHostObject())
        return nullptr;
    return static_cast<ES_HostObject*>(object)->GetHostHandle();
}

ES_Context* ES_CreateContext(ES_Object* global, ES_Object* this_object, int32_t language_version, void* host_data)
{
    if (!global)
        return nullptr;
    auto* context = new (std::nothrow) ES_Context(global, language_version, host_data);
    if (!context)
        return nullptr;
    // this_object is optional; when it cannot be pushed the whole context is given up, so the host
    // gets a complete context or null.
    if (!context->IsValid() || (this_object && !context->PushThisObject(this_object))) {
        delete context;
        return nullptr;
    }
    context->KeepThisObjects();
    return context;
}

void ES_DeleteContext(ES_Context* context)
{
    delete context;
}

// Parses the pieces into a new code object and wraps it in a program. The error position is
// optional and written only when Parse gives no body; a failed allocation of the code or the
// program leaves it untouched.
ES_Program* ES_CompileProgram(ES_Object* global, const ES_TextPiece* pieces, uint32_t count, uint32_t* error_line,
                              uint32_t* error_column)
{
    auto* code = new (std::nothrow) ES_FunctionCode();
    if (!code)
        return nullptr;
    AST_Block* body = nullptr;
    {
        ES_ParseState parser(global, code, pieces, count);
        body = parser.Parse();
        if (!body) {
            if (error_line)
                *error_line = parser.ErrorLine();
            if (error_column)
                *error_column = parser.ErrorColumn();
        }
    }
    ES_Program* program = body ? new (std::nothrow) ES_Program(code) : nullptr;
    if (!program) {
        delete body;
        delete code;
        return nullptr;
    }
    // Attached only now that the program exists, so the failure path above can delete body and
    // code separately.
    code->SetBody(body);
    return program;
}

void ES_DeleteProgram(ES_Program* program)
{
    delete program;
}

// Compiles body text with the given parameter names. The names are held by reference until the
// compile is over, and the returned function carries one reference for the caller.
ES_Object* ES_CompileFunction(ES_Object* global, ES_Object* extra_scope, const char* body, uint32_t length,
                              int32_t language_version, int parameter_count, const char* const* parameters)
{
    if (!global)
        return nullptr;
    Stack<JS_Identifier*> names;
    bool complete = true;
    for (int i = 0; i < parameter_count && parameters; ++i) {
        JS_Identifier* name = JS_Identifier::Intern(parameters[i] ? parameters[i] : "");
        // A name whose push fails gets no added reference, so the release loop below matches
        // exactly the names on the stack.
        if (!name || !names.Push(name)) {
            complete = false;
            break;
        }
        name->AddRef();
    }
    auto* g = static_cast<ES_GlobalObject*>(global);
    ES_Object* function = complete ? CompileFunctionText(g->GetStandardConstructor(ES_STANDARD_FUNCTION), g, &names,
                                                         body, length, language_version, extra_scope)
                                   : nullptr;
    while (names.Size() > 0) {
        names.Top()->Release();
        names.Pop();
    }
    if (function)
        function->AddRef();
    return function;
}

// Prepares a run without executing the body: functions are defined on the global first, then
// variables, and the body is pushed as the statement to run. Returns 1 when ready, and 0 for a
// null argument, a program without a body or a failed allocation.
int ES_StartProgram(ES_Object* global, ES_Context* context, ES_Program* program)
{
    if (!global || !context || !program)
        return 0;
    context->ClearStates();  // a context used again starts afresh
    auto* g = static_cast<ES_GlobalObject*>(global);
    ES_FunctionCode& code = program->Code();
    for (uint32_t i = 0; i < code.DeclarationCount(); ++i) {
        ES_FunctionDeclaration* declaration = code.Declaration(i);
        auto* function = new (std::nothrow)
            ES_ScriptFunction(g, g->GetStandardObject(ES_STANDARD_OBJECT), g->GetStandardObject(ES_STANDARD_FUNCTION),
                              context->CurrentScopeChain(), declaration, declaration->GetName());
        if (!function)
            return 0;
        g->ES_NativeObject::Put(context, declaration->GetName(), JS_Value::Object(function), nullptr, false, false,
                                false);
    }
    for (uint32_t i = 0; i < code.VariableCount(); ++i) {
        JS_Identifier* name = code.Variable(i);
        // A variable already present is left alone, so in "function f() {} var f;" f stays the
        // function, and a second program keeps the values the first one left.
        if (!g->FindProperty(name))
            g->ES_NativeObject::Put(context, name, JS_UndefinedValue(), nullptr, false, false, false);
    }
    AST_Block* body = program->Body();
    if (!body || !context->PushStatement(body))
        return 0;
    return 1;
}

// Sets up a call in the context for a later run; 1 means ready. A null argv passes no arguments,
// whatever argc says.
int ES_CallFunction(ES_Context* context, ES_Object* function, int argc, const ES_HostValue* argv, bool)
{
    if (!context || !function)
        return 0;
    context->ClearStates();  // a context used again starts afresh
    // The bottom statement receives the arguments and, when the call is
    // over, makes its completion the run's result.
    JS_State* bottom = context->PushStatement(ES_CallResultStatement::Instance());
    if (!bottom)
        return 0;
    for (int i = 0; i < argc && argv; ++i) {
        JS_Value argument;
        ES_HostValueToValue(argv[i], argument);
        // The bottom statement is still the top state here, so the arguments must be pushed before
        // PushFunction; they lie in call order with the last one on top.
        context->states.Top().values.Push(argument);
    }
    if (!context->PushFunction(ES_KIND_CALL, function)) {
        context->ClearStates();
        return 0;
    }
    return 1;
}

// Takes the newest value of the top state; a null context or an empty stack gives a fresh
// JS_Value. HandOut holds a string result, so its text outlasts the context's states.
void ES_GetResult(ES_Context* context, ES_HostValue* result)
{
    JS_Value value;
    if (context && context->states.Size() > 0 && context->states.Top().values.Size() > 0)
        value = context->states.Top().values.Top();
    HandOut(result, value);
}

// Picks a readable text for a thrown value. For an object the order is its message, lastMessage,
// its name, then "[object " with its class name, and empty texts are passed over.
std::string ES_ThrownValueText(const ES_HostValue& thrown, const std::string& lastMessage)
{
    switch (thrown.tag) {
    case ES_HostValue::HV_OBJECT: {
        ES_HostValue text;
        ES_GetProperty(thrown.value.object, "message", &text);
        if (text.tag == ES_HostValue::HV_STRING && *text.value.string)
            return text.value.string;
        if (!lastMessage.empty())
            return lastMessage;
        // This call replaces the handed-out message, whose text must not be used afterwards; the
        // returns copy their text into a std::string.
        ES_GetProperty(thrown.value.object, "name", &text);
        if (text.tag == ES_HostValue::HV_STRING && *text.value.string)
            return text.value.string;
        return std::string("[object ") + ES_GetClassName(thrown.value.object) + "]";
    }
    case ES_HostValue::HV_UNDEFINED:
        return lastMessage.empty() ? "undefined" : lastMessage;
    case ES_HostValue::HV_NULL:
        return "null";
    case ES_HostValue::HV_BOOLEAN:
        return thrown.value.boolean ? "true" : "false";
    case ES_HostValue::HV_STRING:
        return thrown.value.string ? thrown.value.string : "";
    case ES_HostValue::HV_NUMBER: {
        char text[64];
        // Seventeen significant digits are enough to tell any two doubles apart, at the cost of
        // long forms: 0.1 becomes 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", thrown.value.number);
        return text;
    }
    default:
        return "?";
    }
}
