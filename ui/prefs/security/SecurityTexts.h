// ui/prefs/security/SecurityTexts.h
// The text ids the security page and its dialogs report with, and the one call that shows them.
#pragma once

class SecurityTexts {
public:
    // SSL is not available: no protocol is on, or the SSL support could not be set up.
    static constexpr int kSSLUnavailable = 21332;
    // The public-key algorithm certificates need is not available.
    static constexpr int kNoPublicKey = 21334;
    // A new security password could not be set.
    static constexpr int kPasswordNotSet = 21285;

    // The message service's information box of the id, without an owner window or extra texts.
    static void InfoBox(int textId);
};
