#pragma once

#include "ui/pages/reports/reports_content.h"

#include <QWidget>

namespace orvane {

// The standalone AI reports page that the home page's AI card opens: a top bar with a back button and the
// title "AI Reports", and the reports view as its whole body. Its back button deletes it.
class ReportsPage final : public QWidget {
    Q_OBJECT
public:
    explicit ReportsPage(ReportsContext context, QWidget* parent = nullptr);
    ReportsPage(ReportsContext context, ReportsOptions options, QWidget* parent = nullptr);

    ReportsContent* content() const { return m_content; }

private:
    ReportsContent* m_content;
};

} // namespace orvane
