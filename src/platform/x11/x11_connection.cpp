#include "platform/x11/x11_connection.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

constexpr std::array<const char*, static_cast<std::size_t>(X11Atom::Count)> kAtomNames{
    "_NET_ACTIVE_WINDOW", "_NET_WM_NAME", "_NET_WM_PID", "UTF8_STRING", "COMPOUND_TEXT"};

} // namespace

X11Connection::X11Connection(QByteArray displayName)
    : m_displayName(std::move(displayName))
{
    int screenNumber = 0;
    m_connection = xcb_connect(m_displayName.isEmpty() ? nullptr : m_displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return;

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    m_root = screens.rem ? screens.data->root : XCB_NONE;

    std::array<xcb_intern_atom_cookie_t, kAtomNames.size()> cookies{};
    for (std::size_t i = 0; i < kAtomNames.size(); ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, std::strlen(kAtomNames[i]), kAtomNames[i]);
    for (std::size_t i = 0; i < kAtomNames.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookies[i], nullptr));
        m_atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
}

X11Connection::~X11Connection()
{
    xcb_disconnect(m_connection); // also frees a connection that failed
}

bool X11Connection::isOpen() const
{
    return !xcb_connection_has_error(m_connection) && m_root != XCB_NONE;
}

QString X11Connection::error() const
{
    if (isOpen())
        return {};
    const QString display = QString::fromLocal8Bit(
        m_displayName.isEmpty() ? qgetenv("DISPLAY") : m_displayName);
    if (display.isEmpty())
        return u"no X display (DISPLAY is not set)"_s;
    return u"cannot use X display \"%1\" (xcb error %2)"_s.arg(
        display, QString::number(xcb_connection_has_error(m_connection)));
}

} // namespace orvane
