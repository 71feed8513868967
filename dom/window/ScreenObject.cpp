// dom/window/ScreenObject.cpp
// The window's screen object: class "Screen", the sizes and depth of the primary screen.
#include "dom/window/ScreenObject.h"

#include "dom/host/HostArguments.h"
#include "lang/ecmascript/HostInterfaceTable.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

using host_arguments::Is;

// Answers each name from Qt's primary screen: the plain sizes from its whole geometry, the "avail"
// sizes from the geometry the desktop leaves free, and both depth names from one value. Unknown
// names give no result.
int ScreenObject::GetName(const char* name, ES_HostValue* result, ES_Object*)
{
    // The cast gives null without an application or with one that has no GUI, so primaryScreen()
    // is asked only when a QGuiApplication exists.
    QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return 0;
    const QRect whole = screen->geometry();
    const QRect available = screen->availableGeometry();
    double value;
    if (Is(name, "width"))
        value = whole.width();
    else if (Is(name, "height"))
        value = whole.height();
    else if (Is(name, "availWidth"))
        value = available.width();
    else if (Is(name, "availHeight"))
        value = available.height();
    else if (Is(name, "colorDepth") || Is(name, "pixelDepth"))
        value = screen->depth();
    else
        return 0;
    if (result)
        *result = ES_HostValue::Number(value);
    return 1;
}

int ScreenObject::PutName(const char*, const ES_HostValue*, ES_Object*, void*)
{
    return ES_HOST_PUT_ACCEPTED;
}
