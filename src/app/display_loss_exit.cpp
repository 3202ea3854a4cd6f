#include "app/display_loss_exit.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

QtMessageHandler previousMessageHandler = nullptr;
DisplayLossExit::Finish* finishStep = nullptr; // never destroyed: a loss may come while statics are destroyed
std::atomic<bool> finishing{false};

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (!DisplayLossExit::isLossMessage(message))
        return;
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        for (;;)
            ::pause();
    }
    if (finishing.exchange(true))
        std::_Exit(1); // the finishing step met the broken connection once more
    int status = 1;
    try {
        if (finishStep && *finishStep)
            status = (*finishStep)();
    } catch (...) {
    }
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace

void DisplayLossExit::install()
{
    if (!finishStep) {
        finishStep = new Finish;
        previousMessageHandler = qInstallMessageHandler(handleMessage);
    }
}

void DisplayLossExit::setFinish(Finish finish)
{
    install();
    *finishStep = std::move(finish);
}

bool DisplayLossExit::isLossMessage(const QString& message)
{
    return message.startsWith(u"The X11 connection broke"_s);
}

} // namespace orvane
