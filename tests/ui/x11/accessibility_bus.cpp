#include "accessibility_bus.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::test {

namespace {
constexpr const char* kOnBus = "ORVANE_TEST_ON_ACCESSIBILITY_BUS";
}

bool runsOnAccessibilityBus()
{
    if (qEnvironmentVariableIsSet(kOnBus)) {
        const bool active = QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000);
        EXPECT_TRUE(active) << "Qt did not connect to the accessibility bus";
        return active;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        ADD_FAILURE() << "needs an X display (scripts/with-xvfb)";
        return false;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOnBus), u"1"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s); // the bus is the X11 platform's
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(ORVANE_SCRIPTS_DIR "/with-a11y-bus"),
              {QCoreApplication::applicationFilePath(),
               u"--gtest_filter="_s + QString::fromUtf8(test->test_suite_name()) + u"."_s + QString::fromUtf8(test->name())});
    const bool ended = run.waitForFinished(100000);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    const QByteArray output = run.readAll();
    const bool passed = ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0
                        && output.contains("[  PASSED  ] 1 test."); // the filter found the test
    EXPECT_TRUE(passed) << "the run on the accessibility bus failed:\n" << output.toStdString();
    return false;
}

QAccessibleInterface* nodeFromTheApplication(const QObject* target)
{
    QList<QAccessibleInterface*> queue{QAccessible::queryAccessibleInterface(qApp)};
    while (!queue.isEmpty()) {
        QAccessibleInterface* node = queue.takeFirst();
        if (node->object() == target)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i))
                queue.append(child);
    }
    return nullptr;
}

} // namespace orvane::test
