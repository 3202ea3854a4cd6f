#pragma once

#include <QString>
#include <QWidget>

#include <deque>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace orvane {

// What a transient message says and how it looks: the colour follows the kind (Error uses the theme's error
// colour), an optional action button, and a duration after which it goes; a persistent message stays until
// its action is pressed or dismiss() is called.
struct SnackMessage {
    enum class Kind { Info, Success, Warning, Error };

    QString text{}; // shown as plain text
    Kind kind = Kind::Info;
    int durationMs = 4000;
    bool persistent = false;
    QString actionLabel{};           // no button when empty
    std::function<void()> action{}; // runs when the button is pressed; the message then goes
};

// The transient messages ("snack bars") of one window: a queue shown one at a time at the bottom centre,
// above the window's content. Each window gets its own host the first time something is shown in it.
//
//     SnackBar::show(this, {t(text::kSaved) + task.title, SnackMessage::Kind::Success});
//     } catch (const std::exception& e) {
//         SnackBar::error(self, t(text::kSaveFailed), e);
//     }
class SnackBar final : public QWidget {
    Q_OBJECT
public:
    static SnackBar& of(QWidget* context); // the host of the context's window, made on first use
    static void show(QWidget* context, SnackMessage message) { of(context).enqueue(std::move(message)); }
    // A user action that did not go through, told from what its work threw: the localised prefix and the error's
    // text as the user is told it (userErrorText) on the error colour, and `logLine` (when given) logged with the
    // error's own text. Work refused because the local data was cleared while it waited (PastGenerationError) did
    // not fail: that is told as tellDataCleared tells it, once, and nothing is logged (the refusal was logged where
    // it was made). Without a context (its widget gone) only the log line is written.
    static void error(QWidget* context, const QString& prefix, const std::exception& error, const QString& logLine = {});
    // The same for an error kept from a catch block (to be told after an await).
    static void error(QWidget* context, const QString& prefix, const std::exception_ptr& error,
                      const QString& logLine = {});

    void enqueue(SnackMessage message);
    void dismiss();                                          // the shown message goes; the next one follows
    const SnackMessage* current() const;                     // nothing while none is shown
    int queued() const { return static_cast<int>(m_queue.size()); } // waiting behind the shown one

signals:
    void messageShown(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override; // over a dialog, Tab goes back into it
    void paintEvent(QPaintEvent* event) override;

private:
    explicit SnackBar(QWidget* window);
    void showNext();
    void place();

    std::deque<SnackMessage> m_queue;
    bool m_showing = false;
    SnackMessage m_current;
    QLabel* m_text;
    QPushButton* m_action;
    QTimer* m_timer;
};

} // namespace orvane
