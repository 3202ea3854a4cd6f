#include "ui/kit/announced_message.h"

#include <QAccessible>
#include <QLabel>

namespace orvane {
namespace {
constexpr const char* kAnnounced = "announcedMessage";
} // namespace

void announceMessage(QLabel& message)
{
    message.setProperty(kAnnounced, true);
}

bool isAnnouncedMessage(const QWidget& widget)
{
    return widget.property(kAnnounced).toBool();
}

void setAnnouncedText(QLabel& message, const QString& text)
{
    if (message.text() == text)
        return;
    message.setText(text);
    // One that appears is told by Qt as it shows; one already shown is told here as showing anew.
    if (!text.isEmpty() && message.isVisible() && isAnnouncedMessage(message) && QAccessible::isActive()) {
        QAccessibleEvent shown(&message, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

} // namespace orvane
