#include "ui/pages/settings/data/job_progress_view.h"

#include "store/job_control.h"
#include "ui/kit/working_control.h"
#include "ui/pages/settings/data/data_texts.h"
#include "ui/style/typography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace orvane {

using namespace Qt::StringLiterals;

JobProgressView::JobProgressView(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QProgressBar(this))
    , m_line(new QLabel(this))
    , m_cancel(new QPushButton(this))
    , m_poll(new QTimer(this))
{
    setObjectName(u"jobProgress"_s);
    m_bar->setObjectName(u"jobProgressBar"_s);
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(8);
    m_line->setObjectName(u"jobProgressLine"_s);
    m_line->setTextFormat(Qt::PlainText);
    setTone(*m_line, ColorRole::TextMuted);
    m_cancel->setObjectName(u"cancelJob"_s);
    m_cancel->setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_line, 1);
    row->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_bar);
    layout->addLayout(row);

    m_poll->setInterval(50);
    connect(m_poll, &QTimer::timeout, this, &JobProgressView::refresh);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_control)
            m_control->cancel();
        setWorking(*m_cancel, true);
    });
    m_cancel->setText(t(text::data::kCancel));
    m_cancel->setAccessibleName(t(text::data::kCancel));
    hide();
}

void JobProgressView::watch(std::shared_ptr<JobControl> control, QWidget& startedBy)
{
    m_control = std::move(control);
    m_startedBy = &startedBy;
    setWorking(*m_cancel, false);
    refresh();
    show();
    m_poll->start();
    // Brought into view, Cancel included, once the layout has made room for it.
    QTimer::singleShot(0, this, [this] {
        for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(above)) {
                area->ensureWidgetVisible(this, 0, 8);
                return;
            }
        }
    });
}

void JobProgressView::stop()
{
    m_poll->stop();
    m_control.reset();
    if (window()->focusWidget() == m_cancel && m_startedBy && m_startedBy->isEnabled())
        m_startedBy->setFocus(Qt::OtherFocusReason);
    hide();
}

void JobProgressView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_cancel->setText(t(text::data::kCancel));
        m_cancel->setAccessibleName(t(text::data::kCancel));
        refresh();
    }
}

void JobProgressView::refresh()
{
    if (!m_control)
        return;
    const JobControl::Progress progress = m_control->progress();
    // The bar counts in thousandths, so that byte counts beyond an int fit.
    const int permille = progress.total > 0
        ? static_cast<int>(std::min<qint64>(1000, progress.done * 1000 / progress.total))
        : 0;
    m_bar->setRange(0, progress.total > 0 ? 1000 : 0); // 0..0: a moving bar while nothing is counted yet
    m_bar->setValue(permille);
    const QString line = progress.table.isEmpty() ? t(text::data::kPreparing)
                                                  : text::data::rowsProgress(progress.table, progress.done,
                                                                             progress.total);
    m_line->setText(line);
    m_bar->setAccessibleName(line);
}

} // namespace orvane
