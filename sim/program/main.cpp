// quorvex-sim: the simulated trading server as a program. Listens on an address and port, serves the
// configuration given (or the built-in one), and takes control commands on its standard input.

#include "app/core/Logger.h"
#include "sim/Commands.h"
#include "sim/SimConfig.h"
#include "sim/Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace quorvex::sim;

// Reads the command line, merges it into a configuration, starts the server and then serves typed
// commands until one of them asks to quit. Settings come from a file or the built-in defaults
// first, and options given on the command line then replace single values. The server runs on the
// simulator's own thread, while this thread's event loop waits on standard input and passes whole
// lines to runCommand. The exit code tells a script what went wrong: 2 for a rejected value or
// configuration file, 3 when the server cannot start, 1 when the built-in configuration cannot be
// read.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvex-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated trading server for Quorvex: logon, accounts, currencies, positions, instruments, orders "
        "with a small matching engine, market data from a seeded random walk, and bar and tick history.\n"
        "Without --config it serves its built-in configuration (futures on CFFEX, SHFE and CZCE and a "
        "calendar spread; user \"demo\", password \"demo123\").\n"
        "It keeps its trading day (orders, fills, ids, the markets) across restarts in a state file, one "
        "day per trade date; --fresh starts the day empty.\n"
        "While it runs it reads control commands from standard input; type \"help\" there for the list."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listen({QStringLiteral("l"), QStringLiteral("listen")},
                                    QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                    QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")},
                                  QStringLiteral("Port to listen on, 0 for any free port (default 7200)."),
                                  QStringLiteral("port"), QStringLiteral("7200"));
    const QCommandLineOption config({QStringLiteral("c"), QStringLiteral("config")},
                                    QStringLiteral("JSON configuration file (default: the built-in one)."),
                                    QStringLiteral("file"));
    const QCommandLineOption seed({QStringLiteral("s"), QStringLiteral("seed")},
                                  QStringLiteral("Seed of the market and the history (default: the "
                                                 "configuration's)."),
                                  QStringLiteral("number"));
    const QCommandLineOption rate(
        {QStringLiteral("r"), QStringLiteral("rate")},
        QStringLiteral("Market-data updates per instrument and second (default: the "
                       "configuration's)."),
        QStringLiteral("number"));
    // The application name has to be set before this call, because Qt builds the application data
    // folder's path from it.
    const QString defaultState = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                 QStringLiteral("/trading-days.sqlite");
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("State file that keeps the trading day across restarts "
                                                  "(default %1).")
                                       .arg(defaultState),
                                   QStringLiteral("file"), defaultState);
    const QCommandLineOption fresh(
        QStringLiteral("fresh"),
        QStringLiteral("Start the trade date's day empty: no orders, fills or messages of an earlier start "
                       "(the ids handed out stay taken)."));
    const QCommandLineOption printConfig(QStringLiteral("print-config"),
                                         QStringLiteral("Print the built-in configuration and exit."));
    parser.addOptions({listen, port, config, seed, rate, state, fresh, printConfig});
    // process() ends the program itself for --help, --version and unknown options, so the code
    // below only sees a command line that parsed.
    parser.process(app);

    // Handled before the other values are looked at, so a bad --port or --config beside it does
    // not matter.
    if (parser.isSet(printConfig)) {
        QFile file(QStringLiteral(":/quorvex-sim/default-config.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            return 1;
        }
        const QByteArray text = file.readAll();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        return 0;
    }

    SimConfig settings;
    if (parser.isSet(config)) {
        QString error;
        const auto loaded = SimConfig::load(parser.value(config), &error);
        // A file that does not load ends the program; there is no falling back to the built-in
        // configuration, which would hide the mistake.
        if (!loaded) {
            std::fprintf(stderr, "quorvex-sim: %s\n", qPrintable(error));
            return 2;
        }
        settings = *loaded;
    } else {
        settings = SimConfig::builtInDefault();
    }
    // Shared by the number checks below: each conversion overwrites it, and it is tested before
    // the next one runs.
    bool ok = true;
    if (parser.isSet(seed)) {
        // Values such as -1, 12.5 or an empty text fail the conversion. Without --seed the
        // configuration's own seed stays.
        settings.seed = parser.value(seed).toULongLong(&ok);
        if (!ok) {
            std::fprintf(stderr, "quorvex-sim: --seed needs a whole number\n");
            return 2;
        }
    }
    if (parser.isSet(rate)) {
        settings.market.updatesPerSecond = parser.value(rate).toDouble(&ok);
        // The limits 0 and 100000 themselves pass. The value is already stored here, but a refused
        // one ends the program before a simulator is built from it.
        if (!ok || settings.market.updatesPerSecond < 0 || settings.market.updatesPerSecond > 100000) {
            std::fprintf(stderr, "quorvex-sim: --rate needs a number from 0 to 100000\n");
            return 2;
        }
    }
    // Unlike seed and rate, these two are set on every start, so the option or its default
    // replaces whatever the configuration held.
    settings.stateFile = parser.value(state);
    settings.freshDay = parser.isSet(fresh);
    // Happens only when the option is given with an empty value, since the default ends in a file
    // name.
    if (settings.stateFile.isEmpty()) {
        std::fprintf(stderr, "quorvex-sim: --state needs a file\n");
        return 2;
    }
    // Parsed as a wider type so that the range can be checked before the cast to 16 bits: 70000
    // would otherwise silently become port 4464.
    const uint portNumber = parser.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535) {
        std::fprintf(stderr, "quorvex-sim: --port needs a number from 0 to 65535\n");
        return 2;
    }
    // Takes a literal IPv4 or IPv6 address; a host name is not looked up and leaves the address
    // null.
    const QHostAddress address(parser.value(listen));
    if (address.isNull()) {
        std::fprintf(stderr, "quorvex-sim: --listen needs an IP address\n");
        return 2;
    }

    // Declared after the application object, so it is destroyed before it; the server's thread
    // needs that object for its event loop.
    Simulator sim(settings);
    QString error;
    if (!sim.start(address, static_cast<quint16>(portNumber), &error)) {
        std::fprintf(stderr, "quorvex-sim: cannot start on %s:%u: %s\n", qPrintable(address.toString()),
                     portNumber, qPrintable(error));
        return 3;
    }
    // Prints the port the simulator reports, not the one asked for: with --port 0 only the former
    // is the real number.
    std::printf("quorvex-sim: listening on %s:%u with %d instruments and %d users, seed %llu; type \"help\" "
                "for commands\n",
                qPrintable(address.toString()), static_cast<unsigned>(sim.port()),
                static_cast<int>(settings.instruments.size()), static_cast<int>(settings.users.size()),
                static_cast<unsigned long long>(settings.seed));
    if (!sim.dayNote().isEmpty()) {
        std::printf("quorvex-sim: %s\n", qPrintable(sim.dayNote()));
    }
    // Into a pipe or file stdout is buffered in blocks, so without the flush a program that
    // started this one would wait for the port line.
    std::fflush(stdout);

    // Commands from standard input, line by line; the end of the input leaves the server running. Started in
    // the background of a shell, reading the terminal would stop the process: the read then fails instead,
    // and the commands are off.
    std::signal(SIGTTIN, SIG_IGN);
    // The notifier fires from this thread's event loop, so nothing is read, and no command runs,
    // until exec() below.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Bytes received after the last newline, kept between activations until the rest of their line
    // arrives.
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[1024];
        // One read per activation is enough: if more than 1024 bytes are waiting, the notifier
        // fires again for the rest.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // Zero is the end of the input, a negative value a failed read. The notifier must be
        // switched off, because a descriptor at its end stays readable and would fire without
        // pause.
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, n);
        qsizetype end = 0;
        // One read can hold several lines or part of one: after "hel" and then "p\nst", the loop
        // runs "help" and keeps "st".
        while ((end = pending.indexOf('\n')) >= 0) {
            // Decoding only whole lines keeps a multi-byte character that was split between two
            // reads intact. Trimming also drops the carriage return of a CRLF line.
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            bool quit = false;
            const QString out = runCommand(sim, line, &quit);
            std::fputs(out.toUtf8().constData(), stdout);
            std::fflush(stdout);
            // The command's answer is already printed. Returning here leaves any later lines of
            // the same input unrun.
            if (quit) {
                QCoreApplication::quit();
                return;
            }
        }
    });

    const int rc = QCoreApplication::exec();
    // Stopped explicitly before the log entry, so that the entry is written after the server has
    // been told to stop and not before.
    sim.stop();
    writeLog(LM_INFO, "Simulator - stopped");
    return rc;
}
