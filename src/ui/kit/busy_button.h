#pragma once

#include <QPushButton>

namespace orvane {

class BusySpinner;

// A push button that shows a small spinner instead of its label while busy, and is disabled then.
//
//     auto* save = new BusyButton(this);
//     save->setLabel(t(text::kSave));
//     save->setBusy(true);   // while the store or the backend works
class BusyButton final : public QPushButton {
    Q_OBJECT
public:
    explicit BusyButton(QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BusySpinner* m_spinner;
    QString m_label;
    bool m_busy = false;
};

} // namespace orvane
