#include "ui/pages/settings/feedback/feedback_section.h"

#include "cloud/analytics/analytics_service.h"
#include "cloud/feedback/feedback_service.h"
#include "core/spawn.h"
#include "ui/pages/settings/account/list_row.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/labelled_field.h"
#include "ui/kit/segmented_button.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/settings/account/account_icons.h"
#include "ui/style/icons.h"
#include "ui/text/bi.h"
#include "ui/style/typography.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

#include <stdexcept>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr Bi kFeedbackType{u"Feedback Type", u"反馈类型"};
constexpr Bi kBug{u"Bug", u"Bug"};
constexpr Bi kSuggestion{u"Suggestion", u"建议"};
constexpr Bi kOther{u"Other", u"其他"};
constexpr Bi kDescription{u"Description", u"问题描述"};
constexpr Bi kHint{u"Please describe the issue or suggestion in detail...", u"请详细描述你遇到的问题或建议..."};
constexpr Bi kSubmit{u"Submit Feedback", u"提交反馈"};
constexpr Bi kSubmitted{u"Feedback submitted successfully, thank you!", u"反馈提交成功，感谢你的反馈！"};
constexpr Bi kNotSubmitted{u"Failed to submit feedback, please try again", u"反馈提交失败，请稍后重试"};

const QString kTypes[] = {u"bug"_s, u"suggestion"_s, u"other"_s};

} // namespace

FeedbackSection::FeedbackSection(FeedbackContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_typeLabel(new QLabel(this))
    , m_types(new SegmentedButton({t(kBug), t(kSuggestion), t(kOther)}, this))
    , m_descriptionLabel(new QLabel(this))
    , m_description(formTextArea(t(kDescription), 4, this, 8))
    , m_counter(new QLabel(this))
    , m_submit(new BusyButton(this))
{
    m_types->setObjectName(u"feedbackType"_s);
    m_types->setCurrentIndex(0);
    m_description->setObjectName(u"description"_s);
    m_counter->setObjectName(u"counter"_s);
    setMutedText(m_counter);
    m_counter->setAlignment(Qt::AlignRight);
    setTextStyle(*m_counter, TextStyle::Caption);
    m_submit->setObjectName(u"submit"_s);
    m_submit->setProperty("buttonStyle", u"filled"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_typeLabel);
    layout->addSpacing(8);
    layout->addWidget(m_types, 0, Qt::AlignLeft);
    layout->addSpacing(20);
    layout->addWidget(m_descriptionLabel);
    layout->addSpacing(8);
    layout->addWidget(m_description);
    layout->addSpacing(4);
    layout->addWidget(m_counter);
    layout->addSpacing(12);
    layout->addWidget(m_submit);

    connect(m_types, &SegmentedButton::currentChanged, this, [this](int index) { m_type = kTypes[index]; });
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        limitLength();
        renderState();
    });
    connect(m_submit, &QPushButton::clicked, this, [this] { spawn(submit(), u"feedback.submit"_s); });
    renderTexts();
    renderState();
}

void FeedbackSection::limitLength()
{
    const QString text = m_description->toPlainText();
    if (text.size() <= kMaxLength)
        return;
    const QSignalBlocker blocker(m_description);
    m_description->setPlainText(text.left(kMaxLength));
    m_description->moveCursor(QTextCursor::End);
}

void FeedbackSection::renderTexts()
{
    m_typeLabel->setText(t(kFeedbackType));
    m_types->setLabels({t(kBug), t(kSuggestion), t(kOther)});
    const char* icons[] = {account_icons::kBug, nullptr, account_icons::kChatBubble};
    for (int i = 0; i < 3; ++i) {
        const QColor color = palette().color(QPalette::ButtonText);
        m_types->segment(i)->setIcon(QIcon(icons[i] ? renderIconPath(icons[i], color, 16, devicePixelRatioF())
                                                    : renderIcon(IconName::Lightbulb, color, 16, devicePixelRatioF())));
    }
    m_descriptionLabel->setText(t(kDescription));
    m_description->setPlaceholderText(t(kHint));
    m_description->setAccessibleName(t(kDescription));
    m_submit->setLabel(t(kSubmit));
    m_submit->setAccessibleName(t(kSubmit));
}

void FeedbackSection::renderState()
{
    const QString text = m_description->toPlainText();
    m_counter->setText(u"%1/%2"_s.arg(text.size()).arg(kMaxLength));
    m_submit->setEnabled(!text.trimmed().isEmpty());
    m_submit->setBusy(m_submitting);
}

QCoro::Task<> FeedbackSection::submit()
{
    const QString description = m_description->toPlainText().trimmed();
    if (description.isEmpty() || m_submitting)
        co_return;
    QPointer self(this);
    m_submitting = true;
    renderState();
    bool submitted = false;
    try {
        BackendClient* client = m_context.backend ? m_context.backend() : nullptr;
        if (!client)
            throw std::runtime_error("User not logged in");
        FeedbackService feedback(*client, m_context.deviceId);
        co_await feedback.submitFeedback(description, m_type);
        submitted = true;
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    if (submitted) {
        m_description->clear();
        if (AnalyticsService* analytics = m_context.analytics ? m_context.analytics() : nullptr)
            analytics->trackFeatureUsed();
        SnackBar::show(this, {t(kSubmitted), SnackMessage::Kind::Success});
    } else {
        SnackBar::show(this, {t(kNotSubmitted), SnackMessage::Kind::Error});
    }
    m_submitting = false;
    renderState();
}

void FeedbackSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        renderTexts();
    else if (event->type() == QEvent::PaletteChange)
        renderTexts();
}

} // namespace orvane
