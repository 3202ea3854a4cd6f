#pragma once

#include "core/records/notice.h"
#include "ui/notices/safe_link.h"

#include <QCoroTask>
#include <QDialog>

#include <functional>

class QLabel;
class QNetworkAccessManager;
class QPushButton;

namespace orvane {

class SafeMarkdownView;

// The blocking notice that this version is too old: it cannot be closed. Its one action opens the update
// address (https only) and leaves the dialog open; without an address it tells where to update instead.
class ForcedUpgradeDialog final : public QDialog {
    Q_OBJECT
public:
    ForcedUpgradeDialog(Notice notice, UrlOpener opener = {}, QWidget* parent = nullptr);

    // Opens it over the parent; never completes in normal use.
    static QCoro::Task<> showFor(QWidget* parent, Notice notice, UrlOpener opener = {});

public slots:
    void reject() override; // refused: nothing closes it

private:
    Notice m_notice;
    UrlOpener m_opener;
};

// What's new in this version: an optional image, the body as Markdown (no HTML, nothing loaded by the text),
// and "Got it", which calls the dismissal callback and closes. Closing it any other way does not call it, so
// the notice comes back at the next start.
class WhatsNewDialog final : public QDialog {
    Q_OBJECT
public:
    WhatsNewDialog(Notice notice, std::function<void()> onDismiss, UrlOpener opener = {}, QWidget* parent = nullptr);
    ~WhatsNewDialog() override;

    static QCoro::Task<> showFor(QWidget* parent, Notice notice, std::function<void()> onDismiss,
                              UrlOpener opener = {});

    QLabel* imageLabel() const { return m_image; }

private:
    void loadImage(const QString& address);

    Notice m_notice;
    std::function<void()> m_onDismiss;
    QLabel* m_image;
    SafeMarkdownView* m_body;
    QNetworkAccessManager* m_network = nullptr;
};

// Waits until the dialog is finished (it is deleted afterwards).
QCoro::Task<> showAndWait(QDialog* dialog);

} // namespace orvane
