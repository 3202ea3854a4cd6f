#include "ui/pages/legal/legal_page.h"

#include "core/spawn.h"
#include "ui/kit/page_state_view.h"
#include "ui/pages/auth/entry_style.h"
#include "ui/style/typography.h"
#include "ui/text/bi.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

constexpr Bi kPrivacyPolicy{u"Privacy Policy", u"隐私协议"};
constexpr Bi kTermsOfService{u"Terms of Service", u"用户协议"};
constexpr Bi kNetworkError{u"Load failed, please check your network connection", u"加载失败，请检查网络连接"};
constexpr Bi kNotAvailable{u"This document is not available", u"该文档暂不可用"};

} // namespace

LegalPage::LegalPage(LegalDocumentKind kind, BackendClient* client, QString cacheFolder,
                     SafeMarkdownView::UrlOpener opener, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_documents(client)
    , m_cache(std::move(cacheFolder))
    , m_back(EntryStyle::makeBackArrow(this))
    , m_title(new QLabel(this))
    , m_version(new QLabel(this))
    , m_body(new PageStateView(this))
    , m_content(new SafeMarkdownView(std::move(opener)))
    , m_retry(m_body->retryButton())
{
    setObjectName(u"legalPage"_s);
    setAutoFillBackground(true);
    connect(m_back, &QToolButton::clicked, this, &LegalPage::finished);
    setTextStyle(*m_title, TextStyle::AppBarTitle);
    m_title->setTextFormat(Qt::PlainText); // the title comes from the backend
    setTone(*m_version, ColorRole::TextMuted);
    m_version->setTextFormat(Qt::PlainText);
    setTextStyle(*m_version, TextStyle::Caption);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(8, 8, 16, 8);
    header->setSpacing(8);
    header->addWidget(m_back);
    header->addWidget(m_title, 1);
    header->addWidget(m_version);

    QLabel* errorIcon = m_body->errorIcon();
    errorIcon->setText(u"\u26A0"_s);
    setTextStyle(*errorIcon, TextStyle::Symbol);
    setTone(*errorIcon, ColorRole::Error);
    m_retry->setObjectName(u"retryButton"_s);
    m_retry->setProperty("buttonStyle", u"filled"_s);
    connect(m_body, &PageStateView::retryRequested, this, &LegalPage::retry);
    m_body->errorLayout()->insertSpacing(3, 12); // between the text and Retry
    m_body->setDataView(m_content);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_body, 1);

    EntryStyle::apply(*this);
    retranslate();
}

void LegalPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

void LegalPage::load()
{
    if (m_started)
        return;
    m_started = true;
    loadFromCache();
    spawn(fetchFromNetwork(), u"legal_document"_s);
}

void LegalPage::retry()
{
    m_loading = true;
    m_failure = Failure::None;
    render();
    spawn(fetchFromNetwork(), u"legal_document"_s);
}

void LegalPage::loadFromCache()
{
    if (const std::optional<LegalDocument> cached = m_cache.read(m_kind, activeLanguage())) {
        m_document = *cached;
        m_loading = m_document.content.isEmpty();
        render();
    }
}

QCoro::Task<> LegalPage::fetchFromNetwork()
{
    QPointer<LegalPage> self(this);
    const Language language = activeLanguage();
    // Without a backend nothing arrives: the cached copy, if any, is all there is.
    const LegalDocumentFetch fetched = co_await m_documents.fetch(m_kind, LegalDocumentCache::languageCode(language));
    if (!self)
        co_return;
    m_loading = false;
    if (fetched.document) {
        m_document = *fetched.document;
        m_failure = Failure::None;
        // A Chinese copy fetched as a fallback is kept under the requested language.
        m_cache.write(m_kind, language, *fetched.document);
    } else if (m_document.content.isEmpty()) {
        m_failure = fetched.missing ? Failure::NotAvailable : Failure::Network;
    }
    render();
    emit loaded();
}

QString LegalPage::titleText() const
{
    if (!m_document.title.isEmpty())
        return m_document.title;
    return t(m_kind == LegalDocumentKind::PrivacyPolicy ? kPrivacyPolicy : kTermsOfService);
}

bool LegalPage::isShowingError() const
{
    return m_body->state() == PageStateView::State::Error;
}

void LegalPage::render()
{
    m_title->setText(titleText());
    m_content->setAccessibleName(titleText());
    m_version->setText(m_document.version.isEmpty() ? QString() : u"v"_s + m_document.version);
    m_version->setVisible(!m_document.version.isEmpty());
    if (m_loading) {
        m_body->showLoading();
    } else if (m_failure != Failure::None && m_document.content.isEmpty()) {
        m_body->showError(t(m_failure == Failure::NotAvailable ? kNotAvailable : kNetworkError));
    } else {
        if (m_shownContent != m_document.content) {
            m_content->setMarkdownText(m_document.content);
            m_shownContent = m_document.content;
        }
        m_body->showData();
    }
}

void LegalPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void LegalPage::retranslate()
{
    render();
}

} // namespace orvane
