#include "ui/kit/snack_bar.h"

#include "core/app_log_service.h"
#include "core/data_generation.h"
#include "core/error_text.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/overlay.h"
#include "ui/style/theme_roles.h"
#include "ui/style/typography.h"
#include "ui/text/user_error_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr int kMaxWidth = 560;
constexpr int kBottomMargin = 24;

ColorRole fillFor(SnackMessage::Kind kind)
{
    switch (kind) {
    case SnackMessage::Kind::Success:
        return ColorRole::SuccessFill;
    case SnackMessage::Kind::Warning:
        return ColorRole::WarningStrong;
    case SnackMessage::Kind::Error:
        return ColorRole::Error;
    case SnackMessage::Kind::Info:
        break;
    }
    return ColorRole::InverseSurface;
}

QString kindName(SnackMessage::Kind kind)
{
    switch (kind) {
    case SnackMessage::Kind::Success:
        return u"success"_s;
    case SnackMessage::Kind::Warning:
        return u"warning"_s;
    case SnackMessage::Kind::Error:
        return u"error"_s;
    case SnackMessage::Kind::Info:
        break;
    }
    return u"info"_s;
}

} // namespace

SnackBar::SnackBar(QWidget* window)
    : QWidget(window), m_text(new QLabel(this)), m_action(new QPushButton(this)), m_timer(new QTimer(this))
{
    setObjectName(u"snackBar"_s);
    Overlay::staysUsable(*this); // a message about the dialog shows, and is answered, over it
    setAttribute(Qt::WA_StyledBackground, false);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    announceMessage(*m_text);
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 8, 10);
    layout->setSpacing(12);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_action);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SnackBar::dismiss);
    connect(m_action, &QPushButton::clicked, this, [this] {
        auto action = m_current.action;
        dismiss();
        if (action)
            action();
    });
    window->installEventFilter(this);
    hide();
}

SnackBar& SnackBar::of(QWidget* context)
{
    QWidget* window = context->window();
    if (auto* host = window->findChild<SnackBar*>(u"snackBar"_s, Qt::FindDirectChildrenOnly))
        return *host;
    return *new SnackBar(window);
}

void SnackBar::error(QWidget* context, const QString& prefix, const std::exception& error, const QString& logLine)
{
    if (dynamic_cast<const PastGenerationError*>(&error)) {
        tellDataCleared(context);
        return;
    }
    if (!logLine.isEmpty())
        AppLogService::logSystem(logLine, {{u"error"_s, errorText(error)}});
    if (context)
        show(context, {prefix + userErrorText(error), SnackMessage::Kind::Error});
}

void SnackBar::error(QWidget* context, const QString& prefix, const std::exception_ptr& error, const QString& logLine)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        SnackBar::error(context, prefix, e, logLine);
    } catch (...) {
        SnackBar::error(context, prefix, std::runtime_error("Unknown error"), logLine);
    }
}

void SnackBar::enqueue(SnackMessage message)
{
    m_queue.push_back(std::move(message));
    if (!m_showing)
        showNext();
}

void SnackBar::dismiss()
{
    m_timer->stop();
    m_showing = false;
    hide();
    showNext();
}

const SnackMessage* SnackBar::current() const
{
    return m_showing ? &m_current : nullptr;
}

void SnackBar::showNext()
{
    if (m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_showing = true;

    setAnnouncedText(*m_text, m_current.text);
    // The text and the action take their colours from the application style sheet, by the message's kind.
    setStyleProperty(*m_text, "snackKind", kindName(m_current.kind));
    setStyleProperty(*m_action, "snackKind", kindName(m_current.kind));
    m_action->setVisible(!m_current.actionLabel.isEmpty());
    m_action->setText(m_current.actionLabel);
    m_action->setAccessibleName(m_current.actionLabel);
    setAccessibleName(m_current.text);
    place();
    QWidget::show();
    raise();
    if (!m_current.persistent)
        m_timer->start(m_current.durationMs);
    emit messageShown(m_current.text);
}

void SnackBar::place()
{
    const QWidget* window = parentWidget();
    const int width = qMin(kMaxWidth, window->width() - 32);
    const int height = layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - height - kBottomMargin, width, height);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_showing)
        place();
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && m_showing)
        QTimer::singleShot(0, this, [this] { if (m_showing) raise(); });
    return QWidget::eventFilter(watched, event);
}

bool SnackBar::focusNextPrevChild(bool next)
{
    return Overlay::tabInTopmost(*parentWidget(), next) || QWidget::focusNextPrevChild(next);
}

void SnackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(fillFor(m_current.kind)));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace orvane
