#include "ui/kit/page_state_view.h"

#include "ui/kit/announced_message.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/tab_order.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

PageStateView::PageStateView(QWidget* parent)
    : QStackedWidget(parent), m_errorIcon(new QLabel), m_errorText(new QLabel), m_retry(new QPushButton(t(text::kRetry)))
{
    auto* loading = new QWidget;
    (new QVBoxLayout(loading))->addWidget(new BusySpinner(32, loading), 0, Qt::AlignCenter);

    auto* error = new QWidget;
    error->setObjectName(u"pageStateError"_s);
    m_errorLayout = new QVBoxLayout(error);
    m_errorLayout->addStretch(1);
    m_errorLayout->addWidget(m_errorIcon, 0, Qt::AlignHCenter);
    m_errorLayout->addWidget(m_errorText);
    m_errorLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_errorLayout->addStretch(1);
    m_errorIcon->hide();
    m_errorText->setTextFormat(Qt::PlainText); // an error's text may carry anything
    m_errorText->setWordWrap(true);
    announceMessage(*m_errorText);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_retry->setCursor(Qt::PointingHandCursor);
    connect(m_retry, &QPushButton::clicked, this, &PageStateView::retryRequested);

    addWidget(loading);
    addWidget(error);
    addWidget(new QWidget);
    addWidget(new QWidget);
}

void PageStateView::replace(int index, QWidget* view)
{
    QWidget* old = widget(index);
    insertWidget(index, view);
    if (currentIndex() == index + 1)
        showFace(index);
    removeWidget(old);
    old->deleteLater();
}

void PageStateView::showFace(int index)
{
    if (index == currentIndex())
        return;
    if (QWidget* shown = currentWidget())
        swapKeepingKeys(*this, *shown, *widget(index), [this, index] { setCurrentIndex(index); },
                        {.backWhereTheyWere = true, .stayInComingPart = index == int(State::Loading)});
    else
        setCurrentIndex(index);
}

void PageStateView::setLoadingView(QWidget* view)
{
    replace(int(State::Loading), view);
}

void PageStateView::setEmptyView(QWidget* view)
{
    replace(int(State::Empty), view);
}

void PageStateView::setDataView(QWidget* view)
{
    replace(int(State::Data), view);
}

void PageStateView::showState(State state)
{
    m_state = state;
    showFace(int(state));
}

void PageStateView::showLoading()
{
    showState(State::Loading);
}

void PageStateView::showError(const QString& text)
{
    setAnnouncedText(*m_errorText, text);
    m_errorIcon->setVisible(!m_errorIcon->pixmap().isNull() || !m_errorIcon->text().isEmpty());
    showState(State::Error);
}

void PageStateView::showEmpty()
{
    showState(State::Empty);
}

void PageStateView::showData()
{
    showState(State::Data);
}

void PageStateView::changeEvent(QEvent* event)
{
    QStackedWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_retry->setText(t(text::kRetry));
}

} // namespace orvane
