/*
 * Builds a new SimConfig on each call, so a test can change its own copy, such as the seed or the
 * state file, without affecting another. Users, accounts, positions and spread legs refer to each
 * other by plain ids, so an id changed in one list must change in the others; tests also assert
 * many of these values.
 */
#pragma once
// The configuration the protocol tests run against: a quiet market (no random walk unless a test starts
// it, no fills against the quote unless a test turns them on) and a small, known set of users, accounts,
// currencies, instruments and positions.

#include "sim/LogonDigest.h"
#include "sim/SimConfig.h"

inline constexpr uint32_t kTestTradeDate = 20240603;

inline quorvex::sim::SimConfig testConfig() {
    using namespace quorvex::sim;
    SimConfig c;
    c.tradeDate = kTestTradeDate;
    c.seed = 77;
    c.market.updatesPerSecond = 0;
    c.market.syntheticFills = false;
    c.market.historyDays = 3;
    c.currencies = {{"CNY", 1, 1.0}, {"USD", 2, 7.1}};
    c.accounts = {{11, "ALICE-A", 1, 1000000.0, 0.8f, 0.5f},
                  {12, "ALICE-B", 2, 250000.0, 0.7f, 0.4f},
                  {21, "BOB-A", 1, 500000.0, 0.8f, 0.5f}};
    auto user = [](const char* name, const char* password, uint32_t id, std::vector<uint32_t> accounts) {
        UserSpec u;
        u.name = name;
        // The digest comes from the same function logonRequest uses, so tests log on with the
        // plain passwords below.
        u.passwordDigest = passwordDigest(name, password);
        u.userId = id;
        u.permissionFlags = 0x4;
        u.accounts = std::move(accounts);
        return u;
    };
    // The order 12, 11 matters: the day test reads ALICE-A as the second entry of the account
    // list.
    c.users.push_back(user("alice", "secret", 7, {12, 11}));
    c.users.push_back(user("bob", "hunter2", 8, {21}));
    c.users.push_back(user("carol", "pw", 11, {12})); // shares ALICE-B
    UserSpec fresh = user("fresh", "first", 9, {});
    fresh.mustChangePassword = true;
    c.users.push_back(fresh);
    UserSpec off = user("off", "x", 10, {});
    off.disabled = true;
    c.users.push_back(off);

    InstrumentSpec a;
    a.id = 1;
    a.exchange = "SHFE";
    a.exchangeId = 2;
    a.symbol = "RB";
    a.code = "rb2410";
    a.currency = "CNY";
    a.decimals = 0;
    // Limit prices must be whole ticks: 95 is accepted, 95.5 rejected.
    a.tickSize = 1;
    a.tickValue = 10;
    a.expireDate = 20241015;
    a.ordTypeMask = 0x1 | 0x2 | 0x4 | 0x40 | 0x80 | 0x100;
    a.version = 3;
    a.groupId = 5;
    a.referencePrice = 100;
    // The other instruments start as copies of a, so what is set above, such as the expiry,
    // carries over unless overwritten.
    InstrumentSpec b = a;
    b.id = 2;
    b.code = "rb2501";
    b.exchange = "SHFE";
    b.ordTypeMask = 0x1; // limit orders only
    b.version = 1;
    b.referencePrice = 90;
    InstrumentSpec spread = a;
    spread.id = 3;
    spread.type = 'R';
    spread.code = "SP rb2410&rb2501";
    spread.ordTypeMask = 0x1;
    spread.referencePrice = 10;
    // Instrument 1 counts with +1 and 2 with -1: 100 - 90 gives the reference price of 10.
    spread.legs = {{1, 1.0, 1}, {2, 1.0, -1}};
    InstrumentSpec tf = a;
    tf.id = 4;
    tf.exchange = "CFFEX";
    tf.exchangeId = 1;
    tf.symbol = "TF";
    tf.code = "TF2412";
    tf.decimals = 3;
    tf.tickSize = 0.005;
    tf.tickValue = 50;
    tf.referencePrice = 103.25;
    c.instruments = {a, b, spread, tf};

    c.positions = {
        {11, 1, 0, 0, 3, 98.0, 300.0}, {11, 2, 0, 0, -2, 91.0, 180.0}, {12, 4, 0, 0, 1, 103.0, 5000.0}};
    return c;
}
