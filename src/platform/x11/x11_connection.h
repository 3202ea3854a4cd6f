#pragma once

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace orvane {

enum class X11Atom { NetActiveWindow, NetWmName, NetWmPid, Utf8String, CompoundText, Count };

// Frees an xcb reply when it goes out of scope.
struct XcbFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// The one connection to the X server that the desktop adapters share, with the atoms they need interned once.
// Without a display (Wayland, headless) or once the server has gone away, it is not open.
class X11Connection final {
public:
    explicit X11Connection(QByteArray displayName = {}); // empty: $DISPLAY
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool isOpen() const;
    QString error() const; // why it is not open

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_atom_t atom(X11Atom atom) const { return m_atoms[static_cast<std::size_t>(atom)]; }
    const QByteArray& displayName() const { return m_displayName; }

private:
    QByteArray m_displayName;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    std::array<xcb_atom_t, static_cast<std::size_t>(X11Atom::Count)> m_atoms{};
};

} // namespace orvane
