#include "platform/x11/xdg_open_launcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <utility>

namespace orvane {

XdgOpenLauncher::XdgOpenLauncher(QString program, std::chrono::milliseconds handlerStarted)
    : m_program(std::move(program)), m_handlerStarted(handlerStarted)
{
}

void XdgOpenLauncher::launch(const QString& address, std::function<void(bool opened)> done)
{
    // The process lives on its own until it ends (or the application does), whoever asked meanwhile.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(m_program);
    process->setArguments({address});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
    const auto tell = [answer](bool opened) {
        if (*answer)
            std::exchange(*answer, nullptr)(opened);
    };
    QObject::connect(process, &QProcess::finished, process, [process, tell](int code, QProcess::ExitStatus status) {
        tell(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash is told by finished()
        tell(false);
        process->deleteLater();
    });
    QTimer::singleShot(m_handlerStarted, process, [tell] { tell(true); });
    process->start();
}

} // namespace orvane
