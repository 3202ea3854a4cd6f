#include "support/test_environment.h"
#include "ui/kit/app_wide_rules.h"
#include "ui/style/app_theme.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // Test discovery runs the binary without the test environment: default to a display-less platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    orvane::test::isolateHome();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(u"Orvane"_s);
    QApplication::setApplicationName(u"Orvane"_s);
    orvane::installAppWideRules();                 // as the app does
    orvane::AppTheme::apply(app, false);          // the pages' looks come from the application style sheet
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
