// url/auth/DigestServices.cpp
// The installed Digest services.
#include "url/auth/DigestServices.h"

namespace {
DigestServices* g_digestServices = nullptr;
}

DigestServices::~DigestServices()
{
    // Only the installed object clears the pointer, so destroying a replaced one leaves its
    // successor in place and no dangling pointer remains.
    if (g_digestServices == this)
        g_digestServices = nullptr;
}

void DigestServices::Install(DigestServices* services)
{
    g_digestServices = services;
}

DigestServices* DigestServices::Installed()
{
    return g_digestServices;
}
