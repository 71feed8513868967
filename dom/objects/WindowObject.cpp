// dom/objects/WindowObject.cpp
// The window object: the host of the page's global object, with its timers and its document.
#include "dom/objects/WindowObject.h"

#include "dom/environment/DomEnvironment.h"
#include "dom/objects/DocumentObject.h"
#include "dom/scheduler/ScriptScheduler.h"
#include "lang/ecmascript/ES_EngineAPI.h"

#include <cmath>
#include <cstring>

// Gives the page's global object its timer methods, its own names and its document. The script
// methods are lambdas that call back into this object, and they look up the environment at each
// call. Setup attaches them once an environment is set; SetTimer then turns a script's arguments
// into a program or a function and hands it to the environment's scheduler, whose id goes back to
// the script. That id is what clearTimeout takes.
WindowObject::WindowObject()
    : m_setTimeout("setTimeout", "-n",
                   [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                       return SetTimer(arguments, count, result, false);
                   }),
      m_setInterval("setInterval", "-n",
                    [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue* result, void*) {
                        return SetTimer(arguments, count, result, true);
                    }),
      m_clearTimeout("clearTimeout", "n", [this](ES_Object*, ES_HostValue* arguments, int count, ES_HostValue*, void*) {
          // The whole id is compared: a number that is no id clears nothing.
          if (count >= 1 && arguments[0].tag == ES_HostValue::HV_NUMBER && GetEnvironment()) {
              const double id = arguments[0].value.number;
              // The range check comes before the cast because converting a double outside the
              // 32-bit range is undefined. 3 passes; 3.5 fails the floor test, and -1 and NaN fail
              // the first comparison.
              if (id >= 0 && id <= 4294967295.0 && std::floor(id) == id)
                  GetEnvironment()->Scheduler().ClearTimer(static_cast<uint32_t>(id));
          }
          return 0;
      })
{
}

WindowObject::~WindowObject() = default;

void WindowObject::Setup()
{
    DomEnvironment* environment = GetEnvironment();
    if (m_setUp || !environment)
        return;
    // Set only when there is an environment, so a call without one can be repeated. The document
    // object has to exist by now, since later calls return early.
    m_setUp = true;
    m_setTimeout.Define(environment, *this);
    m_setInterval.Define(environment, *this);
    // One method serves both names, so either of them ends a timeout as well as an interval.
    m_clearTimeout.Define(environment, *this, "clearInterval");
    if (DocumentObject* document = environment->Document())
        PutObjectProperty("document", document->ScriptObject());
}

int WindowObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    if (std::strcmp(name, "window") == 0 || std::strcmp(name, "self") == 0) {
        if (result)
            *result = ES_HostValue::Object(ScriptObject());
        return ScriptObject() ? 1 : 0;
    }
    return 0;
}

int WindowObject::SetTimer(ES_HostValue* arguments, int count, ES_HostValue* result, bool interval)
{
    DomEnvironment* environment = GetEnvironment();
    if (!environment || count < 1)
        return 0;
    // A missing delay, or one that is no number, counts as 0.
    const double delay = count >= 2 && arguments[1].tag == ES_HostValue::HV_NUMBER ? arguments[1].value.number : 0;
    ES_Program* program = nullptr;
    ES_Object* function = nullptr;
    if (arguments[0].tag == ES_HostValue::HV_OBJECT) {
        function = arguments[0].value.object;
    } else if (arguments[0].tag == ES_HostValue::HV_STRING && arguments[0].value.string) {
        const char* text = arguments[0].value.string;
        // Code text is compiled now and not when the timer is due, so a parse error is reported
        // during the setTimeout call and no id is answered.
        program = environment->CompileEngineProgram(text, std::strlen(text));
        if (!program) {
            environment->ReportError("parse error");
            return 0;
        }
    } else {
        return 0;
    }
    // Exactly one of program and function is set here, as the scheduler requires.
    const uint32_t id = environment->Scheduler().SetTimer(program, function, delay, interval);
    if (result)
        *result = ES_HostValue::Number(id);
    return 1;
}
