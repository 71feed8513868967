// windows/forms/FormSubmitWatch.cpp
// The one watch of form submissions.
#include "windows/forms/FormSubmitWatch.h"

namespace {

FormSubmitWatch* g_watch = nullptr;

}  // namespace

FormSubmitWatch::~FormSubmitWatch()
{
    if (g_watch == this)
        g_watch = nullptr;
}

void FormSubmitWatch::Set(FormSubmitWatch* watch)
{
    g_watch = watch;
}

FormSubmitWatch* FormSubmitWatch::Current()
{
    return g_watch;
}
