#include "support/xdotool.h"

#include <QProcess>
#include <QTest>

namespace orvane::test {

QString xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 10000))
        tool.kill();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

void act(const QStringList& xdotoolArguments)
{
    xdotool(xdotoolArguments);
    QTest::qWait(150);
}

} // namespace orvane::test
