#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace orvane {

class SqliteService;

// Stands where the first-run guide will be: a welcome line and one button that records first run as done.
class FirstRunPlaceholder final : public QWidget {
    Q_OBJECT
public:
    FirstRunPlaceholder(SqliteService& store, std::function<void()> onComplete, QWidget* parent = nullptr);

    QPushButton* startButton() const { return m_start; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* m_title;
    QPushButton* m_start;
};

} // namespace orvane
