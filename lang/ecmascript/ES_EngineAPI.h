// lang/ecmascript/ES_EngineAPI.h
// The engine's API for hosts: registration, global objects, value exchange, properties, host objects, contexts and runs.
#pragma once

#include "lang/ecmascript/ES_HostValue.h"
#include "lang/ecmascript/HostObject.h"

#include <cstdint>
#include <string>

// This is the one header a host includes: it names the engine's objects only as opaque
// types, and the host's own objects derive from HostObject.
class ES_Context;
class ES_Object;
class ES_Program;
struct HostInterfaceTable;

// Called with every engine error message and the running context's host data.
using ES_ErrorCallback = void (*)(const char* message, void* host_data);

// One piece of script text; the pieces of a program are read as one text.
struct ES_TextPiece {
    const char* text;
    uint32_t length;
};

// Kinds of standard prototype, as ES_GetStandardObject numbers them.
enum ES_StandardKind : int {
    ES_STANDARD_OBJECT = 0,
    ES_STANDARD_FUNCTION = 1,
    ES_STANDARD_NUMBER = 2,
    ES_STANDARD_STRING = 3,
    ES_STANDARD_BOOLEAN = 4,
    ES_STANDARD_ARRAY = 5,
    ES_STANDARD_DATE = 6,
    ES_STANDARD_ERROR = 7,
    ES_STANDARD_KIND_COUNT = 8
};

// Registration: the host's interface table and its error callback, stored
// once before the first global object is made.
void ES_SetHostCallbacks(const HostInterfaceTable* table, ES_ErrorCallback callback);

// A new global object with every standard object installed, reference
// count 1. Delete it with ES_DeleteGlobalObject.
ES_Object* ES_CreateGlobalObject();
// Adds a reference to the global object and makes the handle (the
// window's host object) its host handle.
void ES_SetGlobalHostObject(ES_Object* global, void* handle);
// Destroys the global object and frees every object it owns, whatever its
// reference count. Null is ignored.
void ES_DeleteGlobalObject(ES_Object* global);

const char* ES_GetClassName(ES_Object* object);
// The standard prototype of a kind of a global object (no reference added).
ES_Object* ES_GetStandardObject(ES_Object* global, int kind);

// Reads a property (own, prototype chain, host); absent gives undefined.
// A string result stays valid until the next call of ES_GetProperty or
// ES_GetResult, even when nothing else holds it: copy it to keep it longer.
void ES_GetProperty(ES_Object* object, const char* name, ES_HostValue* result);
// The text shown for an uncaught thrown value: an object's "message" when it has one, else
// `lastMessage` (the newest engine error message, which the host collects), else the object's
// "name", else "[object CLASS]"; undefined shows `lastMessage` when there is one.
std::string ES_ThrownValueText(const ES_HostValue& thrown, const std::string& lastMessage);
// Stores a property without attributes. On a host object it becomes an own
// property without asking the host.
void ES_PutProperty(ES_Object* object, const char* name, const ES_HostValue* value);
// 0 when no script ever used the name; otherwise the object's Delete result.
int ES_DeleteProperty(ES_Object* object, const char* name);

// Host objects and host methods, owned by the global object, reference
// count 1 (the host's); the texts are copied. Null without memory.
ES_Object* ES_CreateHostObject(ES_Object* global, ES_Object* prototype, void* handle, const char* class_name);
ES_Object* ES_CreateHostFunction(ES_Object* global, ES_Object* prototype, void* handle, const char* name,
                                 const char* class_name, const char* signature);
// Clears the host handle (the release row is then not called) and gives
// back the host's reference.
void ES_ReleaseObject(ES_Object* object);
// The handle of a host object, null for any other object.
void* ES_GetHostHandle(ES_Object* object);

// Compiles program text given as pieces read as one text. Null when the
// text does not parse; the line and column (from 1) where it failed are
// then stored through error_line and error_column when given. Nothing is
// reported to the error callback.
ES_Program* ES_CompileProgram(ES_Object* global, const ES_TextPiece* pieces, uint32_t count, uint32_t* error_line,
                              uint32_t* error_column);
void ES_DeleteProgram(ES_Program* program);
// Compiles a function body with named parameters into a function whose
// scope is the global object and, when given, the extra scope object on top
// of it. The function comes with one reference, the caller's: give it back
// with ES_ReleaseObject. Null when the text does not parse.
ES_Object* ES_CompileFunction(ES_Object* global, ES_Object* extra_scope, const char* body, uint32_t length,
                              int32_t language_version, int parameter_count, const char* const* parameters);

// A context for one run; a given this-object gets a reference and is the
// run's this. Null without memory.
ES_Context* ES_CreateContext(ES_Object* global, ES_Object* this_object, int32_t language_version, void* host_data);
void ES_DeleteContext(ES_Context* context);

// Declares the program's functions and variables on the global object
// (existing properties keep their values) and starts its body; run it with
// ES_RunSlice. Any states of an earlier run are dropped first. 0 when a
// function object could not be made (the program is not started).
int ES_StartProgram(ES_Object* global, ES_Context* context, ES_Program* program);

// Prepares a call of a function with host values as arguments; run it with
// ES_RunSlice. Any states of an earlier run are dropped first. 0 when the
// call could not be set up (no memory), 1 otherwise.
int ES_CallFunction(ES_Context* context, ES_Object* function, int argc, const ES_HostValue* argv, bool keep_result);

// The run's result (after ES_RunSlice returned 2; after 3 it is the thrown
// value when there was one). A string stays valid as for ES_GetProperty.
void ES_GetResult(ES_Context* context, ES_HostValue* result);

// One time slice: 0 more to do, 1 done without value, 2 done with a value,
// 3 ended in an error (an uncaught throw, an error, or a break or continue
// that left the program). With keep_result the value is turned into a
// string first (which may take further slices).
int ES_RunSlice(ES_Context* context, int32_t budget, bool keep_result);

// Sets the callback that receives every engine error message.
void ES_SetErrorCallback(ES_ErrorCallback callback);
