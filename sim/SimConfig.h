#pragma once
// What the simulated trading server serves: users with their password digests and accounts, currencies,
// instruments, start-of-day positions and the behaviour of the simulated market. Read from a JSON file
// (see sim/default-config.json for every key) or built in code by tests.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvex::sim {

struct CurrencySpec {
    std::string code; // at most 8 characters on the wire
    uint32_t id = 0;
    double rate = 1.0;
};

struct AccountSpec {
    uint32_t id = 0;
    std::string code; // the name users see
    uint16_t currencyId = 0;
    double sodNlv = 0.0;
    float warningLevel = 0.0f;
    float forceFlatLevel = 0.0f;
};

struct UserSpec {
    std::string name;
    // The logon digest the client sends for this user: md5HexUpper(md5HexUpper(password + salt) + name).
    // The file may give "password" instead; it is turned into this digest when the file is read and never
    // kept.
    std::string passwordDigest;
    uint32_t userId = 0;
    bool mustChangePassword = false; // bit 30 of UserFlags in the LOGON reply
    bool disabled = false;           // refused with LOGOFF reason '3'
    uint64_t permissionFlags = 0;    // bit 2: test account
    std::vector<uint32_t> accounts;
};

struct LegSpec {
    uint32_t securityId = 0;
    double priceFactor = 1.0;
    int8_t ratio = 1;
};

struct InstrumentSpec {
    uint32_t id = 0;
    std::string exchange; // "SHFE", "CFFEX", "CZCE", ...
    uint8_t exchangeId = 0;
    char type = 'F'; // 'F' future, 'R' spread, ...
    std::string symbol;
    std::string code;
    std::string exchSecurityId;
    std::string currency;
    uint8_t decimals = 0;
    double tickSize = 1.0;
    float tickValue = 1.0f;
    float strikePrice = 0.0f;
    uint32_t expireDate = 0; // yyyymmdd
    uint32_t ordTypeMask = 0;
    uint32_t version = 1;
    uint32_t groupId = 0;
    double referencePrice = 0.0; // centre of the random walk and the last price of the history
    std::vector<LegSpec> legs;
};

struct PositionSpec {
    uint32_t accountId = 0;
    uint32_t instrumentId = 0;
    uint32_t strategyId = 0;
    char positionType = 0;
    int32_t netPos = 0;
    double avgPrice = 0.0;
    double margin = 0.0;
};

struct MarketSpec {
    double updatesPerSecond = 4.0;  // random-walk steps per instrument and second; 0 stops the walk
    double tradeProbability = 0.35; // chance that a step is a trade
    bool syntheticFills = true;     // market orders and crossing limit orders fill against the quote
    int historyDays = 60;           // how far back bars and ticks are generated
    double minuteVolatility = 0.0004;
    qint64 maxPendingBytes = 16 * 1024 * 1024; // a client that lets more pile up is dropped
    double feePerLot = 2.0;                    // the Fees of an order: filled lots times this
    double marginRate = 0.1;                   // the Margin of an order: open value times this
};

struct SimConfig {
    uint32_t tradeDate = 0; // yyyymmdd; 0 means today's local date
    uint64_t seed = 1;
    // Logons with an older client version are refused with LOGOFF reason '7'.
    uint8_t minVersionMajor = 2;
    uint8_t minVersionMinor = 2;
    bool challenge = true; // send CHALLENGE before the LOGON reply
    std::vector<CurrencySpec> currencies;
    std::vector<AccountSpec> accounts;
    std::vector<UserSpec> users;
    std::vector<InstrumentSpec> instruments;
    std::vector<PositionSpec> positions;
    MarketSpec market;
    // Where the server keeps its trading day across restarts (DayStore); empty: in memory only. Not part
    // of the JSON file: the program sets it (--state), and so does a test that restarts a simulator.
    QString stateFile;
    // Starts the trade date's day empty, dropping what the state file kept of it (--fresh).
    bool freshDay = false;

    // Parses and checks a JSON document; on failure returns nothing and sets *error.
    static std::optional<SimConfig> fromJson(const QByteArray& json, QString* error);
    static std::optional<SimConfig> load(const QString& path, QString* error);
    // The configuration that ships with the simulator (sim/default-config.json, built in).
    static SimConfig builtInDefault();

    // Checks ids, references and values; empty when sound, else the first fault found.
    QString validate() const;

    const UserSpec* findUser(const std::string& name) const;
    UserSpec* findUser(const std::string& name);
    const AccountSpec* findAccount(uint32_t id) const;
    const InstrumentSpec* findInstrument(uint32_t id) const;
};

} // namespace quorvex::sim
