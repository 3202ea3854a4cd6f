#include "ui/notices/notice_banner.h"

#include "core/spawn.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/notices/notice_controller.h"
#include "ui/notices/safe_link.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kClose{u"Close", u"关闭"};
constexpr int kBannerIconSize = 20;

struct Look {
    QString kind; // the banner item's "noticeKind": its colours in the application style sheet
    ColorRole foreground;
    IconName icon;
};

Look lookOf(NoticeType type)
{
    switch (type) {
    case NoticeType::maintenance:
        return {u"maintenance"_s, ColorRole::WarningStrong, IconName::Construction};
    case NoticeType::tip:
        return {u"tip"_s, ColorRole::Neutral800, IconName::Lightbulb};
    default:
        return {u"announcement"_s, ColorRole::InfoStrong, IconName::Campaign};
    }
}

bool showsInBanner(NoticeType type)
{
    return type == NoticeType::announcement || type == NoticeType::tip || type == NoticeType::maintenance;
}

// A plain-text label that shows at most `lines` lines of its text, the last one cut with an ellipsis.
class ClampedLabel final : public QLabel {
public:
    ClampedLabel(QString text, int lines, QWidget* parent) : QLabel(parent), m_full(std::move(text)), m_lines(lines)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        clamp();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        clamp();
    }

private:
    void clamp()
    {
        const int width = std::max(contentsRect().width(), 40);
        const QFontMetrics metrics(font());
        QTextLayout layout(m_full, font());
        layout.beginLayout();
        QString shown;
        for (int i = 0; i < m_lines; ++i) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            const QString piece = m_full.mid(line.textStart(), line.textLength());
            const bool last = i == m_lines - 1 && line.textStart() + line.textLength() < m_full.size();
            shown += last ? metrics.elidedText(m_full.mid(line.textStart()).simplified(), Qt::ElideRight, width)
                          : piece;
        }
        layout.endLayout();
        if (text() != shown)
            setText(shown);
        setToolTip(shown == m_full ? QString() : plainTooltip(m_full));
    }

    QString m_full;
    int m_lines;
};

// A notice item that opens its address when pressed anywhere.
class BannerItem final : public QFrame {
public:
    BannerItem(std::function<void()> onClick, QWidget* parent) : QFrame(parent), m_onClick(std::move(onClick))
    {
        if (m_onClick)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_onClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

NoticeBanner::NoticeBanner(NoticeController& notices, UrlOpener& opener, QWidget* parent)
    : QWidget(parent), m_notices(notices), m_opener(opener), m_layout(new QVBoxLayout(this))
{
    setObjectName(u"noticeBanner"_s);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    connect(&m_notices, &ProviderBase::changed, this, &NoticeBanner::render);
    render();
}

int NoticeBanner::itemCount() const
{
    return m_layout->count();
}

void NoticeBanner::render()
{
    const auto& state = m_notices.state();
    const bool ready = state.status() == AsyncState<QList<Notice>>::Status::Data && state.value();
    showNotices(ready ? *state.value() : QList<Notice>());
}

void NoticeBanner::showNotices(const QList<Notice>& notices)
{
    // Later: a close button may be the sender of the change that brought us here.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const Notice& notice : notices) {
        if (showsInBanner(notice.type))
            m_layout->addWidget(makeItem(notice));
    }
    setVisible(m_layout->count() > 0);
}

QWidget* NoticeBanner::makeItem(const Notice& notice)
{
    const Look look = lookOf(notice.type);
    const std::optional<QString> url = notice.actionUrl;
    std::function<void()> open;
    if (url && !url->isEmpty())
        open = [this, address = *url] { spawn(openHttpsLink(this, address, m_opener), u"noticeBanner.open"_s); };

    auto* item = new BannerItem(open, this);
    item->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    item->setObjectName(u"noticeItem"_s);
    item->setAccessibleName(notice.title);
    item->setProperty("noticeKind", look.kind);

    auto* icon = new QLabel(item);
    icon->setPixmap(renderIconPixmap(look.icon, themeColor(look.foreground), kBannerIconSize));
    icon->setFixedSize(kBannerIconSize, kBannerIconSize);

    auto* title = new QLabel(item);
    title->setObjectName(u"noticeTitle"_s);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setText(notice.title);
    setTextStyle(*title, TextStyle::Strong);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->setAlignment(Qt::AlignTop);
    texts->addWidget(title);
    if (!notice.body.isEmpty()) {
        auto* body = new ClampedLabel(notice.body, 2, item);
        body->setObjectName(u"noticeBody"_s);
        setTextStyle(*body, TextStyle::Caption);
        setTone(*body, ColorRole::TextMuted);
        texts->addWidget(body);
    }

    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(16, 10, 8, 10);
    row->setSpacing(12);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    if (open && notice.actionLabel && !notice.actionLabel->isEmpty()) {
        auto* action = new QPushButton(*notice.actionLabel, item);
        action->setObjectName(u"noticeAction"_s);
        action->setProperty("buttonStyle", u"text"_s);
        action->setCursor(Qt::PointingHandCursor);
        connect(action, &QPushButton::clicked, this, open);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    if (notice.isDismissible) {
        auto* close = new QPushButton(item);
        close->setObjectName(u"noticeClose"_s);
        close->setProperty("buttonStyle", u"text"_s);
        close->setIcon(QIcon(renderIcon(IconName::Close, themeColor(look.foreground), 16, devicePixelRatioF())));
        close->setToolTip(t(kClose));
        close->setAccessibleName(t(kClose));
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QPushButton::clicked, this, [this, id = notice.id] { m_notices.dismiss(id); });
        row->addWidget(close, 0, Qt::AlignTop);
    }
    return item;
}

} // namespace orvane
