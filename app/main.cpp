// The program's entry point: command line, then the application object's start.

#include "app/pccartela_app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Editor for EBCDIC/ANSI character translation tables."));
    parser.addHelpOption();
    parser.addVersionOption();
}

void setNames() {
    QCoreApplication::setApplicationName(QStringLiteral("cartela"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CARTELA_VERSION));
}

bool asksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h") || !std::strcmp(arg, "-?") ||
            !std::strcmp(arg, "--help-all") || !std::strcmp(arg, "--version") ||
            !std::strcmp(arg, "-v"))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // A write past the file size limit (ulimit -f) would kill the program with SIGXFSZ and no
    // word; ignored, the write fails with EFBIG and is reported, naming the file, as any other.
    std::signal(SIGXFSZ, SIG_IGN);
    // Help and version need no display.
    if (asksForHelpOrVersion(argc, argv)) {
        QCoreApplication core(argc, argv);
        setNames();
        QCommandLineParser parser;
        describe(parser);
        parser.process(core);  // prints and ends
        return 0;
    }

    // The view sizes its cells from the display's resolution in whole pixels; a fractional
    // scale of the whole window (1.25 at 120 dpi) would put its one-pixel lines and borders
    // between pixels. Scales are whole numbers, and the rest is left to the resolution.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication application(argc, argv);
    setNames();
    // Ties the window to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(CARTELA_APP_ID));
    QCommandLineParser parser;
    describe(parser);
    // The document has no file of its own: nothing on the command line can be opened.
    if (!parser.parse(QCoreApplication::arguments()) || !parser.positionalArguments().isEmpty()) {
        if (!parser.errorText().isEmpty())
            std::fprintf(stderr, "cartela: %s\n", parser.errorText().toLocal8Bit().constData());
        std::fprintf(stderr, "Usage: cartela [--help] [--version]\n");
        return 2;
    }

    int status = 0;
    {
        PCCartelaApp app;
        if (app.InitInstance())
            status = QApplication::exec();
    }
    return status;
}
