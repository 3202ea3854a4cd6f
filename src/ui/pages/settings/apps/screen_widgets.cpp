#include "ui/pages/settings/apps/screen_widgets.h"

#include "ui/kit/elided_label.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/style/layout_scale.h"
#include "ui/style/theme_colors.h"
#include "ui/text/bi.h"
#include "ui/kit/dialog_form.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/search_icon.h"
#include "ui/style/app_style.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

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
    const ThemeColors& c = AppStyle::colors(*this);
    auto* layout = new QVBoxLayout(this);
    const bool dialog = presentation == Presentation::Dialog;
    layout->setContentsMargins(dialog ? 24 : 0, dialog ? 20 : 0, dialog ? 24 : 0, dialog ? 20 : 0);
    layout->setSpacing(8);
    auto* bar = new QHBoxLayout(m_titleBar);
    bar->setContentsMargins(dialog ? 0 : 4, dialog ? 0 : 6, dialog ? 0 : 12, dialog ? 0 : 6);
    auto* heading = new ElidedLabel(title, m_titleBar);
    QFont f = heading->font();
    f.setPixelSize(dialog ? 20 : 18);
    f.setWeight(QFont::Bold);
    heading->setFont(f);
    heading->setMinimumHeight(QFontMetrics(f).height() + 4);
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (dialog) {
        bar->addWidget(heading, 1);
        m_close = compactIconButton(IconName::Close, c.onSurfaceVariant, 20, t({u"Close", u"关闭"}), m_titleBar);
        bar->addWidget(m_close);
    } else {
        m_close = compactIconButton(IconName::ArrowBack, c.onSurface, 22, t({u"Back", u"返回"}), m_titleBar);
        bar->addWidget(m_close);
        bar->addWidget(heading, 1);
        m_titleBar->setAutoFillBackground(true);
        setAutoFillBackground(true);
    }
    layout->addWidget(m_titleBar);
    if (dialog && !subtitle.isEmpty()) {
        auto* sub = plainLabel(subtitle, this, 13, false, c.onSurfaceVariant);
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

QLineEdit* searchField(const QString& hint, QWidget* parent)
{
    const ThemeColors& c = AppStyle::colors(*parent);
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    field->setClearButtonEnabled(true);
    addSearchIcon(*field);
    field->setMinimumHeight(36);
    field->setStyleSheet(u"QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 0 6px; background: transparent;"
                         " color: %2; } QLineEdit:focus { border: 1px solid %3; }"_s
                             .arg(cssRgba(withOpacity(c.onSurfaceVariant, 0.3)), cssRgba(c.onSurface), cssRgba(c.primary)));
    return field;
}

QComboBox* selectorBox(IconName icon, const QString& accessibleName, QWidget* parent, QWidget** box)
{
    const ThemeColors& c = AppStyle::colors(*parent);
    auto* frame = new QFrame(parent);
    frame->setObjectName(u"selectorBox"_s);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(4);
    auto* glyph = new QLabel(frame);
    glyph->setPixmap(renderIconPixmap(icon, c.onSurfaceVariant, 18));
    row->addWidget(glyph);
    auto* combo = new QComboBox(frame);
    combo->setAccessibleName(accessibleName);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMaximumWidth(180);
    combo->setStyleSheet(u"QComboBox { border: none; background: transparent; color: %1; padding: 4px 2px; }"_s.arg(cssRgba(c.onSurface)));
    row->addWidget(combo);
    setSelectorHighlighted(frame, false);
    *box = frame;
    return combo;
}

void setSelectorHighlighted(QWidget* box, bool on)
{
    const ThemeColors& c = AppStyle::colors(*box);
    box->setProperty("highlighted", on);
    box->setStyleSheet(u"QFrame#selectorBox { border: 1px solid %1; border-radius: 8px; background: %2; }"_s.arg(
        cssRgba(on ? withOpacity(c.primary, 0.5) : withOpacity(c.onSurfaceVariant, 0.3)),
        cssRgba(on ? withOpacity(c.primary, 0.05) : QColor(Qt::transparent))));
}

QToolButton* compactChip(IconName icon, const QString& label, bool active, QWidget* parent)
{
    const ThemeColors& c = AppStyle::colors(*parent);
    auto* chip = new QToolButton(parent);
    chip->setText(label);
    chip->setAccessibleName(label);
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setIcon(QIcon(renderIconPixmap(icon, active ? c.primary : c.onSurfaceVariant, 14)));
    chip->setIconSize(QSize(14, 14));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setCheckable(false);
    chip->setProperty("active", active);
    chip->setStyleSheet(u"QToolButton { border: 1px solid %1; border-radius: 14px; padding: 5px 10px; background: %2;"
                        " color: %3; font-weight: %4; }"_s
                            .arg(cssRgba(active ? withOpacity(c.primary, 0.5) : withOpacity(c.onSurfaceVariant, 0.3)),
                                 cssRgba(active ? withOpacity(c.primary, 0.08) : QColor(Qt::transparent)),
                                 cssRgba(active ? c.primary : c.onSurface), active ? u"600"_s : u"400"_s));
    return chip;
}

QWidget* iconBadge(IconName icon, const QColor& color, int size, QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setFixedSize(size, size);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(renderIconPixmap(icon, color, size / 2));
    badge->setStyleSheet(u"background: %1; border-radius: %2px;"_s.arg(cssRgba(withOpacity(color, 0.12)), QString::number(size / 4)));
    return badge;
}

QWidget* itemBadge(const QString& kind, int size, QWidget* parent)
{
    return kind == u"app" ? iconBadge(IconName::Apps, kAccent, size, parent)
                          : iconBadge(IconName::Public, kSiteGreen, size, parent);
}

QWidget* colourSquare(const QColor& color, int size, int radius, QWidget* parent)
{
    auto* square = new QWidget(parent);
    square->setFixedSize(size, size);
    square->setAttribute(Qt::WA_StyledBackground);
    square->setStyleSheet(u"background: %1; border-radius: %2px;"_s.arg(cssRgba(color), QString::number(radius)));
    return square;
}

QWidget* emptyState(bool searching, const QString& noMatchText, QWidget* parent)
{
    const ThemeColors& c = AppStyle::colors(*parent);
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->addStretch(1);
    auto* icon = new QLabel(box);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(renderIconPixmap(searching ? IconName::Search : IconName::Inbox, withOpacity(c.onSurfaceVariant, 0.5), 64));
    layout->addWidget(icon);
    auto* text = plainLabel(searching ? noMatchText : t({u"No Data", u"暂无数据"}), box, 14, false, c.onSurfaceVariant);
    text->setAlignment(Qt::AlignCenter);
    text->setObjectName(u"emptyText"_s);
    layout->addWidget(text);
    layout->addStretch(1);
    return box;
}

QToolButton* categoryChip(const QString& name, const QColor& color, bool small, QWidget* parent)
{
    auto* chip = new QToolButton(parent);
    chip->setText(u"● "_s + name);
    chip->setAccessibleName(name);
    chip->setToolTip(t({u"Switch Category", u"切换分类"}).toHtmlEscaped());
    chip->setIcon(QIcon(renderIconPixmap(IconName::ArrowDropDown, color, small ? 14 : 16)));
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setLayoutDirection(Qt::RightToLeft); // the arrow after the name
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(u"QToolButton { background: %1; color: %2; border: none; border-radius: 4px; padding: 3px 6px;"
                        " font-size: %3px; font-weight: 600; }"
                        " QToolButton::menu-indicator { image: none; width: 0px; }"_s
                            .arg(cssRgba(withOpacity(color, 0.15)), cssRgba(color), QString::number(small ? 10 : 11)));
    return chip;
}

QLabel* categoryTag(const QString& name, const QColor& color, int width, QWidget* parent)
{
    auto* tag = new QLabel(parent);
    tag->setTextFormat(Qt::PlainText);
    QFont f = tag->font();
    f.setPixelSize(11);
    f.setBold(true);
    tag->setFont(f);
    tag->setText(QFontMetrics(f).elidedText(u"● "_s + name, Qt::ElideRight, width - 12));
    tag->setToolTip(name.toHtmlEscaped());
    tag->setMaximumWidth(width);
    tag->setStyleSheet(u"color: %1; background: %2; border-radius: 4px; padding: 3px 6px;"_s.arg(
        cssRgba(color), cssRgba(withOpacity(color, 0.15))));
    return tag;
}

QToolButton* textButton(IconName icon, const QString& text, const QColor& colour, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(text);
    button->setIcon(QIcon(renderIconPixmap(icon, colour, 14)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QToolButton { color: %1; border: none; background: transparent; padding: 4px; }"_s.arg(cssRgba(colour)));
    return button;
}

QWidget* rowTitle(const QString& text, QWidget* parent)
{
    auto* name = new ElidedLabel(text, parent);
    // A style sheet, since the rows' own style sheets would override a font set on the label.
    name->setStyleSheet(u"font-size: 14px; font-weight: 600;"_s);
    QFont f = name->font();
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    name->setMinimumHeight(QFontMetrics(f).height());
    return name;
}

QLabel* plainLabel(const QString& text, QWidget* parent, int pixelSize, bool bold, QColor color)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    if (color.isValid())
        label->setStyleSheet(u"color: %1;"_s.arg(cssRgba(color)));
    return label;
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
        button->setEnabled(false);
    QString failure;
    try {
        co_await std::move(write);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (button)
        button->setEnabled(true);
    if (!failure.isEmpty() && widget)
        SnackBar::error(widget, failurePrefix, failure);
    co_return failure.isEmpty() && widget;
}

namespace {

class ConfirmForm final : public DialogForm {
public:
    ConfirmForm(const QString& title, const QString& text, const QString& confirmLabel, bool danger)
    {
        setTitle(title);
        auto* label = plainLabel(text, this, 14);
        label->setWordWrap(true);
        content()->addWidget(label);
        QPushButton* cancel = addButton(t({u"Cancel", u"取消"}), u"text"_s);
        QPushButton* yes = danger ? addButton(confirmLabel, u"filled"_s, kDanger) : addButton(confirmLabel, u"filled"_s);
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
