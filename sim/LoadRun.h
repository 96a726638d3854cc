#pragma once
// A load run against the simulator: many plain socket clients, each on its own thread, log on, subscribe to
// every instrument and count the market data that reaches them during a fixed window. Used by the load
// test and the load benchmark.

#include "sim/SimConfig.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvex::sim {

struct LoadResult {
    int clients = 0;
    int loggedOn = 0;     // clients whose logon and subscriptions went through
    int disconnected = 0; // clients whose connection ended during the run
    int badFrames = 0;    // frames longer than the protocol allows, or not market data where only that comes
    uint64_t snapshots = 0;
    uint64_t updates = 0; // market-data frames in the window, all clients together
    uint64_t bytes = 0;
    double seconds = 0.0; // length of the window
    std::vector<uint64_t> perClient;
};

// The built-in configuration with `clients` extra users "load1", "load2", ... (password "load", each with
// one account of its own) and the market stepping `updatesPerSecond` times per instrument and second.
SimConfig loadConfig(int clients, double updatesPerSecond);

// Runs `clients` clients of loadConfig's users against 127.0.0.1:port, each subscribed to `instruments`,
// and counts what arrives during `windowMs` after every client has subscribed. windowStart and windowEnd,
// when given, run on the calling thread right at the window's ends (to read the server's counters).
// Bounded: a client that cannot connect, log on or subscribe within 5 seconds gives up.
LoadResult runLoad(uint16_t port, int clients, const std::vector<uint32_t>& instruments, int windowMs,
                   const std::function<void()>& windowStart = {},
                   const std::function<void()>& windowEnd = {});

} // namespace quorvex::sim
