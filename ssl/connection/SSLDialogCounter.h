// ssl/connection/SSLDialogCounter.h
// The process-wide count of open certificate, password and alert dialogs that hold every SSL connection.
#pragma once

// While a dialog of the SSL client runs its own event loop, no connection decodes records or
// takes handshake steps; their messages come back 500 ms later.
class SSLDialogCounter {
public:
    static int Count() { return s_count; }
    static bool Holding() { return s_count > 0; }
    static void Raise() { ++s_count; }
    static void Lower()
    {
        if (s_count > 0)
            --s_count;
    }

    // Raised for the lifetime of the object.
    class Scope {
    public:
        Scope() { Raise(); }
        ~Scope() { Lower(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    static inline int s_count = 0;
};
