#include "net/asynch_tcp_client.h"

#include "net/synch_tcp_client_imp.h"

namespace {

ACE_Time_Value to_time_value(std::chrono::milliseconds value) {
    ACE_Time_Value result;
    result.set_msec(static_cast<ACE_UINT64>(value.count() > 0 ? value.count() : 0));
    return result;
}

} // namespace

asynch_tcp_client::asynch_tcp_client()
    : imp_(std::make_unique<synch_tcp_client_imp>(*this, synch_tcp_client_imp::io_timeout,
                                                  synch_tcp_client_imp::keep_alive_interval)) {}

asynch_tcp_client::asynch_tcp_client(std::chrono::milliseconds io_timeout,
                                     std::chrono::milliseconds keep_alive_interval)
    : imp_(std::make_unique<synch_tcp_client_imp>(*this, to_time_value(io_timeout),
                                                  to_time_value(keep_alive_interval))) {}

asynch_tcp_client::~asynch_tcp_client() {
    if (imp_->on_event_thread()) {
        // Inside a slot the network thread cannot be waited for: it is this thread. It finishes after
        // the slot returns and then deletes the implementation itself.
        imp_.release()->abandon();
    }
    // Otherwise imp_ closes the connection and joins the thread, whose disconnected slots still reach
    // the signals of this object: they are destroyed only after imp_.
}

int asynch_tcp_client::connect(const std::string& host, unsigned int port) {
    return imp_->connect(host, port);
}

void asynch_tcp_client::send(const char* data, unsigned int len) {
    imp_->send(data, len);
}

void asynch_tcp_client::disconnect() {
    imp_->disconnect();
}

std::string asynch_tcp_client::peer_ip() const {
    return imp_->peer_ip();
}

unsigned int asynch_tcp_client::peer_port() const {
    return imp_->peer_port();
}
