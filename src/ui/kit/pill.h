#pragma once

#include <QWidget>

namespace orvane {

// A small rounded label tinted with a colour: the colour's faint wash behind text in that colour (a status, a
// count, a badge), the text lighter or darker where it would not read on the wash over the theme's surfaces in
// the theme shown. The text is drawn as plain text, elided when the pill is squeezed.
//
//     auto* status = new Pill(t(text::kRunning), themeColor(ColorRole::Accent), this);
//     auto* badge = new Pill(u"NEW v1.4.0"_s, accent, this);
//     badge->setSolid(true);   // white text on the full colour
//     chip->setTextColor(Qt::white);   // on a picture's own colours, not the theme's
class Pill final : public QWidget {
    Q_OBJECT
public:
    Pill(const QString& text, const QColor& color, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(const QColor& color);
    void setSolid(bool solid);
    void setTextColor(const QColor& color); // invalid: readable on the wash in the theme shown
    QColor textColor() const;               // what the text is drawn in now

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked(); // a press and release on the pill

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    QColor m_textColor;
    bool m_solid = false;
};

} // namespace orvane
