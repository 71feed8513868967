// tools/tirel-ui/ToolCertificateList.h
// The certificates dialog's list for the tool: the store lists of the editing copy, or two made-up certificates for the question modes.
#pragma once

#include "ui/prefs/security/CertificateListSource.h"

#include <vector>

// Modes and their caption and explanation ids as the certificate questions use them. The two
// store modes (10733 personal, 10734 authorities) list the editing copy's entries; OK prints
// and makes each deletion and authority flag change in the copy.
class ToolCertificateList : public CertificateListSource {
public:
    explicit ToolCertificateList(int mode);

    bool GetItem(QString& text, int n) override;
    void SetSelected(int n) override { m_selected = n; }
    void GetDescription(QString& description, QString& subject, QString& issuer, bool& allow, bool& warn) override;
    void SetFlags(bool warn, bool allow) override;
    unsigned DoAction(unsigned action) override;
    bool ShowFlags() const override { return m_showFlags; }
    uint16_t MessageId() const override { return m_message; }
    uint16_t TitleId() const override { return m_title; }

private:
    struct Entry {
        QString name;
        uint32_t storeIndex;
        bool deleted = false;
        bool changed = false;
        bool warn = false;
        bool deny = false;
    };
    // The n-th entry not deleted, or null.
    Entry* Shown(int n);

    uint16_t m_title = 0;
    uint16_t m_message = 0;
    bool m_showFlags = false;
    bool m_store = false;
    bool m_personal = false;
    int m_selected = -1;
    std::vector<Entry> m_entries;
};
