// lang/ecmascript/builtins/ES_BuiltinSpec.cpp
// Installing built-in method tables as native function properties.
#include "lang/ecmascript/builtins/ES_BuiltinSpec.h"

#include "lang/ecmascript/runtime/objects/ES_GlobalObject.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"
#include "lang/ecmascript/runtime/values/JS_Value.h"

#include <new>

// Turns rows of static tables into native function objects and puts them on a target object under
// their names. InstallBuiltinTable walks the rows and has ES_MakeBuiltin create each function,
// whose prototype is read from the global object at that moment, so the Function standard object
// has to be in place before a table is installed.
ES_NativeFunction* ES_MakeBuiltin(ES_GlobalObject* global, const char* name, ES_NativeEntry function, int32_t length,
                                  int32_t selector)
{
    JS_Identifier* identifier = JS_Identifier::Intern(name);
    if (!identifier)
        return nullptr;
    // The function holds the identifier; until then the interned entry may
    // be unreferenced, so take it before anything else can allocate.
    identifier->AddRef();
    auto* native = new (std::nothrow) ES_NativeFunction(global, global->GetStandardObject(ES_STANDARD_FUNCTION),
                                                        function, identifier, length, selector);
    // Drops only the reference taken above; it runs after a failed allocation too, so the
    // identifier's count stays balanced.
    identifier->Release();
    return native;
}

void InstallBuiltinTable(ES_Object* target, const ES_BuiltinSpec* table, uint32_t count, ES_GlobalObject* global)
{
    for (uint32_t i = 0; i < count; ++i) {
        const ES_BuiltinSpec& row = table[i];
        ES_NativeFunction* native = ES_MakeBuiltin(global, row.name, row.function, row.length, row.selector);
        if (!native)
            continue;
        // The name comes from the function, which holds the identifier, so no second interning
        // that could fail is needed.
        JS_Identifier* name = native->GetName();
        JS_Value value;
        value.SetObject(native);
        target->Put(nullptr, name, value, nullptr, row.flags & ES_BUILTIN_DONT_ENUM, row.flags & ES_BUILTIN_READ_ONLY,
                    row.flags & ES_BUILTIN_DONT_DELETE);
    }
}
