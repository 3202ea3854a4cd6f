#include "ui/style/themed_style_sheet.h"

#include "ui/style/theme_roles.h"

#include <QEvent>
#include <QHash>
#include <QRegularExpression>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// Calls apply when the theme has changed: the application's palette reaches a widget as a palette change (or, for
// a widget whose own sheet sets every colour, only as the application's); a widget that was not shown then may
// hear of it only when it is shown. The call waits for the event loop: in the middle of a theme switch a widget's
// own palette may still hold the old sheet's colours.
class ThemeFollower final : public QObject {
public:
    ThemeFollower(QWidget& widget, std::function<void()> apply) : QObject(&widget), m_apply(std::move(apply))
    {
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent())
            return false;
        const bool dark = themeIsDark();
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && (dark != m_dark || m_queued)) {
            m_dark = dark;
            applyNow();
        } else if ((type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange) && dark != m_dark) {
            m_dark = dark;
            if (!m_queued) {
                m_queued = true;
                QMetaObject::invokeMethod(this, [this] {
                    if (m_queued)
                        applyNow();
                }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    std::function<void()> m_apply;
    bool m_dark = themeIsDark();
    bool m_queued = false;

    void applyNow()
    {
        m_queued = false;
        m_apply();
    }
};

} // namespace

QString cssRgba(const QColor& color)
{
    return u"rgba(%1, %2, %3, %4)"_s.arg(QString::number(color.red()), QString::number(color.green()),
                                         QString::number(color.blue()), QString::number(color.alpha()));
}

QString fillColorRoles(QStringView sheet, bool dark)
{
    static const QRegularExpression placeholder(u"\\$\\(([a-z0-9-]+)(?:/([0-9.]+))?\\)"_s);
    QString filled;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += sheet.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const std::optional<ColorRole> role = colorRoleNamed(match.capturedView(1));
        const std::optional<Hue> hue = role ? std::nullopt : hueNamed(match.capturedView(1));
        Q_ASSERT_X(role || hue, "fillColorRoles", "unknown colour role");
        if (!role && !hue) {
            filled += match.capturedView(0);
            continue;
        }
        QColor color = role ? themeColor(*role, dark) : hueColor(*hue);
        if (match.hasCaptured(2))
            color.setAlphaF(float(color.alphaF() * match.capturedView(2).toDouble()));
        filled += cssRgba(color);
    }
    filled += sheet.mid(from);
    return filled;
}

void followTheme(QWidget& widget, std::function<void()> apply)
{
    apply();
    new ThemeFollower(widget, std::move(apply));
}

} // namespace orvane
