#pragma once

#include <QLabel>

namespace orvane {

// A plain-text label that wraps its text into at most a number of lines, the last cut with an ellipsis. The lines
// are laid out again whenever its width or font changes, so the text fits the room the label is given and is
// the same whether the label is new or long shown.
//
//     auto* title = new LineLimitedLabel(2, card);
//     title->setText(goal.title);
//     column->addWidget(title);   // takes the column's width; never widens it
class LineLimitedLabel final : public QLabel {
public:
    explicit LineLimitedLabel(int maxLines, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& wholeText() const { return m_text; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layOut();

    int m_maxLines;
    QString m_text;
};

} // namespace orvane
