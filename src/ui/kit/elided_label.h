#pragma once

#include <QLabel>

namespace orvane {

// A one-line plain-text label that ends in an ellipsis when it is narrower than its text. Line breaks show as
// spaces. It keeps (and shows in its tooltip) at most the first thousand characters of a longer text. Use it for data of any length (task titles, application names, window titles):
//
//     auto* title = new ElidedLabel(task.title, row);
//     title->setWholeTextTooltip(true);   // the whole text on hover, escaped
//     row->addWidget(title, 1);           // takes what room there is; never widens the row
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text); // keeps the tooltip in step
    void setWholeTextTooltip(bool on);
    void setColor(const QColor& color); // the text colour, where no style sheet sets one
    QString shownText() const;          // the text as drawn at the current width

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_tooltip = false;
};

} // namespace orvane
