// ssl/suites/SSLKeyExchangeHandler.cpp
// The three static key-exchange handlers.
#include "ssl/suites/SSLKeyExchangeHandler.h"

namespace {

// Keeps one constant handler per kind, in the order of the Kind values, so ByIndex can use its
// index directly and callers share the objects.
constexpr SSLKeyExchangeHandler kHandlers[] = {
    SSLKeyExchangeHandler(SSLKeyExchangeHandler::SSLv2),
    SSLKeyExchangeHandler(SSLKeyExchangeHandler::RSAExport),
    SSLKeyExchangeHandler(SSLKeyExchangeHandler::RSA),
};

}  // namespace

const SSLKeyExchangeHandler* SSLKeyExchangeHandler::ByIndex(int index)
{
    return index >= 0 && index < 3 ? &kHandlers[index] : nullptr;
}
