#include "x11_test_fixture.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace orvane::test {

void X11Test::SetUp()
{
    TempHomeTest::SetUp();
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (run under scripts/with-xvfb)";
    m_x11 = std::make_unique<X11Connection>();
    ASSERT_TRUE(m_x11->isOpen()) << m_x11->error().toStdString();
}

void X11Test::activate(unsigned long window)
{
    ASSERT_EQ(QProcess::execute(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, QString::number(window)}), 0);
}

} // namespace orvane::test
