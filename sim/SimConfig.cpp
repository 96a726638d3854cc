/*
 * Turns a JSON configuration into a SimConfig, or into one message that says where it is wrong.
 * fromJson walks the sections with a Reader per object; the Readers share one fault string that
 * keeps the first problem, so the reading code runs straight through and the string is tested at
 * the end. Only a configuration read without a fault goes on to validate, which checks repeated
 * ids, references between lists and the remaining ranges. load and builtInDefault just supply the
 * bytes.
 */
#include "sim/SimConfig.h"

#include "sim/LogonDigest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <set>

namespace quorvex::sim {

namespace {

// The order-type names of an instrument's OrdTypeMask, so a file can list names instead of a number.
struct OrderTypeBit {
    const char* name;
    uint32_t bit;
};
// Each name has a bit of its own, so a list becomes the OR of its entries: Limit and Stop give 0x1
// | 0x2000 = 0x2001.
constexpr OrderTypeBit kOrderTypeBits[] = {
    {"Limit", 0x1},
    {"Limit-FAK", 0x2},
    {"Limit-FOK", 0x4},
    {"Limit-GTC", 0x8},
    {"Limit-GTD", 0x10},
    {"Limit-On-Close", 0x20},
    {"Market", 0x40},
    {"Market-FAK", 0x80},
    {"Market-FOK", 0x100},
    {"Market-On-Open", 0x200},
    {"Market-On-Close", 0x400},
    {"Market-To-Limit", 0x800},
    {"Market-If-Touched", 0x1000},
    {"Stop", 0x2000},
    {"Stop-GTC", 0x4000},
    {"Stop-GTD", 0x8000},
    {"Stop-Limit", 0x10000},
    {"Stop-Limit-GTC", 0x20000},
    {"Stop-Limit-GTD", 0x40000},
    {"Limit-If-Touched", 0x80000},
};

// Reads the members of one JSON object, remembering the first fault so that callers can read every field
// and check once.
class Reader {
public:
    // The fault string is shared, not owned, and must outlive the Reader. where is the place put
    // in front of messages, such as accounts[2].
    Reader(const QJsonObject& object, QString where, QString* fault)
        : m_object(object), m_where(std::move(where)), m_fault(fault) {}

    // Also true for a member that is null; the typed reads then report it as the wrong type.
    bool has(const char* key) const { return m_object.contains(QLatin1String(key)); }

    // An absent member gives the fallback and is a fault only when required; a member of another
    // type is a fault in either case. The fallback is returned after a fault too, so the caller
    // can read on.
    double number(const char* key, double fallback, bool required = false) {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required) {
                fail(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
            }
            return fallback;
        }
        if (!v.isDouble()) {
            fail(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
            return fallback;
        }
        return v.toDouble();
    }

    // An integer within [low, high].
    qint64 integer(const char* key, qint64 fallback, qint64 low, qint64 high, bool required = false) {
        const double d = number(key, static_cast<double>(fallback), required);
        // The fallback goes through this test as well, so an optional field needs one inside its
        // own range. A required id has fallback 0 and lowest value 1: when it is missing it fails
        // here a second time, but the message that it is missing came first and is kept.
        if (d != std::floor(d) || d < static_cast<double>(low) || d > static_cast<double>(high)) {
            fail(QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                     .arg(QLatin1String(key))
                     .arg(low)
                     .arg(high));
            return fallback;
        }
        return static_cast<qint64>(d);
    }

    bool boolean(const char* key, bool fallback) {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined()) {
            return fallback;
        }
        // Nothing is converted: the number 1 or the text "true" is a fault.
        if (!v.isBool()) {
            fail(QStringLiteral("\"%1\" is not true or false").arg(QLatin1String(key)));
            return fallback;
        }
        return v.toBool();
    }

    // A text of at most `capacity` bytes of UTF-8.
    std::string text(const char* key, int capacity, bool required = false) {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required) {
                fail(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
            }
            return {};
        }
        if (!v.isString()) {
            fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
            return {};
        }
        // The capacity counts encoded bytes, not characters, so a text with accented letters
        // reaches it sooner. Too long a text is refused, not cut.
        const QByteArray bytes = v.toString().toUtf8();
        if (bytes.size() > capacity) {
            fail(QStringLiteral("\"%1\" is longer than %2 bytes").arg(QLatin1String(key)).arg(capacity));
            return {};
        }
        return bytes.toStdString();
    }

    // text already refuses more than one byte, which includes a single character outside ASCII.
    // The size test adds the empty text, which would otherwise pass silently as the fallback.
    char code(const char* key, char fallback) {
        const std::string t = text(key, 1);
        if (has(key) && t.size() != 1) {
            fail(QStringLiteral("\"%1\" must be one character").arg(QLatin1String(key)));
        }
        return t.empty() ? fallback : t[0];
    }

    // An absent list reads as an empty one, so the loops over it do nothing.
    QJsonArray array(const char* key) {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined()) {
            return {};
        }
        if (!v.isArray()) {
            fail(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
            return {};
        }
        return v.toArray();
    }

    uint32_t orderTypeMask(const char* key) {
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined()) {
            return 0x1 | 0x2 | 0x4 | 0x40 | 0x80 | 0x100; // limit and market with FAK and FOK
        }
        if (v.isDouble()) {
            return static_cast<uint32_t>(integer(key, 0, 0, 0xFFFFFFFFll));
        }
        if (!v.isArray()) {
            fail(QStringLiteral("\"%1\" must be a number or a list of order-type names").arg(key));
            return 0;
        }
        // An empty list gives a mask of 0, unlike an absent member, which gets the default above.
        uint32_t mask = 0;
        for (const QJsonValue& item : v.toArray()) {
            bool known = false;
            for (const OrderTypeBit& b : kOrderTypeBits) {
                // An item that is not a text yields an empty string here, matches no name and ends
                // in the fault below.
                if (item.toString() == QLatin1String(b.name)) {
                    mask |= b.bit;
                    known = true;
                }
            }
            if (!known) {
                fail(QStringLiteral("unknown order type \"%1\"").arg(item.toString()));
            }
        }
        return mask;
    }

    // Later faults are often only a result of the first, such as members missing from an entry
    // that is no object, so they do not replace it.
    void fail(const QString& what) {
        if (m_fault->isEmpty()) {
            *m_fault = m_where + QStringLiteral(": ") + what;
        }
    }

private:
    QJsonObject m_object;
    QString m_where;
    QString* m_fault;
};

// Returns an empty object after a fault, so the caller can still build its Reader and read on. The
// call runs before that Reader exists, so this fault is recorded ahead of the missing members that
// follow from it.
QJsonObject objectAt(const QJsonArray& list, int i, const QString& where, QString* fault) {
    if (!list.at(i).isObject()) {
        if (fault->isEmpty()) {
            *fault = QStringLiteral("%1[%2]: not an object").arg(where).arg(i);
        }
        return {};
    }
    return list.at(i).toObject();
}

bool isDigest(const std::string& text) {
    static const QRegularExpression shape(QStringLiteral("^[0-9A-F]{32}$"));
    return shape.match(QString::fromStdString(text)).hasMatch();
}

// True when price is a whole number of ticks (within a millionth of a tick).
bool onTick(double price, double tick) {
    // 100.25 on a tick of 0.25 is 401 and passes; 100.3 is 401.2 and does not. The tolerance is
    // needed because a quotient such as 0.3 / 0.1 does not come out as exactly 3. The tick must
    // not be 0.
    const double n = price / tick;
    return std::fabs(n - std::round(n)) < 1e-6;
}

} // namespace

// error may be null; it is written only when the result is empty.
std::optional<SimConfig> SimConfig::fromJson(const QByteArray& json, QString* error) {
    QString fault;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // A text that does not parse gives a null document, while a top-level list parses but is no
    // object, so the two get different messages.
    if (doc.isNull() || !doc.isObject()) {
        if (error) {
            *error = doc.isNull() ? QStringLiteral("not JSON: %1 at offset %2")
                                        .arg(parseError.errorString())
                                        .arg(parseError.offset)
                                  : QStringLiteral("the top level must be an object");
        }
        return std::nullopt;
    }

    SimConfig c;
    Reader top(doc.object(), QStringLiteral("config"), &fault);
    c.tradeDate = static_cast<uint32_t>(top.integer("tradeDate", 0, 0, 99991231));
    // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53; a larger seed
    // could silently become another one.
    c.seed = static_cast<uint64_t>(top.integer("seed", 1, 0, (1ll << 53)));
    c.challenge = top.boolean("challenge", true);
    c.minVersionMajor = static_cast<uint8_t>(top.integer("minVersionMajor", 2, 0, 255));
    c.minVersionMinor = static_cast<uint8_t>(top.integer("minVersionMinor", 2, 0, 255));

    if (top.has("market")) {
        const QJsonValue mv = doc.object().value(QStringLiteral("market"));
        Reader m(mv.toObject(), QStringLiteral("market"), &fault);
        if (!mv.isObject()) {
            // toObject gives an empty object for another type, so the reads below just return the
            // defaults.
            m.fail(QStringLiteral("not an object"));
        }
        // The fallbacks are the defaults of the struct, so the section may name just the fields it
        // changes. The ranges of the members read with number are checked in validate.
        c.market.updatesPerSecond = m.number("updatesPerSecond", c.market.updatesPerSecond);
        c.market.tradeProbability = m.number("tradeProbability", c.market.tradeProbability);
        c.market.syntheticFills = m.boolean("syntheticFills", c.market.syntheticFills);
        c.market.historyDays = static_cast<int>(m.integer("historyDays", c.market.historyDays, 1, 400));
        c.market.minuteVolatility = m.number("minuteVolatility", c.market.minuteVolatility);
        c.market.maxPendingBytes = m.integer("maxPendingBytes", c.market.maxPendingBytes, 65536, 1ll << 32);
        c.market.feePerLot = m.number("feePerLot", c.market.feePerLot);
        c.market.marginRate = m.number("marginRate", c.market.marginRate);
    }

    const QJsonArray currencies = top.array("currencies");
    for (int i = 0; i < currencies.size(); ++i) {
        const QString where = QStringLiteral("currencies[%1]").arg(i);
        Reader r(objectAt(currencies, i, QStringLiteral("currencies"), &fault), where, &fault);
        CurrencySpec s;
        s.code = r.text("code", 8, true);
        // 0 is not accepted as an id, here or for accounts, users and instruments.
        s.id = static_cast<uint32_t>(r.integer("id", 0, 1, 0xFFFFFFFFll, true));
        s.rate = r.number("rate", 1.0);
        c.currencies.push_back(s);
    }

    const QJsonArray accounts = top.array("accounts");
    for (int i = 0; i < accounts.size(); ++i) {
        const QString where = QStringLiteral("accounts[%1]").arg(i);
        Reader r(objectAt(accounts, i, QStringLiteral("accounts"), &fault), where, &fault);
        AccountSpec s;
        s.id = static_cast<uint32_t>(r.integer("id", 0, 1, 0xFFFFFFFFll, true));
        s.code = r.text("code", 32, true);
        s.currencyId = static_cast<uint16_t>(r.integer("currencyId", 0, 0, 65535));
        s.sodNlv = r.number("sodNlv", 0.0);
        s.warningLevel = static_cast<float>(r.number("warningLevel", 0.0));
        s.forceFlatLevel = static_cast<float>(r.number("forceFlatLevel", 0.0));
        c.accounts.push_back(s);
    }

    const QJsonArray users = top.array("users");
    for (int i = 0; i < users.size(); ++i) {
        const QString where = QStringLiteral("users[%1]").arg(i);
        Reader r(objectAt(users, i, QStringLiteral("users"), &fault), where, &fault);
        UserSpec s;
        s.name = r.text("name", 32, true);
        s.userId = static_cast<uint32_t>(r.integer("userId", 0, 1, 0xFFFFFFFFll, true));
        // A given digest wins: the password is not even read when both are present.
        if (r.has("passwordDigest")) {
            s.passwordDigest = r.text("passwordDigest", 32);
            if (!isDigest(s.passwordDigest)) {
                r.fail(QStringLiteral("\"passwordDigest\" must be 32 upper-case hexadecimal digits"));
            }
        } else if (r.has("password")) {
            // The name is an input to the digest, so it has to be read before this point. The spec
            // receives the digest, not the password.
            s.passwordDigest = passwordDigest(s.name, r.text("password", 256));
        } else {
            r.fail(QStringLiteral("needs \"passwordDigest\" or \"password\""));
        }
        s.mustChangePassword = r.boolean("mustChangePassword", false);
        s.disabled = r.boolean("disabled", false);
        s.permissionFlags = r.boolean("testAccount", false) ? 0x4u : 0u;
        for (const QJsonValue& a : r.array("accounts")) {
            if (!a.isDouble() || a.toDouble() < 1 || a.toDouble() > 4294967295.0) {
                r.fail(QStringLiteral("\"accounts\" must list account ids"));
                continue;
            }
            // The test above keeps the value within uint32_t; converting a double outside that
            // range would be undefined.
            s.accounts.push_back(static_cast<uint32_t>(a.toDouble()));
        }
        c.users.push_back(s);
    }

    const QJsonArray instruments = top.array("instruments");
    for (int i = 0; i < instruments.size(); ++i) {
        const QString where = QStringLiteral("instruments[%1]").arg(i);
        Reader r(objectAt(instruments, i, QStringLiteral("instruments"), &fault), where, &fault);
        InstrumentSpec s;
        s.id = static_cast<uint32_t>(r.integer("id", 0, 1, 0xFFFFFFFFll, true));
        s.exchange = r.text("exchange", 16, true);
        s.exchangeId = static_cast<uint8_t>(r.integer("exchangeId", 0, 0, 127));
        s.type = r.code("type", 'F');
        s.symbol = r.text("symbol", 16, true);
        s.code = r.text("code", 32, true);
        // Falls back to the code, which therefore has to be read first.
        s.exchSecurityId = r.has("exchSecurityId") ? r.text("exchSecurityId", 32) : s.code;
        s.currency = r.text("currency", 4);
        s.decimals = static_cast<uint8_t>(r.integer("decimals", 0, 0, 9));
        s.tickSize = r.number("tickSize", 1.0, true);
        s.tickValue = static_cast<float>(r.number("tickValue", 1.0));
        s.strikePrice = static_cast<float>(r.number("strikePrice", 0.0));
        s.expireDate = static_cast<uint32_t>(r.integer("expireDate", 0, 0, 99991231));
        s.ordTypeMask = r.orderTypeMask("ordTypeMask");
        s.version = static_cast<uint32_t>(r.integer("version", 1, 1, 0xFFFFFFFFll));
        s.groupId = static_cast<uint32_t>(r.integer("groupId", 0, 0, 0xFFFFFFFFll));
        s.referencePrice = r.number("referencePrice", 0.0, true);
        const QJsonArray legs = r.array("legs");
        for (int k = 0; k < legs.size(); ++k) {
            // Messages carry both indexes, as in instruments[3].legs[1].
            Reader l(objectAt(legs, k, where + QStringLiteral(".legs"), &fault),
                     where + QStringLiteral(".legs[%1]").arg(k), &fault);
            LegSpec leg;
            leg.securityId = static_cast<uint32_t>(l.integer("id", 0, 1, 0xFFFFFFFFll, true));
            // The range fits int8_t and leaves out -128, so a ratio can change its sign without
            // overflow.
            leg.ratio = static_cast<int8_t>(l.integer("ratio", 1, -127, 127));
            leg.priceFactor = l.number("priceFactor", 1.0);
            s.legs.push_back(leg);
        }
        c.instruments.push_back(s);
    }

    const QJsonArray positions = top.array("positions");
    for (int i = 0; i < positions.size(); ++i) {
        const QString where = QStringLiteral("positions[%1]").arg(i);
        Reader r(objectAt(positions, i, QStringLiteral("positions"), &fault), where, &fault);
        PositionSpec s;
        s.accountId = static_cast<uint32_t>(r.integer("account", 0, 1, 0xFFFFFFFFll, true));
        s.instrumentId = static_cast<uint32_t>(r.integer("instrument", 0, 1, 0xFFFFFFFFll, true));
        s.strategyId = static_cast<uint32_t>(r.integer("strategy", 0, 0, 0xFFFFFFFFll));
        // Values up to 127 fit a char whether the platform makes it signed or not.
        s.positionType = static_cast<char>(r.integer("positionType", 0, 0, 127));
        // The lowest int32_t is left out, so a position can be negated without overflow.
        s.netPos = static_cast<int32_t>(r.integer("netPos", 0, -2147483647ll, 2147483647ll, true));
        s.avgPrice = r.number("avgPrice", 0.0);
        s.margin = r.number("margin", 0.0);
        c.positions.push_back(s);
    }

    // validate needs values that were really read: after a fault, two missing ids would both be 0
    // and look like a duplicate.
    if (fault.isEmpty()) {
        fault = c.validate();
    }
    if (!fault.isEmpty()) {
        if (error) {
            *error = fault;
        }
        return std::nullopt;
    }
    return c;
}

// A file that cannot be opened is reported with its path; messages about its content come from
// fromJson and do not name it.
std::optional<SimConfig> SimConfig::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        }
        return std::nullopt;
    }
    return fromJson(file.readAll(), error);
}

SimConfig SimConfig::builtInDefault() {
    // The :/ prefix names a Qt resource, which is built into the program, so no separate file has
    // to be present.
    QFile file(QStringLiteral(":/quorvex-sim/default-config.json"));
    QString error;
    std::optional<SimConfig> c;
    if (file.open(QIODevice::ReadOnly)) {
        c = fromJson(file.readAll(), &error);
    }
    // The built-in file is checked by the tests; an empty configuration only serves nobody.
    return c ? *c : SimConfig{};
}

// Returns the first fault found, or an empty text when there is none. The lists may refer to each
// other in whatever order the file has them, because they have been read in full by now.
QString SimConfig::validate() const {
    // Cleared between lists: an id must be unique within its own list, while an account and an
    // instrument may share one.
    std::set<uint32_t> ids;
    for (const CurrencySpec& s : currencies) {
        if (!ids.insert(s.id).second) {
            return QStringLiteral("currency id %1 is used twice").arg(s.id);
        }
        if (s.code.empty()) {
            return QStringLiteral("currency %1 has no code").arg(s.id);
        }
    }
    if (currencies.size() > 120 * 64) {
        return QStringLiteral("too many currencies");
    }
    ids.clear();
    for (const AccountSpec& s : accounts) {
        if (!ids.insert(s.id).second) {
            return QStringLiteral("account id %1 is used twice").arg(s.id);
        }
    }
    // Names and ids are checked apart, since two users can differ in one and agree in the other.
    std::set<std::string> names;
    std::set<uint32_t> userIds;
    for (const UserSpec& u : users) {
        if (u.name.empty() || !names.insert(u.name).second) {
            return QStringLiteral("user name \"%1\" is empty or used twice")
                .arg(QString::fromStdString(u.name));
        }
        if (!userIds.insert(u.userId).second) {
            return QStringLiteral("user id %1 is used twice").arg(u.userId);
        }
        for (uint32_t a : u.accounts) {
            if (!findAccount(a)) {
                return QStringLiteral("user \"%1\" names the unknown account %2")
                    .arg(QString::fromStdString(u.name))
                    .arg(a);
            }
        }
    }
    ids.clear();
    for (const InstrumentSpec& s : instruments) {
        if (!ids.insert(s.id).second) {
            return QStringLiteral("instrument id %1 is used twice").arg(s.id);
        }
        // Written as a negation so that NaN fails too. This has to come before onTick, which
        // divides by the tick size.
        if (!(s.tickSize > 0.0) || !std::isfinite(s.tickSize)) {
            return QStringLiteral("instrument %1: the tick size must be above 0").arg(s.id);
        }
        // An instrument with legs may have a reference price of 0 or below, as a difference
        // between two prices can be.
        if (s.legs.empty() && !(s.referencePrice > 0.0)) {
            return QStringLiteral("instrument %1: the reference price must be above 0").arg(s.id);
        }
        if (!onTick(s.referencePrice, s.tickSize)) {
            return QStringLiteral("instrument %1: the reference price is not on a tick").arg(s.id);
        }
        if (s.legs.size() > 32) {
            return QStringLiteral("instrument %1 has more than 32 legs").arg(s.id);
        }
    }
    // A second pass, so that the ids are already known to be unique when legs are looked up, and a
    // leg may name an instrument further down the list.
    for (const InstrumentSpec& s : instruments) {
        for (const LegSpec& leg : s.legs) {
            const InstrumentSpec* target = findInstrument(leg.securityId);
            // A leg that has legs itself is refused, so legs go one level deep and cannot form a
            // loop.
            if (!target || !target->legs.empty() || target->id == s.id) {
                return QStringLiteral("instrument %1: leg %2 is not a plain instrument")
                    .arg(s.id)
                    .arg(leg.securityId);
            }
        }
    }
    for (const PositionSpec& p : positions) {
        if (!findAccount(p.accountId) || !findInstrument(p.instrumentId)) {
            return QStringLiteral("a position names the unknown account %1 or instrument %2")
                .arg(p.accountId)
                .arg(p.instrumentId);
        }
    }
    if (market.updatesPerSecond < 0.0 || market.updatesPerSecond > 100000.0) {
        return QStringLiteral("market.updatesPerSecond must be from 0 to 100000");
    }
    if (market.tradeProbability < 0.0 || market.tradeProbability > 1.0) {
        return QStringLiteral("market.tradeProbability must be from 0 to 1");
    }
    if (!(market.feePerLot >= 0.0) || !(market.marginRate >= 0.0 && market.marginRate <= 1.0)) {
        return QStringLiteral("market.feePerLot must be 0 or more and market.marginRate from 0 to 1");
    }
    if (market.minuteVolatility < 0.0 || market.minuteVolatility > 0.05) {
        return QStringLiteral("market.minuteVolatility must be from 0 to 0.05");
    }
    return {};
}

// Compares exactly, case included, and gives nullptr when no user has the name. The pointer leads
// into users, so it must not be kept across changes to that list.
const UserSpec* SimConfig::findUser(const std::string& name) const {
    for (const UserSpec& u : users) {
        if (u.name == name) {
            return &u;
        }
    }
    return nullptr;
}

UserSpec* SimConfig::findUser(const std::string& name) {
    // Casting const away is allowed because this overload runs on an object that is not const; it
    // saves a second copy of the search.
    return const_cast<UserSpec*>(static_cast<const SimConfig*>(this)->findUser(name));
}

// A linear search that stops at the first match, which is the only one once validate has accepted
// the ids.
const AccountSpec* SimConfig::findAccount(uint32_t id) const {
    for (const AccountSpec& a : accounts) {
        if (a.id == id) {
            return &a;
        }
    }
    return nullptr;
}

// Finds instruments with and without legs alike; a caller that needs a plain one has to look at
// legs, as validate does.
const InstrumentSpec* SimConfig::findInstrument(uint32_t id) const {
    for (const InstrumentSpec& s : instruments) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

} // namespace quorvex::sim
