// lang/ecmascript/builtins/ES_FunctionConstructor.cpp
// Compiling function text: the Function constructor's parameter scanning and the body compilation shared with the engine API.
#include "lang/ecmascript/builtins/ES_FunctionConstructor.h"

#include "lang/ecmascript/ast/statements/AST_Block.h"
#include "lang/ecmascript/builtins/ES_BuiltinArguments.h"
#include "lang/ecmascript/runtime/ES_Context.h"
#include "lang/ecmascript/runtime/ES_FunctionCode.h"
#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/parser/ES_ParseState.h"
#include "lang/ecmascript/runtime/objects/ES_ScriptFunction.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <new>

namespace {
// Turns strings into script functions. Compile converts the arguments, passes all but the last
// through ScanParameters to collect interned names, and gives those names and the last string to
// CompileFunctionText, which parses the body and builds the function object. The name stack is
// shared along that path: ScanParameters adds a reference for each name it pushes, and Compile
// gives them back through ReleaseNames whether or not compilation succeeds.
bool IsNameLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_';
}

// Gives back the one reference held for each entry and leaves the stack empty.
void ReleaseNames(Stack<JS_Identifier*>& names)
{
    while (names.Size() > 0) {
        names.Top()->Release();
        names.Pop();
    }
}

int Compile(ES_Context* context, JS_State& parent, JS_State& state)
{
    uint32_t count = ES_ArgumentCount(parent);
    // All arguments are converted before any name is collected, so returning early here leaves no
    // references to release.
    int r = ES_PrimitiveArguments(context, parent, state, count, ES_KIND_TO_STRING);
    if (r != 0)
        return r;
    Stack<JS_Identifier*> names;
    // Written as i + 1 < count because count - 1 would wrap round for an unsigned count of 0. With
    // "a", "b,c" and "return a", pieces 0 and 1 are scanned and values[2] is the body.
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const JS_Value& piece = state.values[i];
        if (!ES_FunctionConstructor::ScanParameters(piece.GetStringText(), piece.GetStringLength(), names)) {
            // Names from earlier pieces, and from the start of the malformed one, are already on
            // the stack and held.
            ReleaseNames(names);
            return ES_Fail(context, "illegal format in function parameter list", ES_SYNTAX_ERROR);
        }
    }
    const char* body = count ? state.values[count - 1].GetStringText() : "";
    uint32_t length = count ? state.values[count - 1].GetStringLength() : 0;
    ES_GlobalObject* global = ES_ContextGlobal(context);
    ES_ScriptFunction* function = CompileFunctionText(global->GetStandardConstructor(ES_STANDARD_FUNCTION), global,
                                                      &names, body, length, context->language_version, nullptr);
    // Comes before the null test so that both outcomes release the names.
    ReleaseNames(names);
    if (!function) {
        ES_ReportError(context, "program did not parse", ES_SYNTAX_ERROR);
        state.values.Push(ES_ErrorValue(context));
        return ES_THROW;
    }
    return ES_ReturnValue(state, JS_Value::Object(function));
}
}  // namespace

ES_FunctionConstructor::ES_FunctionConstructor(ES_Object* owner, ES_Object* prototype_object, JS_Identifier* name)
    : ES_Function(owner, prototype_object, name)
{
}

int ES_FunctionConstructor::Call(ES_Context* context, JS_State& parent, JS_State& state)
{
    return Compile(context, parent, state);
}

int ES_FunctionConstructor::Construct(ES_Context* context, JS_State& parent, JS_State& state)
{
    return Compile(context, parent, state);
}

// On failure the names pushed so far stay in the stack with their references, and the caller has
// to release them.
int ES_FunctionConstructor::ScanParameters(const char* piece, uint32_t length, Stack<JS_Identifier*>& names)
{
    if (length == 0)
        return 0;
    char name[256];
    uint32_t name_length = 0;
    for (uint32_t i = 0; i < length; ++i) {
        char c = piece[i];
        if (c == ' ' || c == '\t')
            continue;
        if (c == ',') {
            // Catches ",a" and "a,,b", where no character has been collected since the start or
            // the previous comma.
            if (name_length == 0)
                return 0;
            JS_Identifier* identifier = JS_Identifier::Intern(name, name_length);
            if (!identifier || !names.Push(identifier))
                return 0;
            // The reference is added only once the push has succeeded, so each stack entry matches
            // exactly one Release.
            identifier->AddRef();
            name_length = 0;
            // Nothing at all after the last comma is an error; blanks count.
            if (i + 1 == length)
                return 0;
            continue;
        }
        bool digit = c >= '0' && c <= '9';
        // A digit is accepted only once a name has begun: "a1" passes, "1a" and "a,1" do not.
        if (!IsNameLetter(c) && !(digit && name_length > 0))
            return 0;
        // Keeps the write inside the buffer: a name may have 255 characters, and the 256th makes
        // the piece malformed.
        if (name_length + 1 >= sizeof name)
            return 0;
        name[name_length++] = c;
    }
    // The last name has no comma after it, so it is interned here and not in the loop.
    JS_Identifier* identifier = JS_Identifier::Intern(name, name_length);
    if (!identifier || !names.Push(identifier))
        return 0;
    identifier->AddRef();
    return 1;
}

ES_ScriptFunction* CompileFunctionText(ES_Object* prototype_source, ES_GlobalObject* global,
                                       const Stack<JS_Identifier*>* parameters, const char* body, uint32_t length,
                                       int32_t, ES_Object* extra_scope)
{
    // The global object goes in first and the extra scope after it. Doing this before code is
    // allocated means a failed push has nothing to free.
    Stack<ES_Object*> scope_chain;
    if (!scope_chain.Push(global) || (extra_scope && !scope_chain.Push(extra_scope)))
        return nullptr;
    auto* code = new (std::nothrow) ES_FunctionCode();
    if (!code)
        return nullptr;
    AST_Block* block = nullptr;
    {
        // The inner block ends the parser's life before the result is examined, since the parser
        // was given code and code may be deleted just below.
        ES_ParseState parser(global, code, body ? body : "", length, true);
        block = parser.Parse();
    }
    if (!block) {
        delete code;
        return nullptr;
    }
    code->SetBody(block);
    // Parameters are added in stack order, which is the order they were written in. A null list
    // means no parameters.
    for (uint32_t i = 0; parameters && i < parameters->Size(); ++i)
        code->AddParameter((*parameters)[i]);
    // The new function's prototype is the source object's own prototype
    // (the Function constructor's: Function.prototype).
    ES_Object* function_prototype = prototype_source && prototype_source->GetPrototype()
        ? prototype_source->GetPrototype()
        : global->GetStandardObject(ES_STANDARD_FUNCTION);
    // A failed intern leaves function null as well, so it shares the cleanup below with a failed
    // allocation.
    JS_Identifier* name = JS_Identifier::Intern("anonymous");
    auto* function = name ? new (std::nothrow) ES_ScriptFunction(global, global->GetStandardObject(ES_STANDARD_OBJECT),
                                                                 function_prototype, scope_chain, code, name)
                          : nullptr;
    // Code is deleted here only when no function was created to take it.
    if (!function)
        delete code;
    return function;
}
