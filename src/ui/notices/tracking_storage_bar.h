#pragma once

#include <QFrame>

class QLabel;

namespace orvane {

class UsagePersistor;

// The message that tracked activity cannot be stored right now. It shows while the persistor keeps events
// outside the store (a full disk, a database it cannot write) and goes by itself once they are stored.
class TrackingStorageBar final : public QFrame {
    Q_OBJECT
public:
    TrackingStorageBar(UsagePersistor& persistor, QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow();
    void retranslate();

    UsagePersistor& m_persistor;
    QLabel* m_message;
};

} // namespace orvane
