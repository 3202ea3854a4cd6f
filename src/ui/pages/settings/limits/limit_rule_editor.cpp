#include "ui/pages/settings/limits/limit_rule_editor.h"

#include "core/clock.h"

#include "ui/kit/elided_label.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/toggle_switch.h"
#include "ui/pages/settings/apps/screen_widgets.h"
#include "ui/pages/settings/limits/limits_data.h"
#include "ui/style/theme_colors.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"
#include "ui/kit/dialog_form.h"
#include "ui/style/app_style.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane::settings {


namespace {

QString alertLine(const QString& minutes)
{
    return isZh() ? u"在限额前 "_s + minutes + u" 分钟提醒"_s : u"Alert me "_s + minutes + u" minutes before limit."_s;
}

QWidget* switchRow(const QString& title, QLabel** explanation, ToggleSwitch** toggle, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(title, row, {.style = TextStyle::Strong}));
    if (explanation) {
        *explanation = plainLabel(QString(), row, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
        (*explanation)->setWordWrap(true);
        texts->addWidget(*explanation);
    }
    layout->addLayout(texts, 1);
    *toggle = new ToggleSwitch(row);
    (*toggle)->setAccessibleName(title);
    layout->addWidget(*toggle, 0, Qt::AlignVCenter);
    return row;
}

QLineEdit* numberField(const QString& suffix, const QString& accessibleName, int width, QWidget* parent, QWidget** box)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(u"numberBox"_s);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(8, 2, 8, 2);
    auto* field = new QLineEdit(frame);
    field->setFrame(false); // the box draws it
    field->setAccessibleName(accessibleName);
    field->setAlignment(Qt::AlignCenter);
    layout->addWidget(field, 1);
    layout->addWidget(plainLabel(suffix, frame, {.style = TextStyle::Caption, .role = ColorRole::TextMuted}));
    if (width > 0)
        frame->setFixedWidth(width);
    *box = frame;
    return field;
}

} // namespace

LimitRuleEditor::LimitRuleEditor(QString appKey, const QString& label, const QString& subtitle,
                                 std::optional<Category> category, std::optional<AppLimitRule> existing,
                                 SaveAction onSave, DeleteAction onDelete, const Clock& clock, QWidget* parent)
    : DialogForm(parent), m_appKey(std::move(appKey)),
      m_categoryId(category ? std::optional(category->id) : std::nullopt),
      m_existing(std::move(existing)), m_onSave(std::move(onSave)), m_onDelete(std::move(onDelete)), m_clock(clock)
{
    setMinimumWidth(460);
    setAccessibleDescription(subtitle);

    // Header: a badge and the title over the key.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    if (category) {
        header->addWidget(iconBadge(IconName::Category, category->color, 44, this));
    } else {
        auto* letter = plainLabel(label.isEmpty() ? u"?"_s : label.left(1).toUpper(), this,
                                  {.style = TextStyle::Title, .role = ColorRole::Accent});
        letter->setFixedSize(44, 44);
        letter->setAlignment(Qt::AlignCenter);
        letter->setObjectName(u"appLetter"_s);
        header->addWidget(letter);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new ElidedLabel(label, this);
    Overlay::nameByTitle(*title);
    setTextStyle(*title, TextStyle::Heading);
    title->setMinimumHeight(textLineHeight(*title, TextStyle::Heading));
    titles->addWidget(title);
    auto* sub = new ElidedLabel(subtitle, this);
    setTone(*sub, ColorRole::TextMuted);
    titles->addWidget(sub);
    header->addLayout(titles, 1);
    content()->addLayout(header);

    content()->addWidget(switchRow(t({u"Enable Limit", u"启用限制"}), nullptr, &m_enabled, this));
    content()->addWidget(themeDivider(this));
    content()->addWidget(plainLabel(t({u"Daily Time Limit", u"每日时长上限"}), this,
                                    {.style = TextStyle::Strong, .role = ColorRole::TextMuted}));

    // The limit field takes two parts of the row, each column of presets three.
    auto* limitRow = new QHBoxLayout;
    QWidget* limitBox = nullptr;
    m_limit = numberField(u"min"_s, t({u"Daily Time Limit", u"每日时长上限"}), 0, this, &limitBox);
    setTextStyle(*m_limit, TextStyle::Display);
    m_limit->setMinimumHeight(44);
    limitRow->addWidget(limitBox, 2);
    const std::pair<const char16_t*, const char16_t*> presets[]{{u"30m", u"30"}, {u"1h", u"60"}, {u"2h", u"120"}, {u"4h", u"240"}};
    for (int column = 0; column < 2; ++column) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(6);
        for (int row = 0; row < 2; ++row) {
            const auto& [text, value] = presets[column * 2 + row];
            auto* chip = new QPushButton(QString::fromUtf16(text), this);
            chip->setAccessibleName(chip->text());
            chip->setCursor(Qt::PointingHandCursor);
            chip->setProperty("value", QString::fromUtf16(value));
            chip->setObjectName(u"limitChip"_s);
            connect(chip, &QPushButton::clicked, this, [this, chip] {
                m_limit->setText(chip->property("value").toString());
            });
            m_chips.append(chip);
            stack->addWidget(chip);
        }
        limitRow->addLayout(stack, 3);
    }
    content()->addLayout(limitRow);

    content()->addWidget(themeDivider(this));
    content()->addWidget(plainLabel(t({u"Behavior & Notifications", u"行为与通知"}), this,
                                    {.style = TextStyle::Strong, .role = ColorRole::TextMuted}));
    QLabel* autoCloseLine = nullptr;
    content()->addWidget(switchRow(t({u"Auto-close App", u"自动关闭应用"}), &autoCloseLine, &m_autoClose, this));
    autoCloseLine->setText(t({u"Immediately terminate the process when timeout detected", u"检测到超时立即结束进程"}));
    content()->addWidget(switchRow(t({u"Show Timeout Alert", u"弹窗提示已超时"}), &m_alertLine, &m_alert, this));

    m_warningRow = new QWidget(this);
    auto* warningLayout = new QHBoxLayout(m_warningRow);
    warningLayout->setContentsMargins(0, 0, 0, 0);
    warningLayout->addWidget(
        plainLabel(t({u"Early Reminder", u"提前提醒"}) + u": "_s, m_warningRow, {.style = TextStyle::Label}));
    QWidget* warningBox = nullptr;
    m_warning = numberField(u"m"_s, t({u"Early Reminder", u"提前提醒"}), 80, m_warningRow, &warningBox);
    warningLayout->addWidget(warningBox);
    warningLayout->addStretch(1);
    content()->addWidget(m_warningRow);

    m_limit->setText(m_existing ? QString::number(m_existing->dailyLimitMinutes) : u"60"_s);
    m_warning->setText(m_existing ? QString::number(m_existing->warningMinutes) : u"5"_s);
    m_enabled->setChecked(m_existing ? m_existing->isEnabled : true);
    m_autoClose->setChecked(m_existing ? m_existing->isAutoClose : false);
    // Auto-close is drawn in red: it ends the application's process.
    followTheme(*m_autoClose, [box = m_autoClose] {
        QPalette red = box->palette();
        red.setColor(QPalette::Highlight, themeColor(ColorRole::Danger));
        box->setPalette(red);
    });

    m_alert->setChecked(m_existing ? m_existing->isShowDialog : true);

    if (m_existing && m_onDelete) {
        m_delete = addButton(t({u"Delete", u"删除"}), u"text"_s);
        setTone(*m_delete, ColorRole::Danger);
        if (auto* row = qobject_cast<QHBoxLayout*>(m_delete->parentWidget()->layout()))
            row->insertWidget(0, m_delete); // at the left, before the stretch
        connect(m_delete, &QPushButton::clicked, this, [this] { remove(); });
    }
    QPushButton* cancel = addButton(t({u"Cancel", u"取消"}), u"text"_s);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    m_save = addButton(t({u"Save Rule", u"保存规则"}), u"filled"_s);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });

    connect(m_limit, &QLineEdit::textChanged, this, &LimitRuleEditor::refresh);
    connect(m_warning, &QLineEdit::textChanged, this, &LimitRuleEditor::refresh);
    connect(m_alert, &ToggleSwitch::toggled, this, &LimitRuleEditor::refresh);
    connect(m_autoClose, &ToggleSwitch::toggled, this, &LimitRuleEditor::refresh);
    refresh();
}

void LimitRuleEditor::refresh()
{
    for (QPushButton* chip : m_chips) {
        const bool on = m_limit->text() == chip->property("value").toString();
        setStyleProperty(*chip, "selected", on ? u"true"_s : u"false"_s);
    }
    m_alertLine->setText(alertLine(m_warning->text()));
    m_warningRow->setVisible(m_alert->isChecked());
}

QCoro::Task<> LimitRuleEditor::save()
{
    LimitRuleInput input;
    input.appKey = m_appKey;
    input.categoryId = m_categoryId;
    input.existing = m_existing;
    input.limitText = m_limit->text();
    input.warningText = m_warning->text();
    input.enabled = m_enabled->isChecked();
    input.autoClose = m_autoClose->isChecked();
    input.showDialog = m_alert->isChecked();
    const LimitRuleResult result = buildLimitRule(input, m_clock.now());
    if (!result.rule) {
        SnackBar::show(this, {result.error, SnackMessage::Kind::Warning});
        co_return;
    }
    QPointer self(this);
    if (co_await awaitWrite(this, m_save, m_onSave(*result.rule), saveFailedPrefix()) && self)
        close(true);
}

QCoro::Task<> LimitRuleEditor::remove()
{
    QPointer self(this);
    if (co_await awaitWrite(this, m_delete, m_onDelete(), deleteFailedPrefix()) && self)
        close(true);
}

} // namespace orvane::settings
