// ssl/items/SSLErrorStatus.cpp
// Setting, raising and passing up the alerts of SSL objects.
#include "ssl/items/SSLErrorStatus.h"

// Keeps one alert per object and hands a raised one up the parent chain. Setting and raising are
// separate: SetAlert alone makes Error answer true but leaves IsRaised false, while Raise flags
// each object it reaches and overwrites each parent's earlier alert.
SSLErrorStatus::~SSLErrorStatus()
{
    m_parent = nullptr;
}

int SSLErrorStatus::ErrorRaised()
{
    return 0;
}

bool SSLErrorStatus::Error(SSLAlertValue* out) const
{
    if (m_alert.level == 0)
        return false;
    if (out)
        *out = m_alert;
    return true;
}

void SSLErrorStatus::ResetError()
{
    SetAlert(0, 511);
    m_raised = false;
}

void SSLErrorStatus::SetAlert(uint32_t level, uint32_t description)
{
    m_alert.level = SSLAlertValue::IsProtocolLevel(level) ? level : 511;
    m_alert.description = SSLAlertValue::IsKnownDescription(description) ? description : 80;
}

int SSLErrorStatus::RaiseAlert(uint32_t level, uint32_t description)
{
    SetAlert(level, description);
    return Raise();
}

int SSLErrorStatus::RaiseAlertWith(uint32_t level, uint32_t description, SSLErrorStatus* other)
{
    SetAlert(level, description);
    if (other)
        other->SetAlert(level, description);
    return Raise();
}

int SSLErrorStatus::RaiseAlertValue(const SSLAlertValue& alert)
{
    m_alert = alert;
    return Raise();
}

int SSLErrorStatus::RaiseFrom(const SSLErrorStatus& other)
{
    m_alert = other.m_alert;
    return Raise();
}

int SSLErrorStatus::Raise()
{
    // Iterative walk up the chain: each object is flagged and asked whether it keeps the alert.
    SSLErrorStatus* object = this;
    for (;;) {
        object->m_raised = true;
        // The hook runs before the alert is copied upward, so an override can still change what
        // the parent receives. A non-zero answer ends the walk and becomes the result.
        if (const int kept = object->ErrorRaised())
            return kept;
        SSLErrorStatus* parent = object->m_parent;
        // The walk ends at the top object, or when the chain leads back to where it started.
        if (!parent || parent == this)
            return 0;
        parent->m_alert = object->m_alert;
        object = parent;
    }
}
