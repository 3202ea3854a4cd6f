#include "ui/shell/app_shell.h"

#include "ui/shell/adaptive_shell.h"
#include "ui/shell/placeholder_page.h"

#include <QEvent>
#include <QVBoxLayout>

namespace orvane {

AppShell::AppShell(QWidget* parent) : QWidget(parent), m_shell(new AdaptiveShell(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
    m_shell->setDestinations(navigationDestinations());
    m_shell->setOnDestinationSelected([this](int index) { selectDestination(index); });
    showPage(m_selectedIndex);
}

void AppShell::setPageFactory(ShellPage page, PageFactory factory)
{
    const int index = int(page);
    m_factories[index] = std::move(factory);
    if (index == m_selectedIndex)
        showPage(index);
}

void AppShell::setPageViewHook(PageViewHook hook)
{
    m_pageViewHook = std::move(hook);
}

void AppShell::selectDestination(int index)
{
    if (index < 0 || index >= int(shellDestinations().size()))
        return;
    if (index != m_selectedIndex) {
        m_selectedIndex = index;
        showPage(index);
    }
    if (m_pageViewHook)
        m_pageViewHook(QString::fromLatin1(shellDestinations()[index].pageViewName));
}

QWidget* AppShell::currentPage() const
{
    return m_shell->page();
}

void AppShell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_shell->setDestinations(navigationDestinations());
}

void AppShell::showPage(int index)
{
    const PageFactory& factory = m_factories[index];
    m_shell->setPage(factory ? factory() : new PlaceholderPage(shellDestinations()[index].label));
    m_shell->setSelectedIndex(index);
}

} // namespace orvane
