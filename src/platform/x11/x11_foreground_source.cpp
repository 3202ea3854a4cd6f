#include "platform/x11/x11_foreground_source.h"

#include "platform/x11/proc_executable.h"
#include "platform/x11/x11_connection.h"

#include <xcb/res.h>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

constexpr uint32_t kMaxTextWords = 16384; // 64 KiB of title

using PropertyReply = XcbReply<xcb_get_property_reply_t>;

QByteArray propertyBytes(const PropertyReply& reply)
{
    if (!reply || reply->format != 8)
        return {};
    const char* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    QByteArray bytes(data, xcb_get_property_value_length(reply.get()));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

// WM_CLASS holds the instance name and then the class name, each ending in a NUL.
QString windowClass(const PropertyReply& reply)
{
    if (!reply || reply->format != 8)
        return {};
    const char* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const QList<QByteArray> parts = QByteArray(data, xcb_get_property_value_length(reply.get())).split('\0');
    return parts.size() > 1 ? QString::fromLatin1(parts[1]) : QString();
}

} // namespace

X11ForegroundSource::X11ForegroundSource(const X11Connection& x11, ApplicationNameResolver& names)
    : m_x11(x11)
    , m_names(names)
    , m_decoder(x11)
    , m_unavailable(u"X11ForegroundSource: No X display, foreground sampling is off"_s)
{
}

std::optional<ForegroundInfo> X11ForegroundSource::sample()
{
    if (!m_x11.isOpen()) {
        m_unavailable.failed(m_x11.error());
        return std::nullopt;
    }
    const xcb_window_t window = activeWindow();
    if (window == XCB_NONE)
        return std::nullopt;

    xcb_connection_t* c = m_x11.connection();
    const auto netNameCookie = xcb_get_property(c, 0, window, m_x11.atom(X11Atom::NetWmName),
                                                m_x11.atom(X11Atom::Utf8String), 0, kMaxTextWords);
    const auto nameCookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                             kMaxTextWords);
    const auto classCookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    const auto pidCookie = xcb_get_property(c, 0, window, m_x11.atom(X11Atom::NetWmPid), XCB_ATOM_CARDINAL, 0, 1);
    const PropertyReply netName(xcb_get_property_reply(c, netNameCookie, nullptr));
    const PropertyReply name(xcb_get_property_reply(c, nameCookie, nullptr));
    const PropertyReply wmClass(xcb_get_property_reply(c, classCookie, nullptr));
    const PropertyReply pid(xcb_get_property_reply(c, pidCookie, nullptr));
    if (!netName && !name)
        return std::nullopt; // the window went away while we asked

    ForegroundInfo info;
    const QByteArray netNameBytes = propertyBytes(netName);
    info.windowTitle = !netNameBytes.isEmpty() ? QString::fromUtf8(netNameBytes)
                                               : m_decoder.decode(name ? name->type : XCB_NONE, propertyBytes(name));
    info.processId = clientPid(window, pid);
    if (!info.processId)
        return info;
    info.executablePath = procExecutablePath(*info.processId);
    if (info.executablePath)
        info.appName = m_names.resolve(*info.executablePath, windowClass(wmClass));
    return info;
}

xcb_window_t X11ForegroundSource::activeWindow() const
{
    xcb_connection_t* c = m_x11.connection();
    const PropertyReply reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, m_x11.root(), m_x11.atom(X11Atom::NetActiveWindow), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

std::optional<qint64> X11ForegroundSource::clientPid(xcb_window_t window, const PropertyReply& pidHint) const
{
    if (pidHint && pidHint->format == 32 && xcb_get_property_value_length(pidHint.get()) >= 4) {
        if (const uint32_t value = *static_cast<const uint32_t*>(xcb_get_property_value(pidHint.get())); value != 0)
            return value;
    }

    // Without the hint, ask the server which local process owns the window's connection.
    xcb_connection_t* c = m_x11.connection();
    const xcb_query_extension_reply_t* res = xcb_get_extension_data(c, &xcb_res_id);
    if (!res || !res->present)
        return std::nullopt;
    xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const XcbReply<xcb_res_query_client_ids_reply_t> ids(
        xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &spec), nullptr));
    if (!ids)
        return std::nullopt;
    for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem; xcb_res_client_id_value_next(&it)) {
        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
            && xcb_res_client_id_value_value_length(it.data) >= 1)
            return *xcb_res_client_id_value_value(it.data);
    }
    return std::nullopt;
}

} // namespace orvane
