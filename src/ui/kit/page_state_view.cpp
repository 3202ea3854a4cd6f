#include "ui/kit/page_state_view.h"

#include "ui/kit/busy_spinner.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/tab_order.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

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
    const QWidget* focused = QApplication::focusWidget();
    const bool heldKeys = focused && old->isAncestorOf(focused);
    insertWidget(index, view);
    if (currentIndex() == index + 1) {
        // The new face shows before the old one goes: keys held in the old one go to the first control of the new
        // one (the stack moves them there), or first to the control before this view where it has none; never on
        // round the window as the old one goes, past the title bar, where a reader would announce them.
        const QList<QWidget*> inside = view->findChildren<QWidget*>();
        const bool hasControl = std::any_of(inside.begin(), inside.end(), [view](const QWidget* w) {
            return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(view) && w->isEnabled();
        });
        if (heldKeys && !hasControl)
            if (QWidget* before = previousShownTabStop(*this))
                before->setFocus(Qt::OtherFocusReason);
        setCurrentIndex(index);
    }
    removeWidget(old);
    old->deleteLater();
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
    setCurrentIndex(int(state));
}

void PageStateView::showLoading()
{
    showState(State::Loading);
}

void PageStateView::showError(const QString& text)
{
    m_errorText->setText(text);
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
