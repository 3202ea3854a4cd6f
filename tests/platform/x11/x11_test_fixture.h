#pragma once

#include "platform/x11/x11_connection.h"
#include "support/test_environment.h"

#include <QString>

#include <memory>

namespace orvane::test {

// Runs only on an X display with an EWMH window manager (the test script provides Xvfb and openbox); gives each
// test a fresh temporary HOME and the adapters' shared connection.
class X11Test : public TempHomeTest {
protected:
    void SetUp() override;

    // Makes the window active through the window manager and waits until it is.
    static void activate(unsigned long window);

    std::unique_ptr<X11Connection> m_x11;
};

} // namespace orvane::test
