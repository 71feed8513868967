// lang/ecmascript/builtins/ES_BuiltinSpec.h
// The static row format of built-in methods and the installer that turns a table of rows into native function properties.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_NativeFunction.h"

#include <cstdint>

class ES_GlobalObject;
class ES_Object;

// Attribute bits of an installed method's property.
enum ES_BuiltinFlag : int32_t {
    ES_BUILTIN_DONT_ENUM = 1 << 0,
    ES_BUILTIN_READ_ONLY = 1 << 1,
    ES_BUILTIN_DONT_DELETE = 1 << 2
};

// One built-in method: its name, entry point, the value of its own
// "length", the selector handed to the entry on every call (-1 when the
// entry serves one method) and the attributes of its property.
struct ES_BuiltinSpec {
    const char* name;
    ES_NativeEntry function;
    int32_t length;
    int32_t selector;
    int32_t flags;
};

// Makes one native function owned by the global object, with its
// Function.prototype as prototype. Null without memory.
ES_NativeFunction* ES_MakeBuiltin(ES_GlobalObject* global, const char* name, ES_NativeEntry function, int32_t length,
                                  int32_t selector);

// Installs `count` rows of a table on the target, in order: each becomes a
// native function put under its name with the row's attributes (an existing
// property is overwritten unless it is read-only). A row whose identifier or
// function cannot be made is skipped.
void InstallBuiltinTable(ES_Object* target, const ES_BuiltinSpec* table, uint32_t count, ES_GlobalObject* global);
