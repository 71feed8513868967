// tools/tirel-js/main.cpp
// Runs script files through the engine API in time slices, with a host whose one function, print, writes to standard output.
//
// Usage: tirel-js FILE...
// An uncaught error prints "Error: <message>" on standard error (exit 1);
// a file that does not parse prints "FILE:LINE:COLUMN: syntax error" on
// standard error (exit 2); a file that cannot be read gives exit 3. The
// files share one global object and run in order; the first failure ends
// the run.
#include "lang/ecmascript/ES_EngineAPI.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kSliceSteps = 10000;
constexpr int32_t kLanguageVersion = 4;

// The newest engine error message of the current run.
std::string g_last_message;

void ErrorCallback(const char* message, void*)
{
    g_last_message = message ? message : "";
}

// print(...): its arguments as text (the signature converts every one to a
// string), separated by blanks, and a line end.
class PrintFunction : public HostObject {
public:
    int Call(ES_Object*, ES_HostValue* arguments, int count, ES_HostValue*, void*) override
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                std::fputc(' ', stdout);
            if (arguments[i].tag == ES_HostValue::HV_STRING)
                std::fputs(arguments[i].value.string, stdout);
        }
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return 0;
    }
};

// The whole file read with the C library: the stream classes would link the C++ runtime's locale
// support, several hundred kilobytes of code in every run.
bool ReadFile(const char* path, std::string& text)
{
    std::FILE* in = std::fopen(path, "rb");
    if (!in)
        return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, n);
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}

// 0 when the file ran to its end, else the exit status.
int RunFile(ES_Object* global, const char* path)
{
    std::string text;
    if (!ReadFile(path, text)) {
        std::fprintf(stderr, "%s: cannot read the file\n", path);
        return 3;
    }
    ES_TextPiece piece = {text.data(), uint32_t(text.size())};
    uint32_t line = 0, column = 0;
    ES_Program* program = ES_CompileProgram(global, &piece, 1, &line, &column);
    if (!program) {
        std::fprintf(stderr, "%s:%u:%u: syntax error\n", path, line, column);
        return 2;
    }
    ES_Context* context = ES_CreateContext(global, nullptr, kLanguageVersion, nullptr);
    int result = 3;
    if (context && ES_StartProgram(global, context, program)) {
        g_last_message.clear();
        do
            result = ES_RunSlice(context, kSliceSteps, false);
        while (result == 0);
    }
    int status = 0;
    if (result == 3) {
        ES_HostValue thrown;
        ES_GetResult(context, &thrown);
        std::fflush(stdout);
        std::fprintf(stderr, "Error: %s\n", ES_ThrownValueText(thrown, g_last_message).c_str());
        status = 1;
    }
    ES_DeleteContext(context);
    ES_DeleteProgram(program);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tirel-js FILE...\n");
        return 64;
    }
    ES_SetHostCallbacks(HostObject::InterfaceTable(), &ErrorCallback);
    ES_Object* global = ES_CreateGlobalObject();
    if (!global) {
        std::fprintf(stderr, "tirel-js: out of memory\n");
        return 3;
    }
    int status = 0;
    {
        PrintFunction print;
        ES_Object* function = ES_CreateHostFunction(global, ES_GetStandardObject(global, ES_STANDARD_FUNCTION), &print,
                                                    "print", "Function", "s");
        print.SetScriptObject(function);
        ES_HostValue value = ES_HostValue::Object(function);
        ES_PutProperty(global, "print", &value);
        for (int i = 1; i < argc && status == 0; ++i)
            status = RunFile(global, argv[i]);
    }
    ES_DeleteGlobalObject(global);
    return status;
}
