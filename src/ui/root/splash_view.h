#pragma once

#include <QWidget>

namespace orvane {

// What the window shows while the database opens: the product name and a small spinner on a dark page.
class SplashView final : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(QWidget* parent = nullptr);
};

} // namespace orvane
