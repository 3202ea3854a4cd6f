#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace orvane {

// The tick box of consent to the privacy policy and terms of service. A click anywhere on its text toggles
// the box; the text opens no document.
class ConsentRow final : public QWidget {
    Q_OBJECT
public:
    explicit ConsentRow(QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    QCheckBox* checkBox() const { return m_box; }
    QLabel* textLabel() const { return m_text; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();

    QCheckBox* m_box;
    QLabel* m_text;
};

} // namespace orvane
