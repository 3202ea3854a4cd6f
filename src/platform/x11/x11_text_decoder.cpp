#include "platform/x11/x11_text_decoder.h"

#include "platform/x11/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orvane {

X11TextDecoder::X11TextDecoder(const X11Connection& x11)
    : m_x11(x11)
{
}

X11TextDecoder::~X11TextDecoder()
{
    if (m_xlib)
        XCloseDisplay(m_xlib);
}

QString X11TextDecoder::decode(xcb_atom_t type, const QByteArray& bytes)
{
    if (type == m_x11.atom(X11Atom::Utf8String))
        return QString::fromUtf8(bytes);
    if (type == m_x11.atom(X11Atom::CompoundText))
        return decodeCompoundText(bytes);
    return QString::fromLatin1(bytes); // STRING
}

QString X11TextDecoder::decodeCompoundText(const QByteArray& bytes)
{
    if (!m_xlib && !m_xlibFailed) {
        const QByteArray& name = m_x11.displayName();
        m_xlib = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
        m_xlibFailed = !m_xlib;
    }
    if (!m_xlib)
        return QString::fromLatin1(bytes); // the ASCII part at least stays readable

    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData()));
    property.encoding = m_x11.atom(X11Atom::CompoundText);
    property.format = 8;
    property.nitems = static_cast<unsigned long>(bytes.size());
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(m_xlib, &property, &list, &count) < Success || !list)
        return QString::fromLatin1(bytes);
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromUtf8(list[i]);
    XFreeStringList(list);
    return text;
}

} // namespace orvane
