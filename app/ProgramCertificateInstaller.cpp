// app/ProgramCertificateInstaller.cpp
// Hands a downloaded certificate file to the security library's installer.
#include "app/ProgramCertificateInstaller.h"

#include "ssl/store/CertificateImport.h"

void ProgramCertificateInstaller::InstallCertificateFile(Window*, int kind, const char* path)
{
    const uint32_t mode = kind == kUser ? kInstallPersonal : kind == kPem ? kInstallPem : kInstallAuthority;
    // The outcome is not shown: failures end the install silently, as a declined one does.
    ::InstallCertificateFile(mode, path);
}
