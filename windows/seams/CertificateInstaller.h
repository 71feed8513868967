// windows/seams/CertificateInstaller.h
// Imports a downloaded certificate file into the security store, once the security code exists.
#pragma once

class Window;

// The security code installs itself here; tests install fakes. Without one nothing is
// imported: the call does nothing.
class CertificateInstaller {
public:
    // Kinds of downloaded certificate files.
    enum Kind : int {
        kAuthority = 0,
        kUser = 1,
        kPem = 2
    };

    virtual ~CertificateInstaller();
    virtual void InstallCertificateFile(Window* window, int kind, const char* path) = 0;

    static void Install(CertificateInstaller* installer);
    // The installed importer, or the no-op default (never null).
    static CertificateInstaller* Installed();
};
