#pragma once

#include <QLabel>

namespace orvane {

// A one-line plain-text label that ends in an ellipsis when it is narrower than its text.
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
