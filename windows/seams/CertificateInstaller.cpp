// windows/seams/CertificateInstaller.cpp
// Imports a downloaded certificate file into the security store, once the security code exists.
#include "windows/seams/CertificateInstaller.h"

namespace {

class NoCertificates : public CertificateInstaller {
public:
    void InstallCertificateFile(Window*, int, const char*) override {}
};

NoCertificates g_none;
CertificateInstaller* g_installed = nullptr;

}  // namespace

CertificateInstaller::~CertificateInstaller()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void CertificateInstaller::Install(CertificateInstaller* installer)
{
    g_installed = installer;
}

CertificateInstaller* CertificateInstaller::Installed()
{
    return g_installed ? g_installed : &g_none;
}
