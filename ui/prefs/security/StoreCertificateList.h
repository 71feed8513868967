// ui/prefs/security/StoreCertificateList.h
// The certificates dialog's list over the security store's own list model (personal or authority certificates).
#pragma once

#include "ui/prefs/security/CertificateListSource.h"

#include "ssl/store/CertificateListModel.h"

#include <cstdint>

// Hands the dialog's questions to one CertificateListModel made for the run; its texts are the
// store's 8-bit texts.
class StoreCertificateList : public CertificateListSource {
public:
    explicit StoreCertificateList(uint32_t mode) : m_model(mode) {}

    bool GetItem(QString& text, int n) override;
    void SetSelected(int n) override { m_model.SetSelected(n); }
    void GetDescription(QString& description, QString& subject, QString& issuer, bool& allow, bool& warn) override;
    void SetFlags(bool warn, bool allow) override { m_model.SetFlags(warn, allow); }
    unsigned DoAction(unsigned action) override { return m_model.DoAction(action); }
    bool ShowFlags() const override { return m_model.ShowFlags(); }
    uint16_t MessageId() const override { return m_model.MessageId(); }
    uint16_t TitleId() const override { return m_model.TitleId(); }

private:
    CertificateListModel m_model;
};
