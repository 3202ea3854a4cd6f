#include "ui/root/first_run_placeholder.h"

#include "core/app_log_service.h"
#include "store/sqlite_service.h"
#include "ui/text/bi.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {
constexpr Bi kWelcome{u"Welcome to Orvane", u"欢迎使用 Orvane"};
constexpr Bi kGetStarted{u"Get started", u"开始使用"};
} // namespace

FirstRunPlaceholder::FirstRunPlaceholder(SqliteService& store, std::function<void()> onComplete, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)), m_start(new QPushButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    m_title->setAlignment(Qt::AlignCenter);
    QFont font = m_title->font();
    font.setPixelSize(28);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    layout->addWidget(m_title);
    layout->addSpacing(24);
    layout->addWidget(m_start, 0, Qt::AlignCenter);
    layout->addStretch();
    retranslate();

    connect(m_start, &QPushButton::clicked, this, [&store, onComplete = std::move(onComplete)] {
        try {
            store.setBoolSetting(QStringLiteral("onboarding_completed"), true);
        } catch (const std::exception& e) {
            AppLogService::logSystem(QStringLiteral("First run could not be recorded"),
                                     {{QStringLiteral("error"), QString::fromUtf8(e.what())}});
        }
        onComplete();
    });
}

void FirstRunPlaceholder::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FirstRunPlaceholder::retranslate()
{
    m_title->setText(t(kWelcome));
    m_start->setText(t(kGetStarted));
}

} // namespace orvane
