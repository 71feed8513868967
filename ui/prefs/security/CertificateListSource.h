// ui/prefs/security/CertificateListSource.h
// What the certificates dialog asks of its list: the texts, the selection, the trust flags and the three actions.
#pragma once

#include <QString>

#include <cstdint>

// The certificate list model answers this for the dialog; tests and tools answer it with
// fakes. The dialog owns nothing of it, and the caller reads it back after the dialog ends.
class CertificateListSource {
public:
    enum Action : unsigned {
        Ok = 0,
        Cancel = 1,
        Delete = 2,
    };
    // What DoAction(Delete) answers.
    enum DeleteResult : unsigned {
        NothingDeleted = 0,
        CloseDialog = 1,
        ItemRemoved = 2,
    };

    virtual ~CertificateListSource();

    // The text of list item n; false past the end.
    virtual bool GetItem(QString& text, int n) = 0;
    virtual void SetSelected(int n) = 0;
    // The texts and flags of the selected item (all empty and false without one).
    virtual void GetDescription(QString& description, QString& subject, QString& issuer, bool& allow, bool& warn) = 0;
    virtual void SetFlags(bool warn, bool allow) = 0;
    virtual unsigned DoAction(unsigned action) = 0;
    virtual bool ShowFlags() const = 0;
    virtual uint16_t MessageId() const = 0;
    virtual uint16_t TitleId() const = 0;
};
