#pragma once

#include "core/records/notice.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;
class QNetworkAccessManager;

namespace orvane {

class SafeMarkdownView;
class UrlOpener;

// The blocking notice that this version is too old, shown in a window-wide overlay that nothing closes. Its
// one action opens the update address (https only) and leaves it open; without an address it tells where to
// update instead.
class ForcedUpgradeDialog final : public QWidget {
    Q_OBJECT
public:
    ForcedUpgradeDialog(Notice notice, UrlOpener& opener, QWidget* parent = nullptr);

    // Opens it over the context's window; never completes in normal use.
    static QCoro::Task<> showFor(QWidget* context, Notice notice, UrlOpener& opener);

private:
    Notice m_notice;
    UrlOpener& m_opener;
};

// What's new in this version: an optional image, the body as Markdown (no HTML, nothing loaded by the text),
// and "Got it", which calls the dismissal callback and closes. A tap outside or Esc closes it without the
// callback, so the notice comes back at the next start.
class WhatsNewDialog final : public QWidget {
    Q_OBJECT
public:
    WhatsNewDialog(Notice notice, std::function<void()> onDismiss, UrlOpener& opener, QWidget* parent = nullptr);
    ~WhatsNewDialog() override;

    // Opens it over the context's window; completes when it is closed.
    static QCoro::Task<> showFor(QWidget* context, Notice notice, std::function<void()> onDismiss, UrlOpener& opener);

private:
    void loadImage(const QString& address);

    Notice m_notice;
    std::function<void()> m_onDismiss;
    QLabel* m_image;
    SafeMarkdownView* m_body;
    QNetworkAccessManager* m_network = nullptr;
};

} // namespace orvane
