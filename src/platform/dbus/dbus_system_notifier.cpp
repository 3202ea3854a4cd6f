#include "platform/dbus/dbus_system_notifier.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;
const QString kInterface = u"org.freedesktop.Notifications"_s;

QDBusMessage call(QDBusConnection& bus, const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error((method + u": "_s + reply.errorMessage()).toStdString());
    return reply;
}

} // namespace

DbusSystemNotifier::DbusSystemNotifier(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus))
{
}

void DbusSystemNotifier::initialize(TapHandler onTapped)
{
    if (!m_bus.isConnected())
        throw std::runtime_error("no D-Bus session bus");
    // Asking for the capabilities starts a service that is only activated on demand, and tells whether it would
    // read markup in the body (then texts from outside are escaped).
    const QDBusMessage reply = call(m_bus, u"GetCapabilities"_s);
    const QStringList capabilities = reply.arguments().value(0).toStringList();
    m_bodyMarkup = capabilities.contains(u"body-markup"_s);
    m_onTapped = std::move(onTapped);
    m_bus.connect(kService, kPath, kInterface, u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint,QString)));
}

void DbusSystemNotifier::show(int number, const QString& title, const QString& body)
{
    const QString shownBody = m_bodyMarkup ? body.toHtmlEscaped() : body;
    const QDBusMessage reply = call(m_bus, u"Notify"_s,
                                    {QCoreApplication::applicationName(), 0u, QString(), title, shownBody,
                                     QStringList{u"default"_s, QString()}, QVariantMap{}, -1});
    m_shown.insert(reply.arguments().value(0).toUInt());
    Q_UNUSED(number) // the service numbers its notifications itself
}

void DbusSystemNotifier::onActionInvoked(uint id, const QString& actionKey)
{
    if (m_onTapped && m_shown.contains(id)) // the signal tells of every application's notifications
        m_onTapped(QString::number(id) + u':' + actionKey);
}

} // namespace orvane
