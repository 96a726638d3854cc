#pragma once
// The one connection of the terminal to its trading server: frames of a 16-bit little-endian length and a
// body, keep-alive frames when the client has been silent, and one network thread per connection that
// reports the connection, its loss and every received frame through the three signals below. The object
// never reconnects by itself.
//
// The signals are emitted on the connection's network thread, with no lock of this library held, so a
// slot may call send(). A slot must not keep the body pointer of received_signal beyond the call.

#include "net/nettlewire_export.h"

// GCC 12 reports boost::optional inside the slot groups of Boost.Signals2 as maybe uninitialised (a
// false positive in the library's own code); the pragma covers only the library's lines.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/signals2/signal.hpp>
#pragma GCC diagnostic pop

#include <chrono>
#include <memory>
#include <string>

class synch_tcp_client_imp;

class NETTLEWIRE_EXPORT asynch_tcp_client {
public:
    // Once per successful connect, as the network thread starts (before or after connect() returns).
    boost::signals2::signal<void()> connected_signal;
    // Once per connection, when its network thread stops reading: peer close, read error, invalid
    // length, failed send or disconnect().
    boost::signals2::signal<void()> disconnected_signal;
    // Once per inbound frame of 1 to 8196 bytes, in arrival order; keep-alive frames are not reported.
    boost::signals2::signal<void(const char* body, unsigned length)> received_signal;

    // Connect time-out and longest wait of each read 30 s, keep-alive after more than 10 s without a send.
    asynch_tcp_client();
    // The same with other time values, so that tests need not wait for the real ones; the program uses
    // the default constructor.
    asynch_tcp_client(std::chrono::milliseconds io_timeout, std::chrono::milliseconds keep_alive_interval);
    // Gives up a connect under way on another thread, closes an open connection and waits for its network
    // thread, whose disconnected slots run first.
    // May be called from a slot of this object; the network thread then finishes on its own afterwards
    // and no signal of this object is emitted any more.
    ~asynch_tcp_client();

    asynch_tcp_client(const asynch_tcp_client&) = delete;
    asynch_tcp_client& operator=(const asynch_tcp_client&) = delete;

    // Connects with the time-out and starts the network thread. Returns 0, or -1 when the send mutex
    // cannot be taken. Throws std::logic_error "TCP already connected." or "Can't connect to the server."
    // (also when a disconnect on another thread gave the connect up) or "Can't start TCP event thread".
    // While it waits for the handshake a send fails at once with "TCP is not connected".
    int connect(const std::string& host, unsigned int port);
    // Writes one frame; safe from any thread, frames never interleave. Throws std::logic_error
    // "TCP is not connected" or "TCP disconnected.", and std::length_error for a body above 65535 bytes.
    void send(const char* data, unsigned int len);
    // Closes the connection and returns once its network thread has ended (from a slot: at once, the
    // thread ends after the slot). Does nothing on a closed connection. A connect under way on another
    // thread is given up: it fails at once instead of waiting for its time-out (the program's exit need
    // not wait for a server that does not answer).
    void disconnect();

    // The host text and the port given to the last connect, unresolved.
    std::string peer_ip() const;
    unsigned int peer_port() const;

private:
    std::unique_ptr<synch_tcp_client_imp> imp_;
};
