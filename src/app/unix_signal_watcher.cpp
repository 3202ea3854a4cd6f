#include "app/unix_signal_watcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace orvane {

namespace {

int signalPipe[2] = {-1, -1};
bool watching = false;
volatile std::sig_atomic_t signalCaught = 0;

void forwardSignal(int signalNumber)
{
    signalCaught = 1;
    const char byte = char(signalNumber);
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1); // async-signal-safe
}

} // namespace

void UnixSignalWatcher::catchSignals()
{
    if (signalPipe[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        throw std::runtime_error("cannot create the signal pipe");

    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

UnixSignalWatcher::UnixSignalWatcher(QObject* parent) : QObject(parent)
{
    if (watching)
        throw std::logic_error("only one UnixSignalWatcher per process");
    catchSignals();
    watching = true;
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &UnixSignalWatcher::readSignal);
}

UnixSignalWatcher::~UnixSignalWatcher()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    m_notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
    watching = false;
}

bool UnixSignalWatcher::signalReceived()
{
    return signalCaught != 0;
}

void UnixSignalWatcher::readSignal()
{
    char byte = 0;
    if (::read(signalPipe[1], &byte, 1) != 1)
        return;
    m_exitRequested = true;
    emit exitRequested(int(byte));
}

} // namespace orvane
