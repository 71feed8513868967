// lang/ecmascript/runtime/objects/ES_HostFunction.h
// A host object that can be called and constructed: a host method, with its arguments converted by a signature.
#pragma once

#include "lang/ecmascript/runtime/objects/ES_HostObject.h"

class ES_StringBuffer;

class ES_HostFunction : public ES_HostObject {
public:
    // The name is interned and held; the signature (letters "n" number,
    // "s" string, "b" boolean, any other letter as it is; the last letter
    // applies to all further arguments) is copied. A null or empty signature
    // passes the arguments as they are.
    ES_HostFunction(ES_Object* owner, ES_Object* prototype, void* handle, const char* name, const char* class_name,
                    const char* signature);
    ~ES_HostFunction() override;

    // At most this many arguments reach the host's call and construct rows.
    static constexpr uint32_t kMaxCallArguments = 256;
    static constexpr uint32_t kMaxConstructArguments = 8;

    int Call(ES_Context* context, JS_State& parent, JS_State& state) override;
    int Construct(ES_Context* context, JS_State& parent, JS_State& state) override;
    int HasInstance(const JS_Value& value) override;
    int IsFunction() override { return 1; }
    void AppendSourceText(ES_StringBuffer& buffer) override;

    JS_Identifier* GetName() const { return name; }

private:
    int CallHost(ES_Context* context, JS_State& parent, JS_State& state, bool construct);

    JS_Identifier* name = nullptr;
    char* signature = nullptr;
    uint32_t last_letter = 0;
};
