#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace orvane {

class SyncStatus;

// The title bar's sync indicator: a turning sync icon while a full sync runs, the sync-problem icon in the
// error colour (the failure's text as its tooltip) after a failed one, and nothing (zero size, hidden)
// otherwise. It follows the two values of the sync service; without one it shows nothing.
class SyncStatusIcon final : public QWidget {
    Q_OBJECT
public:
    enum class State { Idle, Syncing, Failed };

    explicit SyncStatusIcon(QWidget* parent = nullptr);

    void setSource(SyncStatus* status);
    State state() const { return m_state; }
    bool isTurning() const;
    int angle() const; // the current turn, 0..359

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onProgressChanged();
    void refresh();

    QPointer<SyncStatus> m_source;
    QVariantAnimation* m_turn;
    State m_state = State::Idle;
};

} // namespace orvane
