#pragma once

#include <QStackedWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

// The four faces of a page or section that loads: a spinner while loading, the error's text with Retry,
// the empty view and the data. The error face centres an optional icon, the text and the Retry button
// (relabelled on a language change); the page may style those three pieces as its look asks.
//
//     m_state = new PageStateView(this);
//     m_state->setEmptyView(emptyHint);
//     m_state->setDataView(list);
//     connect(m_state, &PageStateView::retryRequested, provider, &Provider::invalidate);
//     ...
//     if (s.hasError()) m_state->showError(s.errorMessage()); else if (rows.isEmpty()) m_state->showEmpty(); ...
class PageStateView final : public QStackedWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Empty, Data };

    explicit PageStateView(QWidget* parent = nullptr);

    // Each replaces the face it names (a spinner, an empty page and an empty data page until then).
    void setLoadingView(QWidget* view);
    void setEmptyView(QWidget* view);
    void setDataView(QWidget* view);

    void showLoading();
    void showError(const QString& text);
    void showEmpty();
    void showData();
    State state() const { return m_state; }

    QLabel* errorIcon() const { return m_errorIcon; } // hidden until given a pixmap or a text
    QLabel* errorText() const { return m_errorText; }
    QPushButton* retryButton() const { return m_retry; }
    QVBoxLayout* errorLayout() const { return m_errorLayout; } // margins and spacing of the error face

signals:
    void retryRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void replace(int index, QWidget* view);
    void showFace(int index); // keeps the keys in this view when the face holding them hides
    void showState(State state);

    QLabel* m_errorIcon;
    QLabel* m_errorText;
    QPushButton* m_retry;
    QVBoxLayout* m_errorLayout;
    State m_state = State::Loading;
};

} // namespace orvane
