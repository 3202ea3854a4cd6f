#pragma once

#include "cloud/legal/legal_document.h"
#include "cloud/legal/legal_document_service.h"
#include "ui/pages/legal/legal_document_cache.h"
#include "ui/pages/legal/safe_markdown_view.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace orvane {

class BackendClient;
class PageStateView;

// One legal document, shown from the last cached copy at once and replaced by the backend's current text
// when it arrives; a document the user's language lacks falls back to the Chinese one. Emits `finished` on
// the back arrow.
class LegalPage final : public QWidget {
    Q_OBJECT
public:
    // Without a client (no backend configured) only the cached copy can be shown.
    LegalPage(LegalDocumentKind kind, BackendClient* client, QString cacheFolder,
              SafeMarkdownView::UrlOpener opener = {}, QWidget* parent = nullptr);

    // The cache first, then the backend. Runs once, when the page is first shown (or called by hand).
    void load();
    void retry();

    bool isLoading() const { return m_loading; }
    bool hasNetworkError() const { return m_failure == Failure::Network; }
    const LegalDocument& document() const { return m_document; }
    QString titleText() const;
    QLabel* versionLabel() const { return m_version; }
    SafeMarkdownView* contentView() const { return m_content; }
    QPushButton* retryButton() const { return m_retry; }
    bool isShowingError() const;

signals:
    void finished();
    void loaded(); // after each network attempt

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void loadFromCache();
    QCoro::Task<> fetchFromNetwork();
    void render();
    void retranslate();

    LegalDocumentKind m_kind;
    LegalDocumentService m_documents;
    LegalDocumentCache m_cache;
    LegalDocument m_document;
    QString m_shownContent;
    // Why nothing could be shown: the backend was not reached, or it holds no such document.
    enum class Failure { None, Network, NotAvailable };

    bool m_loading = true;
    Failure m_failure = Failure::None;
    bool m_started = false;
    QToolButton* m_back;
    QLabel* m_title;
    QLabel* m_version;
    PageStateView* m_body;
    SafeMarkdownView* m_content;
    QPushButton* m_retry;
};

} // namespace orvane
