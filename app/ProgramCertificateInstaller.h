// app/ProgramCertificateInstaller.h
// The program's certificate installer: a downloaded certificate file goes into the security store.
#pragma once

#include "windows/seams/CertificateInstaller.h"

// Reads the file, asks through the certificate question (a Yes/No box until the certificates
// dialog exists; No installs nothing) and imports the chain into the store.
class ProgramCertificateInstaller : public CertificateInstaller {
public:
    void InstallCertificateFile(Window* window, int kind, const char* path) override;
};
