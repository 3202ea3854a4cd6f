#pragma once

#include <QAbstractButton>

namespace orvane {

// An on/off switch: a rounded track with a sliding thumb, in the accent colour when on. It is a checkable
// button, so `toggled(bool)` reports the user's change; give it an accessible name (it shows no text).
//
//     auto* sync = new ToggleSwitch(this);
//     sync->setAccessibleName(t(text::kCloudSync));
//     sync->setChecked(prefs.syncEnabled);
//     connect(sync, &ToggleSwitch::toggled, this, &SettingsPage::setSyncEnabled);
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {40, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace orvane
