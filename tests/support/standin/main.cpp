// Runs the stand-in backend on its own, for manual runs of the app against it:
//   orvane-standin --port 54321
//   ORVANE_BACKEND_URL=<printed URL> ORVANE_BACKEND_KEY=<printed key> orvane
#include "support/standin/standin_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"orvane-standin"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Stand-in for Orvane's hosted backend, on 127.0.0.1."_s);
    parser.addHelpOption();
    const QCommandLineOption portOption(u"port"_s, u"Port to listen on (0: any free port)."_s,
                                        u"N"_s, u"0"_s);
    parser.addOption(portOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "orvane-standin: --port takes a number from 0 to 65535\n");
        return 2;
    }
    try {
        orvane::test::StandinServer server(static_cast<quint16>(port));
        std::printf("URL: %s\nKey: %s\nError-reporting DSN: %s\n", qPrintable(server.url()),
                    qPrintable(server.publishableKey()), qPrintable(server.errorReportingDsn()));
        std::fflush(stdout);
        return QCoreApplication::exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-standin: %s\n", e.what());
        return 1;
    }
}
