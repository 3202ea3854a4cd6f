#pragma once

#include <QLayout>
#include <QList>

namespace orvane {

// Lays its items out left to right and wraps onto a new row when the width runs out (rows of chips). It
// has a height for a given width, so a parent layout gives it the rows it needs.
//
//     auto* row = new FlowLayout(8, 8);     // horizontal and vertical spacing
//     for (const QString& tag : tags)
//         row->addWidget(new Chip(tag));
//     container->setLayout(row);
class FlowLayout final : public QLayout {
public:
    explicit FlowLayout(int horizontalSpacing = 8, int verticalSpacing = 8, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const; // the height used

    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
};

} // namespace orvane
