#include "ui/kit/accessible_label.h"

#include "ui/kit/accessible_actions.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/in_view_accessible.h"

#include <QLabel>
#include <QMovie>
#include <QPicture>
#include <QTextDocument>

namespace orvane {
namespace {

class InViewLabelAccessible final : public InViewAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit InViewLabelAccessible(QLabel* label) : InViewAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return InViewAccessibleWidget::interface_cast(type);
    }

    QAccessible::Role role() const override
    {
        if (isAnnouncedMessage(*label()))
            return QAccessible::Notification;
        if (!label()->pixmap().isNull() || !label()->picture().isNull())
            return QAccessible::Graphic;
        if (label()->movie())
            return QAccessible::Animation;
        return QAccessible::StaticText;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text;
        if (kind == QAccessible::Name) {
            text = widget()->accessibleName();
            if (text.isEmpty())
                text = label()->buddy() ? withoutMnemonics(plainText()) : plainText(); // only then "&" marks a key
        }
        return text.isEmpty() ? InViewAccessibleWidget::text(kind) : text;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = InViewAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label()->buddy()))
                found.append({buddy, QAccessible::Labelled});
        }
        return found;
    }

    QString imageDescription() const override { return text(QAccessible::Description); }
    QSize imageSize() const override { return label()->pixmap().size(); }
    QPoint imagePosition() const override
    {
        const QPixmap pixmap = label()->pixmap();
        if (pixmap.isNull())
            return {};
        return rect().topLeft();
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }

    QString plainText() const
    {
        const QString shown = label()->text();
        const Qt::TextFormat format = label()->textFormat();
        if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(shown))) {
            QTextDocument document;
            document.setHtml(shown);
            return document.toPlainText();
        }
        return shown;
    }
};

} // namespace

QAccessibleInterface* inViewLabelAccessible(QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (!label || offersActions(*label))
        return nullptr;
    return new InViewLabelAccessible(label);
}

QString withoutMnemonics(QString text)
{
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at < text.size(); at = text.indexOf(u'&', at + 1))
        text.remove(at, 1);
    return text;
}

} // namespace orvane
