#pragma once

#include "ui/style/icons.h"

#include <QAbstractButton>

#include <optional>

namespace orvane {

// A rounded chip: a short label, optionally a colour dot in front, and when checkable a selected look
// (accent tint and accent text). Its accessible name is its text. Rows of chips wrap with FlowLayout.
//
//     auto* chip = new Chip(category.label, this);
//     chip->setDotColor(parseUsageTypeColor(category.color));
//     chip->setCheckable(true);
//     connect(chip, &Chip::toggled, this, [this, id = category.id](bool on) { m_filter.toggle(id, on); });
class Chip final : public QAbstractButton {
    Q_OBJECT
public:
    explicit Chip(const QString& text, QWidget* parent = nullptr);

    void setDotColor(const QColor& color); // no dot when invalid
    void setAccentColor(const QColor& color); // the selected look's colour; the theme's accent by default
    void setLeadingIcon(std::optional<IconName> icon); // a small icon before the text, in the text's colour

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor m_dot;
    std::optional<IconName> m_icon;
    QColor m_accent;
    bool m_hovered = false;
};

} // namespace orvane
