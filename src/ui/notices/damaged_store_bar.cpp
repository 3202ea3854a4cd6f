#include "ui/notices/damaged_store_bar.h"

#include "analysis/transfer/store_recovery.h"
#include "core/app_log_service.h"
#include "store/database_worker.h"
#include "ui/text/bi.h"

#include <QDir>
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

QString startedText(const StoreRecovery& done)
{
    const QString aside = QDir::toNativeSeparators(done.damagedPath);
    const QString exported = QDir::toNativeSeparators(done.readable.path);
    const QString count = QString::number(done.imported.totalCount());
    QString text = isZh() ? u"已新建数据库文件，导入了 %1 条记录。损坏的文件保留在 %2；读取到的数据在 %3。"_s.arg(
                                count, aside, exported)
                          : u"A new database file was started with %1 records. The damaged file is kept at %2; "
                            u"what could be read is in %3."_s.arg(count, aside, exported);
    if (!done.readable.unreadableTables.isEmpty()) {
        const QString tables = done.readable.unreadableTables.join(u", "_s);
        text += isZh() ? u" 以下表只读取到一部分：%1。"_s.arg(tables)
                       : u" These tables could be read only in part: %1."_s.arg(tables);
    }
    return text;
}

QString failedText(const QString& error)
{
    return isZh() ? u"无法新建文件，数据未被改动：%1"_s.arg(error)
                  : u"A new file could not be started; nothing was changed: %1"_s.arg(error);
}

QString putBackText(const QString& why)
{
    if (why.isEmpty())
        return isZh() ? u"无法用保留的导出文件新建数据库文件，损坏的文件已放回原处。"_s
                      : u"A new database file could not be made from the kept export, so the damaged file is back "
                        u"in place."_s;
    return isZh() ? u"无法用保留的导出文件新建数据库文件，损坏的文件已放回原处：%1"_s.arg(why)
                  : u"A new database file could not be made from the kept export, so the damaged file is back in "
                    u"place: %1"_s.arg(why);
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
        setVisible(damaged || m_outcome);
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
    if (left.finished)
        m_outcome = [done = *left.finished] { return startedText(done); };
    m_putBack = left.putBack;
    retranslate();
    setVisible(m_store.isDamaged() || m_outcome);
}

void DamagedStoreBar::retranslate()
{
    QString message = m_outcome ? m_outcome() : t(kDamaged);
    if (!m_outcome && m_putBack)
        message += u'\n' + putBackText(*m_putBack);
    m_message->setText(message);
    m_startNew->setText(t(kStartNew));
    m_startNew->setVisible(m_store.isDamaged());
}

QCoro::Task<> DamagedStoreBar::startNewFile()
{
    QPointer self(this);
    m_startNew->setEnabled(false);
    StartNewFile job{&m_clock, m_exportsFolder};
    std::function<QString()> outcome;
    try {
        const StoreRecovery done = co_await m_store.run(std::move(job));
        outcome = [done] { return startedText(done); };
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        AppLogService::logSystem(u"New database could not be started"_s, {{u"error"_s, error}});
        outcome = [error] { return failedText(error); };
    }
    if (!self)
        co_return;
    m_startNew->setEnabled(true);
    m_outcome = outcome;
    m_putBack.reset();
    retranslate();
    setVisible(true);
}

} // namespace orvane
