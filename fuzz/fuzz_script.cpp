// fuzz/fuzz_script.cpp
// Compiles any bytes as a script, given in random pieces as a page's SCRIPT text comes, or as
// the body of an event handler, and runs it in time slices under a total step budget so that
// an endless loop ends.
#include "fuzz/FuzzInput.h"
#include "lang/ecmascript/ES_EngineAPI.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kLanguageVersion = 130;
// Steps per slice and slices per input: enough for real work, bounded for the fuzzer.
constexpr int32_t kSliceSteps = 1000;
constexpr int kMaxSlices = 200;

void IgnoreErrors(const char*, void*)
{
}

// Runs the prepared program or call to its end or until the slices are used up.
void RunSlices(ES_Context* context)
{
    for (int slice = 0; slice < kMaxSlices; ++slice) {
        if (ES_RunSlice(context, kSliceSteps, (slice & 1) != 0) != 0)
            break;
    }
    ES_HostValue result;
    ES_GetResult(context, &result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the piece sizes and, with its top bit, an event handler body.
    if (size == 0)
        return 0;
    static const bool registered = [] {
        ES_SetHostCallbacks(HostObject::InterfaceTable(), &IgnoreErrors);
        return true;
    }();
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    ES_Object* global = ES_CreateGlobalObject();
    if (!global)
        return 0;
    if (data[0] & 0x80) {
        const char* const parameters[] = {"event"};
        ES_Object* function =
            ES_CompileFunction(global, nullptr, text.data(), uint32_t(text.size()), kLanguageVersion, 1, parameters);
        if (function) {
            ES_Context* context = ES_CreateContext(global, nullptr, kLanguageVersion, nullptr);
            const ES_HostValue argument = ES_HostValue::Undefined();
            if (context && ES_CallFunction(context, function, 1, &argument, true))
                RunSlices(context);
            ES_DeleteContext(context);
            ES_ReleaseObject(function);
        }
    } else {
        fuzz::ChunkSizes chunks(data[0]);
        std::vector<ES_TextPiece> pieces;
        for (size_t at = 0; at < text.size();) {
            const size_t n = std::min(chunks.Next(), text.size() - at);
            pieces.push_back({text.data() + at, uint32_t(n)});
            at += n;
        }
        uint32_t line = 0, column = 0;
        ES_Program* program = ES_CompileProgram(global, pieces.data(), uint32_t(pieces.size()), &line, &column);
        if (program) {
            ES_Context* context = ES_CreateContext(global, nullptr, kLanguageVersion, nullptr);
            if (context && ES_StartProgram(global, context, program))
                RunSlices(context);
            ES_DeleteContext(context);
            ES_DeleteProgram(program);
        }
    }
    ES_DeleteGlobalObject(global);
    return 0;
}
