// A window for the desktop adapters' X11 tests: shows one top-level window titled by the first argument, with the
// second argument (when given) as its WM_CLASS class, and prints its X window id so that the test can activate it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (argc > 2)
        QApplication::setApplicationName(QString::fromUtf8(argv[2])); // the WM_CLASS class
    QWidget window;
    window.setWindowTitle(argc > 1 ? QString::fromUtf8(argv[1]) : u"Test window"_s);
    window.resize(320, 200);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    return app.exec();
}
