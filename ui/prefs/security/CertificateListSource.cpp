// ui/prefs/security/CertificateListSource.cpp
// What the certificates dialog asks of its list: the texts, the selection, the trust flags and the three actions.
#include "ui/prefs/security/CertificateListSource.h"

CertificateListSource::~CertificateListSource() = default;
