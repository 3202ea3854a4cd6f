#pragma once

#include "ui/shell/shell_destinations.h"

#include <QWidget>

#include <array>
#include <functional>

namespace orvane {

class AdaptiveShell;

// The five-destination shell as the window shows it: owns the selected index, builds only the selected
// destination's page (leaving a destination deletes its page and whatever only that page held) and
// reports each selection to the page-view hook. A destination without a page factory shows its title.
//
//     shell->setPageFactory(ShellPage::Home, [&ctx] { return new HomePage(ctx); });
//     shell->setPageViewHook([&analytics](const QString& page) { analytics.trackPageView(page); });
class AppShell final : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget*()>;
    using PageViewHook = std::function<void(const QString& page)>;

    explicit AppShell(QWidget* parent = nullptr);

    void setPageFactory(ShellPage page, PageFactory factory);
    void setPageViewHook(PageViewHook hook);

    // What a tap on a destination does: shows its page and records a page view.
    void selectDestination(int index);

    int selectedIndex() const { return m_selectedIndex; }
    QWidget* currentPage() const;
    AdaptiveShell& adaptiveShell() { return *m_shell; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showPage(int index);

    AdaptiveShell* m_shell;
    std::array<PageFactory, 5> m_factories;
    PageViewHook m_pageViewHook;
    int m_selectedIndex = 0;
};

} // namespace orvane
