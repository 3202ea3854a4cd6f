#include "ui/notices/damaged_store_bar.h"

#include "analysis/transfer/store_recovery.h"
#include "core/app_log_service.h"
#include "store/database_worker.h"
#include "ui/kit/announced_message.h"
#include "ui/kit/working_control.h"
#include "ui/notices/store_file_texts.h"
#include "ui/text/bi.h"
#include "ui/text/user_error_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {
constexpr Bi kDamaged{u"The database file is damaged: part of your data cannot be read. Nothing more is written "
                      u"into it, and tracked activity is kept aside until a new file is started. You can also "
                      u"import an earlier export in Settings once the new file is started.",
                      u"数据库文件已损坏：部分数据无法读取。Orvane 不再写入该文件，新的追踪记录会暂存，"
                      u"直到新建文件为止。新建文件后，也可以在设置中导入以前的导出文件。"};
constexpr Bi kStartNew{u"Start a new file from what can be read", u"用可读取的数据新建文件"};

QString failedText(const QString& error)
{
    return isZh() ? u"无法新建文件：%1"_s.arg(error) : u"A new file could not be started: %1"_s.arg(error);
}
} // namespace

DamagedStoreBar::DamagedStoreBar(DatabaseWorker& store, const Clock& clock, QWidget* parent)
    : QFrame(parent), m_store(store), m_clock(clock), m_message(new QLabel(this)), m_startNew(new QPushButton(this))
{
    setObjectName(u"damagedStoreBar"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    setFrameShape(QFrame::StyledPanel);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    announceMessage(*m_message);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_startNew);
    retranslate();
    connect(m_startNew, &QPushButton::clicked, this, [this] { startNewFile(); });
    connect(&store, &DatabaseWorker::damagedChanged, this, [this](bool damaged) {
        if (damaged)
            m_outcome = {};
        retranslate();
        setVisible(damaged || m_outcome || m_notice);
    });
    setVisible(store.isDamaged());
}

void DamagedStoreBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void DamagedStoreBar::showLeftNewFile(const LeftNewFile& left)
{
    const QString storePath = m_store.databasePath();
    if (left.outcome == LeftNewFile::Outcome::Finished)
        m_outcome = [done = left.recovery, storePath] { return store_file_texts::newFileStarted(done, storePath); };
    m_notice = {};
    if (left.outcome == LeftNewFile::Outcome::PutBack || left.outcome == LeftNewFile::Outcome::Unfinished)
        m_notice = [left, storePath, exports = m_exportsFolder] {
            return store_file_texts::leftNewFileNotice(left, storePath, exports);
        };
    retranslate();
    setVisible(m_store.isDamaged() || m_outcome || m_notice);
}

void DamagedStoreBar::retranslate()
{
    QString message;
    if (m_outcome)
        message = m_outcome();
    else if (m_store.isDamaged())
        message = t(kDamaged);
    if (!m_outcome && m_notice)
        message += (message.isEmpty() ? QString() : u"\n"_s) + m_notice();
    setAnnouncedText(*m_message, message);
    m_startNew->setText(t(kStartNew));
    m_startNew->setVisible(m_store.isDamaged());
}

QCoro::Task<> DamagedStoreBar::startNewFile()
{
    QPointer self(this);
    setWorking(*m_startNew, true);
    StartNewFile job{&m_clock, m_exportsFolder};
    const QString storePath = m_store.databasePath();
    std::function<QString()> outcome;
    try {
        const StoreRecovery done = co_await m_store.run(std::move(job));
        outcome = [done, storePath] { return store_file_texts::newFileStarted(done, storePath); };
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        AppLogService::logSystem(u"New database could not be started"_s, {{u"error"_s, error}});
        if (const auto* failure = dynamic_cast<const NewFileFailed*>(&e))
            outcome = [failure = *failure, storePath] { return store_file_texts::newFileFailed(failure, storePath); };
        else
            outcome = [told = userErrorText(e)] { return failedText(told); };
    }
    if (!self)
        co_return;
    setWorking(*m_startNew, false);
    m_outcome = outcome;
    m_notice = {};
    retranslate();
    setVisible(true);
}

} // namespace orvane
