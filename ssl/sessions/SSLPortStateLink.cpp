// ssl/sessions/SSLPortStateLink.cpp
// Attaching a connection to its port's SSL state.
#include "ssl/sessions/SSLPortStateLink.h"

#include "ssl/sessions/SSLSessionCache.h"

void SSLPortStateLink::Attach(SSLSessionCache* state)
{
    Detach();
    m_state = state;
    if (m_state)
        AppendTo(&m_state->Users());
}

void SSLPortStateLink::Detach()
{
    Unlink();
    m_state = nullptr;
}
