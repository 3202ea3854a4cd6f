#pragma once

#include <QIcon>
#include <QPushButton>

namespace orvane {

class BusySpinner;

// A push button that shows a small spinner while busy, and takes no click then (setWorking: disabled, unless it has
// the keys): in place of its label, or beside the busy label when one is set; its icon gives way to the spinner.
//
//     auto* save = new BusyButton(this);
//     save->setLabel(t(text::kSave));
//     save->setBusy(true);   // while the store or the backend works
class BusyButton final : public QPushButton {
    Q_OBJECT
public:
    explicit BusyButton(QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setBusyLabel(const QString& label); // empty: the spinner alone
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BusySpinner* m_spinner;
    void placeSpinner();

    QString m_label;
    QString m_busyLabel;
    QIcon m_idleIcon; // the icon, kept aside while busy
    bool m_busy = false;
};

} // namespace orvane
