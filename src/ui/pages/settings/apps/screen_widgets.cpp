#include "ui/pages/settings/apps/screen_widgets.h"

#include "ui/kit/elided_label.h"
#include "ui/kit/overlay.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/working_control.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_colors.h"
#include "ui/text/bi.h"
#include "ui/kit/dialog_form.h"
#include "ui/kit/icon_button.h"
#include "ui/style/app_style.h"
#include "ui/style/contrast.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"
#include "ui/style/typography.h"

#include <QComboBox>
#include <QPainter>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <variant>

using namespace Qt::StringLiterals;

namespace orvane::settings {


void openScreen(QWidget* from, const std::function<ScreenFrame*(Presentation)>& make, const PagePusher& pushPage,
                QSize dialogSize)
{
    if (!LayoutScale::of(*from).isCompact() || !pushPage) {
        ScreenFrame* screen = make(Presentation::Dialog);
        screen->setPreferredSize(dialogSize);
        Overlay::open(from, screen, {.maxWidth = dialogSize.width()});
        return;
    }
    pushPage(make(Presentation::Page));
}

ScreenFrame::ScreenFrame(Presentation presentation, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent), m_presentation(presentation), m_titleBar(new QWidget(this)), m_body(new QVBoxLayout)
{
    auto* layout = new QVBoxLayout(this);
    const bool dialog = presentation == Presentation::Dialog;
    layout->setContentsMargins(dialog ? 24 : 0, dialog ? 20 : 0, dialog ? 24 : 0, dialog ? 20 : 0);
    layout->setSpacing(8);
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(dialog ? 0 : 4, dialog ? 0 : 6, dialog ? 0 : 12, dialog ? 0 : 6);
    auto* heading = new ElidedLabel(title, m_titleBar);
    Overlay::nameByTitle(*heading);
    const TextStyle headingStyle = dialog ? TextStyle::Title : TextStyle::Heading;
    setTextStyle(*heading, headingStyle);
    heading->setMinimumHeight(textLineHeight(*heading, headingStyle) + 4);
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (dialog) {
        bar->addWidget(heading, 1);
        m_close = compactIconButton(IconName::Close, ColorRole::TextMuted, 20, t({u"Close", u"关闭"}), m_titleBar);
        bar->addWidget(m_close);
    } else {
        m_close = compactIconButton(IconName::ArrowBack, ColorRole::TextPrimary, 22, t({u"Back", u"返回"}), m_titleBar);
        bar->addWidget(m_close);
        bar->addWidget(heading, 1);
        m_titleBar->setAutoFillBackground(true);
        setAutoFillBackground(true);
    }
    layout->addWidget(m_titleBar);
    if (dialog && !subtitle.isEmpty()) {
        auto* sub = plainLabel(subtitle, this, {.style = TextStyle::Label, .role = ColorRole::TextMuted});
        sub->setWordWrap(true);
        layout->addWidget(sub);
    }
    layout->addWidget(themeDivider(this));
    layout->addLayout(m_body, 1);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    connect(m_close, &QToolButton::clicked, this, &ScreenFrame::closeScreen);
}

void ScreenFrame::setPreferredSize(QSize size)
{
    m_preferred = size;
    updateGeometry();
}

QSize ScreenFrame::sizeHint() const
{
    return m_preferred.isValid() ? m_preferred.expandedTo(minimumSizeHint()) : QWidget::sizeHint();
}

bool ScreenFrame::hasHeightForWidth() const
{
    return !m_preferred.isValid() && QWidget::hasHeightForWidth();
}

void ScreenFrame::closeScreen()
{
    if (Overlay* overlay = Overlay::containing(this))
        overlay->finish();
    else
        deleteLater(); // a pushed page: the navigation stack shows what was there before
}

QComboBox* selectorBox(IconName icon, const QString& accessibleName, QWidget* parent, QWidget** box)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(u"selectorBox"_s);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(4);
    auto* glyph = new QLabel(frame);
    followTheme(*glyph, [glyph, icon] { glyph->setPixmap(renderIconPixmap(icon, themeColor(ColorRole::TextMuted), 18)); });
    row->addWidget(glyph);
    auto* combo = new QComboBox(frame);
    combo->setAccessibleName(accessibleName);
    combo->setMaximumWidth(180);
    row->addWidget(combo);
    setSelectorHighlighted(frame, false);
    *box = frame;
    return combo;
}

void setSelectorHighlighted(QWidget* box, bool on)
{
    setStyleProperty(*box, "highlighted", on ? u"true"_s : u"false"_s);
}

QToolButton* compactChip(IconName icon, const QString& label, bool active, QWidget* parent)
{
    auto* chip = new QToolButton(parent);
    chip->setText(label);
    chip->setAccessibleName(label);
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    followTheme(*chip, [chip, icon, active] {
        chip->setIcon(QIcon(renderIconPixmap(icon, themeColor(active ? ColorRole::Accent : ColorRole::TextMuted), 14)));
    });
    chip->setIconSize(QSize(14, 14));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setCheckable(false);
    chip->setProperty("chipStyle", u"compact"_s);
    chip->setProperty("active", active);
    return chip;
}

namespace {

// A rounded square in a colour (a role of the theme, or a colour of the user's data), optionally tinted and
// holding an icon in that colour; it paints itself, so a theme switch reaches it at its next paint.
class TintedTile final : public QWidget {
public:
    TintedTile(std::variant<ColorRole, QColor> color, std::optional<IconName> icon, double fillOpacity, int size,
               int radius, QWidget* parent)
        : QWidget(parent), m_color(std::move(color)), m_icon(icon), m_fillOpacity(fillOpacity), m_radius(radius)
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor color = std::holds_alternative<ColorRole>(m_color) ? themeColor(std::get<ColorRole>(m_color))
                                                                         : std::get<QColor>(m_color);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(color, color.alphaF() * m_fillOpacity)); // a data colour keeps its own alpha
        painter.drawRoundedRect(rect(), m_radius, m_radius);
        if (m_icon) {
            const int side = width() / 2;
            const QPixmap pixmap = renderIcon(*m_icon, color, side, devicePixelRatioF());
            painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), pixmap);
        }
    }

private:
    std::variant<ColorRole, QColor> m_color;
    std::optional<IconName> m_icon;
    double m_fillOpacity;
    int m_radius;
};

} // namespace

QWidget* iconBadge(IconName icon, const QColor& color, int size, QWidget* parent)
{
    auto* badge = new TintedTile(color, icon, 0.12, size, size / 4, parent);
    badge->setObjectName(u"iconBadge"_s);
    return badge;
}

QWidget* iconBadge(IconName icon, ColorRole role, int size, QWidget* parent)
{
    auto* badge = new TintedTile(role, icon, 0.12, size, size / 4, parent);
    badge->setObjectName(u"iconBadge"_s);
    return badge;
}

QWidget* itemBadge(const QString& kind, int size, QWidget* parent)
{
    return kind == u"app" ? iconBadge(IconName::Apps, ColorRole::Accent, size, parent)
                          : iconBadge(IconName::Public, ColorRole::Success, size, parent);
}

QWidget* colourSquare(const QColor& color, int size, int radius, QWidget* parent)
{
    return new TintedTile(color, std::nullopt, 1.0, size, radius, parent);
}

QWidget* emptyState(bool searching, const QString& noMatchText, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addStretch(1);
    auto* icon = new QLabel(box);
    icon->setAlignment(Qt::AlignCenter);
    followTheme(*icon, [icon, searching] {
        icon->setPixmap(renderIconPixmap(searching ? IconName::Search : IconName::Inbox,
                                         withOpacity(themeColor(ColorRole::TextMuted), 0.5), 64));
    });
    layout->addWidget(icon);
    auto* text = plainLabel(searching ? noMatchText : t({u"No Data", u"暂无数据"}), box,
                            {.style = TextStyle::Body, .role = ColorRole::TextMuted});
    text->setAlignment(Qt::AlignCenter);
    text->setObjectName(u"emptyText"_s);
    layout->addWidget(text);
    layout->addStretch(1);
    return box;
}

namespace {

// The tint of a category's chip or tag, in the sheet's rule for selector (none: the widget's own): a wash of the
// category's colour, which is the user's data, under text in that colour, made lighter or darker where it would
// not read in the theme shown.
void setCategoryTint(QWidget& widget, const QColor& color, const QString& selector = {})
{
    followTheme(widget, [&widget, color, selector] {
        const QString tint = u"background: %1; color: %2;"_s.arg(cssRgba(washOf(color)),
                                                                 cssRgba(tintText(color, themeIsDark())));
        widget.setStyleSheet(selector.isEmpty() ? tint : selector + u" { "_s + tint + u" }"_s);
    });
}

} // namespace

QToolButton* categoryChip(const QString& name, const QColor& color, bool small, QWidget* parent)
{
    auto* chip = new QToolButton(parent);
    chip->setObjectName(u"categoryChip"_s);
    chip->setProperty("chipStyle", u"category"_s); // the sheet's rule, whatever name a screen gives the chip
    chip->setText(u"● "_s + name);
    chip->setAccessibleName(name);
    chip->setToolTip(plainTooltip(t({u"Switch Category", u"切换分类"})));
    followTheme(*chip, [chip, color, small] {
        chip->setIcon(QIcon(renderIconPixmap(IconName::ArrowDropDown, tintText(color, themeIsDark()), small ? 14 : 16)));
    });
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setLayoutDirection(Qt::RightToLeft); // the arrow after the name
    chip->setCursor(Qt::PointingHandCursor);
    setTextStyle(*chip, small ? TextStyle::Small : TextStyle::CaptionStrong);
    setCategoryTint(*chip, color, u"QToolButton"_s);
    return chip;
}

QLabel* categoryTag(const QString& name, const QColor& color, int width, QWidget* parent)
{
    auto* tag = new QLabel(parent);
    tag->setObjectName(u"categoryTag"_s);
    tag->setTextFormat(Qt::PlainText);
    setTextStyle(*tag, TextStyle::CaptionStrong);
    const QFont f = textStyleFont(tag->font(), TextStyle::CaptionStrong);
    tag->setText(QFontMetrics(f).elidedText(u"● "_s + name, Qt::ElideRight, width - 12));
    tag->setToolTip(plainTooltip(name));
    tag->setMaximumWidth(width);
    setCategoryTint(*tag, color);
    return tag;
}

QToolButton* textButton(IconName icon, const QString& text, ColorRole role, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(u"textButton"_s);
    button->setText(text);
    button->setAccessibleName(text);
    followTheme(*button, [button, icon, role] { button->setIcon(QIcon(renderIconPixmap(icon, themeColor(role), 14))); });
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    setTone(*button, role);
    return button;
}

QWidget* rowTitle(const QString& text, QWidget* parent)
{
    auto* name = new ElidedLabel(text, parent);
    setTextStyle(*name, TextStyle::Strong);
    name->setMinimumHeight(textLineHeight(*name, TextStyle::Strong));
    return name;
}

QString saveFailedPrefix()
{
    return t({u"Save failed: ", u"保存失败："});
}

QString deleteFailedPrefix()
{
    return t({u"Delete failed: ", u"删除失败："});
}

QCoro::Task<bool> awaitWrite(QPointer<QWidget> widget, QPointer<QAbstractButton> button, QCoro::Task<> write,
                             QString failurePrefix)
{
    if (button)
        setWorking(*button, true);
    std::exception_ptr failure;
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (button)
        setWorking(*button, false);
    if (failure)
        SnackBar::error(widget, failurePrefix, failure);
    co_return !failure && widget;
}

namespace {

class ConfirmForm final : public DialogForm {
public:
    ConfirmForm(const QString& title, const QString& text, const QString& confirmLabel, bool danger)
    {
        setTitle(title);
        auto* label = plainLabel(text, this, {.style = TextStyle::Body});
        label->setWordWrap(true);
        content()->addWidget(label);
        QPushButton* cancel = addButton(t({u"Cancel", u"取消"}), u"text"_s);
        QPushButton* yes = addButton(confirmLabel, u"filled"_s, danger ? std::optional(ColorRole::Danger) : std::nullopt);
        connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
        connect(yes, &QPushButton::clicked, this, [this] { close(true); });
    }
};

} // namespace

QCoro::Task<bool> confirm(QWidget* context, QString title, QString text, QString confirmLabel, bool danger)
{
    const QVariant answer = co_await Overlay::show(context, new ConfirmForm(title, text, confirmLabel, danger));
    co_return answer.isValid() && answer.toBool();
}

} // namespace orvane::settings
