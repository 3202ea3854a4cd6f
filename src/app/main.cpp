#include "build_settings.h"
#include "core/app_log_service.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QString::fromLatin1(orvane::build::kVersion));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Orvane, a personal time tracker"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption minimized(QStringLiteral("minimized"), QStringLiteral("Start hidden in the tray."));
    parser.addOption(minimized);
    parser.process(app);

    orvane::AppLogService::logSystem(QStringLiteral("Application started"),
                                     {{QStringLiteral("version"), QApplication::applicationVersion()}});

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orvane"));
    window.setMinimumSize(1000, 700);
    auto* label = new QLabel(QStringLiteral("Orvane"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    if (!parser.isSet(minimized))
        window.show();

    const int code = QApplication::exec();
    orvane::AppLogService::waitForWrites();
    return code;
}
