// ssl/sessions/SSLPortStateLink.h
// A connection's hold on its port's SSL state, cleared when the server entry goes away first.
#pragma once

#include "core/containers/ListElement.h"

class SSLSessionCache;

class SSLPortStateLink : public ListElement {
public:
    SSLPortStateLink() = default;
    ~SSLPortStateLink() override = default;

    // Null when there is none, or once the state was deleted.
    SSLSessionCache* State() const { return m_state; }
    // Links to the state's users (unlinking from the old one).
    void Attach(SSLSessionCache* state);
    void Detach();

private:
    friend class SSLSessionCache;
    SSLSessionCache* m_state = nullptr;
};
