#pragma once

#include <QCoroTask>
#include <QWidget>

#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvane {
class UrlOpener;
}

namespace orvane {

// Offers an optional update in a window-wide overlay: downloads it with visible progress, then opens the verified
// file on request, or records that the user skips this version. A build that cannot verify updates offers the
// address as a link instead of downloading. Closing it during a download (a tap outside) drops the result.
class AppUpdateDialog final : public QWidget {
    Q_OBJECT
public:
    enum class State { Idle, Downloading, Done, Error };
    Q_ENUM(State)

    struct Actions {
        bool canDownload = false;
        // The downloaded, verified file's path; progress 0..1 only when the size is known. Throws on failure.
        std::function<QCoro::Task<QString>(QString url, std::function<void(double)> onProgress)> download;
        // Opens the file with the desktop's handler and ends the program through its exit sequence; throws when
        // the file is refused or cannot be opened.
        std::function<void(const QString& file)> install;
        std::function<void(const QString& version)> skipVersion;
        UrlOpener* openLink = nullptr; // none: the desktop's
    };

    AppUpdateDialog(QString url, QString version, Actions actions, QWidget* parent = nullptr);

    // Opens it over the context's window; completes when it is closed.
    static QCoro::Task<> showFor(QWidget* context, QString url, QString version, Actions actions);

    State state() const { return m_state; }
    double progress() const { return m_progress; }
    QString errorMessage() const { return m_errorMessage; }
    QString downloadedFile() const { return m_downloadedFile; }

    static QString percentText(double progress);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* offeredAction() const; // the button of what the state offers, which takes the keys
    QCoro::Task<> startDownload();
    QCoro::Task<> openReleasePage();
    void fail(const std::exception& e);
    void install();
    void skip();
    void close();
    void render();

    QString m_url;
    QString m_version;
    Actions m_actions;
    State m_state = State::Idle;
    double m_progress = 0;
    QString m_errorMessage;
    QString m_downloadedFile;

    QLabel* m_message;
    QProgressBar* m_progressBar;
    QLabel* m_percent;
    QLabel* m_doneIcon;
    QLabel* m_doneText;
    QLabel* m_error;
    QPushButton* m_skip;
    QPushButton* m_later;
    QPushButton* m_updateNow;
    QPushButton* m_install;
    QPushButton* m_retry;
};

} // namespace orvane
