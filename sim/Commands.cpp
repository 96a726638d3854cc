/*
 * Turns one typed line into a call on the Simulator and the text to print. runCommand splits the
 * line into words, compares the lower-cased first word with one command after another, and checks
 * the number and form of the arguments before it calls the simulator; a bad argument gives the
 * usage line and changes nothing. Nothing is kept between lines. The help text is written apart
 * from the checks, so a changed limit or default has to be changed in both places.
 */
#include "sim/Commands.h"

#include "sim/Simulator.h"

#include <QStringList>

namespace quorvex::sim {

QString commandHelp() {
    return QStringLiteral(
        "Commands:\n"
        "  clients                           list the connections\n"
        "  logoff <client> <reason> [text]   send LOGOFF with a reason character ('0' to '7') and close\n"
        "  drop <client>                     close a connection at once\n"
        "  stall <client> <ms>               neither read from nor write to a connection for a while\n"
        "  malformed <client> [truncated|unknown|partial]  send a broken frame\n"
        "  overlong <client> [length]        send a frame longer than 8196 bytes (default 8197)\n"
        "  tradedate <yyyymmdd>              the trade date of the next logons\n"
        "  version <major>.<minor>           refuse the logons of older client versions (reason '7'; 0.0 "
        "takes all)\n"
        "  price <instrument> <price>        move an instrument's market to a price\n"
        "  rate <updates per second>         random-walk steps per instrument and second (0 stops)\n"
        "  fills on|off                      fills against the quote for market and crossing orders\n"
        "  end <order> day|expired           end a working order for the day or let it expire\n"
        "  stats                             what has been sent and received\n"
        "  help                              this list\n"
        "  quit                              stop the simulator\n");
}

namespace {

// Accepts whole numbers above 0 only. *id is overwritten even on failure (with 0 when the text is
// not a number), so callers use it only after a true result.
bool toClient(const QString& text, int* id) {
    bool ok = false;
    *id = text.toInt(&ok);
    return ok && *id > 0;
}

// The simulator's bool does not tell an unknown client from a refused action, so the one failure
// text names both.
QString done(bool ok, const QString& what) {
    return ok ? what + QLatin1Char('\n') : QStringLiteral("failed: no such client, or not possible now\n");
}

} // namespace

QString runCommand(Simulator& sim, const QString& line, bool* quit) {
    // Empty parts are skipped so that words.size() counts real arguments: "drop   3" gives two
    // words, and a line of spaces gives none and prints nothing.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return {};
    }
    // Only the command word is lower-cased here. "malformed" and "end" lower their own keyword,
    // while "fills" compares it as typed, so "fills ON" gets the usage line.
    const QString command = words[0].toLower();
    const QString usage = QStringLiteral("usage: see \"help\"\n");
    int client = 0;

    if (command == QLatin1String("help")) {
        return commandHelp();
    }
    if (command == QLatin1String("quit") || command == QLatin1String("exit")) {
        *quit = true;
        return QStringLiteral("stopping\n");
    }
    if (command == QLatin1String("clients")) {
        QString out;
        for (const SessionInfo& s : sim.sessions()) {
            out += QStringLiteral("%1  %2  %3  %4 subscriptions\n")
                       .arg(s.id)
                       .arg(s.peer, s.loggedOn ? s.user : QStringLiteral("(not logged on)"))
                       .arg(s.subscriptions);
        }
        return out.isEmpty() ? QStringLiteral("no clients\n") : out;
    }
    if (command == QLatin1String("logoff")) {
        // The count is tested first because the later tests index words[1] and words[2].
        if (words.size() < 3 || !toClient(words[1], &client) || words[2].size() != 1) {
            return usage;
        }
        // The words after the reason are joined again with single spaces; with none left, the text
        // is empty and the logoff is still sent.
        const QString text = words.mid(3).join(QLatin1Char(' '));
        return done(sim.sendLogoff(client, words[2][0].toLatin1(), text), QStringLiteral("logoff sent"));
    }
    if (command == QLatin1String("drop")) {
        if (words.size() != 2 || !toClient(words[1], &client)) {
            return usage;
        }
        return done(sim.dropConnection(client), QStringLiteral("dropped"));
    }
    if (command == QLatin1String("stall")) {
        bool ok = false;
        // With a wrong number of words ok stays false, and the next test then stops before it
        // reads words[1].
        const int ms = words.size() == 3 ? words[2].toInt(&ok) : 0;
        if (!ok || !toClient(words[1], &client) || ms <= 0) {
            return usage;
        }
        return done(sim.stall(client, ms), QStringLiteral("stalled"));
    }
    if (command == QLatin1String("malformed")) {
        if (words.size() < 2 || !toClient(words[1], &client)) {
            return usage;
        }
        const QString kind = words.size() > 2 ? words[2].toLower() : QStringLiteral("truncated");
        // The truncated record is the default, used both when no kind is typed and when
        // "truncated" is typed; an unknown word is refused instead of falling back to it.
        MalformedFrame frame = MalformedFrame::TruncatedRecord;
        if (kind == QLatin1String("unknown")) {
            frame = MalformedFrame::UnknownType;
        } else if (kind == QLatin1String("partial")) {
            frame = MalformedFrame::PartialFrame;
        } else if (kind != QLatin1String("truncated")) {
            return usage;
        }
        return done(sim.sendMalformedFrame(client, frame), QStringLiteral("sent"));
    }
    if (command == QLatin1String("overlong")) {
        // ok starts as true here, unlike in the other commands, because an omitted length is valid
        // and toInt then does not run. "overlong 2" sends 8197 bytes, while "overlong 2 70000" is
        // refused: the upper bound is what fits the quint16 of the call.
        bool ok = true;
        const int length = words.size() > 2 ? words[2].toInt(&ok) : 8197;
        if (words.size() < 2 || !toClient(words[1], &client) || !ok || length < 8197 || length > 65535) {
            return usage;
        }
        return done(sim.sendOverlongFrame(client, static_cast<quint16>(length)), QStringLiteral("sent"));
    }
    if (command == QLatin1String("tradedate")) {
        bool ok = false;
        const uint date = words.size() == 2 ? words[1].toUInt(&ok) : 0;
        // The bounds hold the date to eight digits. With a wrong number of words date is 0 and ok
        // false, so the simulator keeps its trade date.
        if (!ok || date < 19700101 || date > 99991231) {
            return usage;
        }
        sim.setTradeDate(date);
        return QStringLiteral("trade date %1 from the next logon\n").arg(date);
    }
    if (command == QLatin1String("version")) {
        // Exactly two parts are needed: "4.12" gives 4 and 12, while "4" and "4.1.2" leave both
        // flags false. The limit of 255 on each part keeps the casts to uint8_t below from cutting
        // off bits.
        const QStringList parts = words.size() == 2 ? words[1].split(QLatin1Char('.')) : QStringList();
        bool okMajor = false, okMinor = false;
        const uint major = parts.size() == 2 ? parts[0].toUInt(&okMajor) : 0;
        const uint minor = parts.size() == 2 ? parts[1].toUInt(&okMinor) : 0;
        if (!okMajor || !okMinor || major > 255 || minor > 255) {
            return usage;
        }
        sim.setMinimumClientVersion(static_cast<uint8_t>(major), static_cast<uint8_t>(minor));
        return QStringLiteral("client versions below %1.%2 are refused from the next logon\n")
            .arg(major)
            .arg(minor);
    }
    if (command == QLatin1String("price")) {
        bool okId = false, okPrice = false;
        const uint id = words.size() == 3 ? words[1].toUInt(&okId) : 0;
        const double price = words.size() == 3 ? words[2].toDouble(&okPrice) : 0.0;
        if (!okId || !okPrice) {
            return usage;
        }
        return sim.setPrice(id, price) ? QStringLiteral("price set\n")
                                       : QStringLiteral("failed: no such instrument\n");
    }
    if (command == QLatin1String("rate")) {
        bool ok = false;
        // 0 has to pass, as it is the rate that stops the random walk; the fallback of -1 lies
        // outside the range.
        const double rate = words.size() == 2 ? words[1].toDouble(&ok) : -1.0;
        if (!ok || rate < 0.0 || rate > 100000.0) {
            return usage;
        }
        sim.setUpdatesPerSecond(rate);
        return QStringLiteral("%1 updates per second and instrument\n").arg(rate);
    }
    if (command == QLatin1String("fills")) {
        if (words.size() != 2 || (words[1] != QLatin1String("on") && words[1] != QLatin1String("off"))) {
            return usage;
        }
        sim.setSyntheticFills(words[1] == QLatin1String("on"));
        return QStringLiteral("fills against the quote %1\n").arg(words[1]);
    }
    if (command == QLatin1String("end")) {
        bool ok = false;
        const uint orderId = words.size() == 3 ? words[1].toUInt(&ok) : 0;
        const QString how = words.size() == 3 ? words[2].toLower() : QString();
        if (!ok || (how != QLatin1String("day") && how != QLatin1String("expired"))) {
            return usage;
        }
        // how can only be "day" or "expired" by now, so the second choice, 'C', stands for
        // "expired" alone.
        return sim.endOrder(orderId, how == QLatin1String("day") ? '3' : 'C')
                   ? QStringLiteral("order ended\n")
                   : QStringLiteral("failed: no such working order\n");
    }
    if (command == QLatin1String("stats")) {
        const SimStats s = sim.stats();
        // Each arg call fills the lowest-numbered marker still left, so the calls must stay in the
        // order of the numbers in the text.
        return QStringLiteral(
                   "connections %1, dropped %2 (slow %3), frames sent %4 (%5 bytes, %6 market data), "
                   "frames received %7, invalid frames %8\n")
            .arg(s.connectionsAccepted)
            .arg(s.connectionsDropped)
            .arg(s.slowClientsDropped)
            .arg(s.framesSent)
            .arg(s.bytesSent)
            .arg(s.marketDataSent)
            .arg(s.framesReceived)
            .arg(s.invalidFrames);
    }
    // Shows the word as it was typed, not the lower-cased copy used for comparing.
    return QStringLiteral("unknown command \"%1\"; try \"help\"\n").arg(words[0]);
}

} // namespace quorvex::sim
