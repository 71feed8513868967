// tests/support/EventLoop.h
// Runs the Qt event loop in tests until a condition holds or a timeout passes.
#pragma once

#include <functional>

namespace tirel::test {

// Processes Qt events until `done` returns true or `timeoutMs` milliseconds
// have passed. Returns whether the condition held.
bool RunEventLoopUntil(const std::function<bool()>& done, int timeoutMs = 2000);

// Processes Qt events for `ms` milliseconds, whatever happens.
void RunEventLoopFor(int ms);

}  // namespace tirel::test
