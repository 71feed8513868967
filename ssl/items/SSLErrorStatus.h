// ssl/items/SSLErrorStatus.h
// The root of every SSL object: an alert that is raised on the object and travels up its parents.
#pragma once

#include "ssl/items/SSLAlertValue.h"

// A failure is never thrown: it is an alert set on the object and, when raised, copied to
// each parent up to the top object (normally the connection). Parents are not owned.
class SSLErrorStatus {
public:
    SSLErrorStatus() = default;
    // A copy starts without alert and without parent: the status belongs to one object.
    SSLErrorStatus(const SSLErrorStatus&) {}
    SSLErrorStatus& operator=(const SSLErrorStatus&) { return *this; }
    virtual ~SSLErrorStatus();

    // Called by Raise on the object itself; a non-zero answer keeps the alert from the parents.
    virtual int ErrorRaised();
    // False without alert; else copies it to out (when given) and answers true.
    virtual bool Error(SSLAlertValue* out = nullptr) const;
    // Back to {0, 511} with the raised flag clear.
    virtual void ResetError();

    // Stores a level of 0, 1 or 2 (else 511) and a known description (else 80); raises nothing.
    void SetAlert(uint32_t level, uint32_t description);
    int RaiseAlert(uint32_t level, uint32_t description);
    // Sets the alert here and on other (when given), then raises it here only.
    int RaiseAlertWith(uint32_t level, uint32_t description, SSLErrorStatus* other);
    // Copy the alert unchecked, then raise.
    int RaiseAlertValue(const SSLAlertValue& alert);
    int RaiseFrom(const SSLErrorStatus& other);
    int Raise();

    const SSLAlertValue& Alert() const { return m_alert; }
    bool IsRaised() const { return m_raised; }
    SSLErrorStatus* Parent() const { return m_parent; }
    void SetParent(SSLErrorStatus* parent) { m_parent = parent; }

private:
    SSLAlertValue m_alert;
    SSLErrorStatus* m_parent = nullptr;
    bool m_raised = false;
};
