#pragma once

#include <QByteArray>
#include <QString>

#include <xcb/xproto.h>

struct _XDisplay;

namespace orvane {

class X11Connection;

// Turns the bytes of a text property (a window title) into text by the property's type: UTF8_STRING, STRING
// (Latin-1) or COMPOUND_TEXT, which only Xlib can decode; its Xlib display is opened on the first such title.
class X11TextDecoder final {
public:
    explicit X11TextDecoder(const X11Connection& x11);
    ~X11TextDecoder();
    X11TextDecoder(const X11TextDecoder&) = delete;
    X11TextDecoder& operator=(const X11TextDecoder&) = delete;

    QString decode(xcb_atom_t type, const QByteArray& bytes);

private:
    QString decodeCompoundText(const QByteArray& bytes);

    const X11Connection& m_x11;
    _XDisplay* m_xlib = nullptr;
    bool m_xlibFailed = false;
};

} // namespace orvane
