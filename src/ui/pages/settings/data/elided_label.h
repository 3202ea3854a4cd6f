#pragma once

#include <QFrame>

namespace orvane {

// One line of plain text cut with an ellipsis at the right when it does not fit; the whole text can go in the
// tooltip (escaped).
class ElidedLabel final : public QFrame {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    void setWholeTextTooltip(bool on);
    QString shownText() const; // the text as drawn at the current width

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_tooltip = false;
};

} // namespace orvane
