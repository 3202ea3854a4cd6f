#include "support/store_test.h"
#include "support/test_app_context.h"
#include "ui/shell/app_shell.h"
#include "ui/shell/shell_destinations.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

// A control that a screen reader cannot name: no accessible name, no text and no tooltip.
QString unnamed(const QWidget& control)
{
    if (!control.isVisibleTo(control.window()) || !control.accessibleName().isEmpty() || !control.toolTip().isEmpty())
        return {};
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control); button && !button->text().isEmpty())
        return {};
    return QString::fromLatin1(control.metaObject()->className()) + u" "_s + control.objectName();
}

class AccessibleNames : public test::StoreTest {};

TEST_F(AccessibleNames, EveryControlOfEveryTabHasAName)
{
    test::TestAppContext app(clock(), worker(), dataPath());
    AppShell shell;
    for (const ShellDestination& d : shellDestinations())
        shell.setPageFactory(d.page, destinationPageFactory(d.page, app.context()));
    for (const QSize size : {QSize(1280, 800), QSize(560, 800)}) {
        shell.resize(size);
        shell.show();
        for (const ShellDestination& d : shellDestinations()) {
            shell.selectDestination(int(d.page));
            QCoreApplication::processEvents();
            QStringList missing;
            for (const QWidget* control : shell.findChildren<QWidget*>()) {
                // Scroll bars are named by Qt itself; a line edit's own buttons (its magnifier) are not.
                const bool qtOwn = qobject_cast<const QScrollBar*>(control);
                const bool interactive = qobject_cast<const QAbstractButton*>(control)
                                         || qobject_cast<const QComboBox*>(control)
                                         || qobject_cast<const QLineEdit*>(control)
                                         || qobject_cast<const QAbstractSlider*>(control);
                if (interactive && !qtOwn && !unnamed(*control).isEmpty())
                    missing << unnamed(*control);
            }
            EXPECT_TRUE(missing.isEmpty()) << d.pageViewName << " at " << size.width() << " px: "
                                           << missing.join(u", "_s).toStdString();
        }
    }
}

} // namespace
} // namespace orvane
