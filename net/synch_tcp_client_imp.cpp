#include "net/synch_tcp_client_imp.h"

#include "net/asynch_tcp_client.h"

#include <ace/ACE.h>
#include <ace/INET_Addr.h>
#include <ace/Log_Msg.h>
#include <ace/OS_NS_errno.h>
#include <ace/OS_NS_sys_socket.h>
#include <ace/SOCK_Connector.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

const ACE_Time_Value synch_tcp_client_imp::io_timeout(30);
const ACE_Time_Value synch_tcp_client_imp::keep_alive_interval(10);

namespace {

// The object whose network thread this is; null on every other thread.
thread_local const synch_tcp_client_imp* current_event_thread_owner = nullptr;

// What the network thread reads into: room for many frames, so that a busy line is read with few system
// calls, and always for the largest accepted frame.
constexpr std::size_t read_buffer_size = 64 * 1024;
static_assert(read_buffer_size >= 2 + synch_tcp_client_imp::max_message_size);

constexpr std::int64_t never_sent = std::numeric_limits<std::int64_t>::min() / 2;

// Intervals are measured on the monotonic clock, so a change of the wall clock neither floods the line
// with keep-alives nor silences it. The coarse variant (a few milliseconds of resolution, far below the
// keep-alive interval) is read without a hardware time-stamp, which matters because the network thread
// looks at the clock before every frame.
std::int64_t monotonic_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t to_ns(const ACE_Time_Value& value) {
    return static_cast<std::int64_t>(value.sec()) * 1000000000 +
           static_cast<std::int64_t>(value.usec()) * 1000;
}

// Writes all of the buffers, waiting while the socket is full, and returns how many bytes went out. The
// buffers leave in one write where the socket takes them, so a frame is one segment and never waits for
// the peer's delayed acknowledgement of its own length field. MSG_NOSIGNAL: a write to a closed peer fails
// with EPIPE instead of raising SIGPIPE, which would end the program.
std::size_t write_all(ACE_HANDLE handle, iovec* buffers, int count) {
    std::size_t written = 0;
    while (count > 0) {
        msghdr message{};
        message.msg_iov = buffers;
        message.msg_iovlen = static_cast<std::size_t>(count);
        const ssize_t n = ACE_OS::sendmsg(handle, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EWOULDBLOCK || errno == EAGAIN) {
                // No time-out: the write blocks until the peer takes the bytes or the socket is shut
                // down (disconnect does that first).
                if (ACE::handle_write_ready(handle, nullptr) < 0 && errno != EINTR) {
                    break;
                }
                continue;
            }
            break;
        }
        written += static_cast<std::size_t>(n);
        std::size_t left = static_cast<std::size_t>(n);
        while (count > 0 && left >= buffers->iov_len) {
            left -= buffers->iov_len;
            ++buffers;
            --count;
        }
        if (count > 0) {
            buffers->iov_base = static_cast<char*>(buffers->iov_base) + left;
            buffers->iov_len -= left;
        }
    }
    return written;
}

unsigned thread_number() {
    return static_cast<unsigned>(::gettid());
}

} // namespace

void synch_tcp_client_imp::stream_closer::operator()(ACE_SOCK_Stream* stream) const {
    stream->close();
    delete stream;
}

synch_tcp_client_imp::synch_tcp_client_imp(asynch_tcp_client& owner, const ACE_Time_Value& io_timeout_value,
                                           const ACE_Time_Value& keep_alive_value)
    : last_send_(never_sent), io_timeout_(io_timeout_value),
      keep_alive_interval_ns_(to_ns(keep_alive_value)) {
    forward_received_ = received_.connect(
        [&owner](const char* body, unsigned length) { owner.received_signal(body, length); });
    forward_connected_ = connected_.connect([&owner] { owner.connected_signal(); });
    forward_disconnected_ = disconnected_.connect([&owner] { owner.disconnected_signal(); });
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

synch_tcp_client_imp::~synch_tcp_client_imp() {
    if (on_event_thread()) {
        // Deleted by close() on its own network thread after abandon(): the thread is done with the
        // socket and nobody else holds it.
        socket_.reset();
    } else {
        give_up_connect();
        ACE_Guard<ACE_Thread_Mutex> lifecycle(lifecycle_mutex_);
        shut_down_socket();
        {
            ACE_Guard<ACE_Thread_Mutex> guard(send_mutex_);
            connected_flag_ = false;
        }
        finish_connection();
    }
    if (wake_fd_ >= 0) {
        ::close(wake_fd_);
    }
}

bool synch_tcp_client_imp::on_event_thread() const {
    return current_event_thread_owner == this;
}

void synch_tcp_client_imp::shut_down_socket() {
    if (socket_ && socket_->get_handle() != ACE_INVALID_HANDLE) {
        ACE_OS::shutdown(socket_->get_handle(), ACE_SHUTDOWN_BOTH);
    }
}

void synch_tcp_client_imp::finish_connection() {
    shut_down_socket();
    if (thread_started_) {
        wait();
        thread_started_ = false;
    }
    socket_.reset();
}

int synch_tcp_client_imp::connect(const std::string& host, unsigned port) {
    if (on_event_thread()) {
        // The calling thread is this object's network thread, which its connection still uses; a new
        // connection could only start once that thread has ended.
        throw std::logic_error("TCP already connected.");
    }
    ACE_GUARD_RETURN(ACE_Thread_Mutex, lifecycle, lifecycle_mutex_, -1);
    // From here until the connect returns, a disconnect on another thread gives it up. The mark goes again
    // before the lifecycle lock does, so a destructor waiting for that lock finds no connect under way.
    {
        std::lock_guard<std::mutex> state(connect_state_mutex_);
        connecting_ = true;
        connect_given_up_ = false;
        std::uint64_t pending = 0;
        while (wake_fd_ >= 0 && ::read(wake_fd_, &pending, sizeof pending) > 0) {
        }
    }
    struct connect_end {
        synch_tcp_client_imp& self;
        ~connect_end() {
            std::lock_guard<std::mutex> state(self.connect_state_mutex_);
            self.connecting_ = false;
        }
    } const end{*this};

    {
        ACE_GUARD_RETURN(ACE_Thread_Mutex, guard, send_mutex_, -1);
        if (connected_flag_) {
            throw std::logic_error("TCP already connected.");
        }
    }
    // A connection whose send failed may still have its thread blocked in a read of the old socket;
    // that thread ends here, before the socket is replaced.
    finish_connection();
    {
        ACE_GUARD_RETURN(ACE_Thread_Mutex, guard, send_mutex_, -1);
        host_ = host;
        port_ = port;
    }
    ACE_Log_Msg::instance()->log(LM_INFO, "Connecting to %s:%d...\n", host.c_str(), static_cast<int>(port));

    // The handshake runs without the send mutex: a send meanwhile fails at once ("TCP is not connected")
    // instead of waiting for it. Nobody else touches the socket until it is installed below.
    std::unique_ptr<ACE_SOCK_Stream, stream_closer> stream(new ACE_SOCK_Stream);
    ACE_INET_Addr address;
    ACE_SOCK_Connector connector;
    bool connected = address.set(static_cast<u_short>(port), host.c_str(), 1, AF_UNSPEC) == 0;
    // Started without waiting (a zero time-out), completed while watching for a disconnect.
    if (connected &&
        connector.connect(*stream, address, &ACE_Time_Value::zero, ACE_Addr::sap_any, 0, 0, 0, 0) != 0) {
        connected =
            (errno == EWOULDBLOCK || errno == EINPROGRESS) && wait_for_handshake(stream->get_handle());
    }
    if (!connected) {
        stream.reset();
        ACE_Log_Msg::instance()->log(LM_ERROR, "Can't connect to %s:%d\n", host.c_str(),
                                     static_cast<int>(port));
        throw std::logic_error("Can't connect to the server.");
    }
    ACE_Log_Msg::instance()->log(LM_INFO, "TCP from %s:%d connected.\n", host.c_str(),
                                 static_cast<int>(port));
    stream->enable(ACE_NONBLOCK);
    // Small frames (orders, answers to the server) go out at once instead of waiting for the
    // acknowledgement of the previous one.
    int no_delay = 1;
    stream->set_option(IPPROTO_TCP, TCP_NODELAY, &no_delay, sizeof no_delay);

    ACE_GUARD_RETURN(ACE_Thread_Mutex, guard, send_mutex_, -1);
    socket_ = std::move(stream);
    connected_flag_ = true;
    if (activate(THR_NEW_LWP | THR_JOINABLE | THR_INHERIT_SCHED, 1, 1) != 0) {
        ACE_Log_Msg::instance()->log(LM_ERROR, "Can't start TCP event thread\n");
        socket_.reset();
        connected_flag_ = false;
        throw std::logic_error("Can't start TCP event thread");
    }
    thread_started_ = true;
    return 0;
}

bool synch_tcp_client_imp::wait_for_handshake(ACE_HANDLE handle) {
    const std::int64_t deadline = monotonic_ns() + to_ns(io_timeout_);
    for (;;) {
        {
            std::lock_guard<std::mutex> state(connect_state_mutex_);
            if (connect_given_up_) {
                errno = ECANCELED;
                return false;
            }
        }
        const std::int64_t left_ns = deadline - monotonic_ns();
        if (left_ns <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        // Without the event counter the flag above is looked at every 50 ms.
        int wait_ms = static_cast<int>(std::min<std::int64_t>((left_ns + 999999) / 1000000, 60000));
        if (wake_fd_ < 0) {
            wait_ms = std::min(wait_ms, 50);
        }
        pollfd watched[2] = {{handle, POLLOUT, 0}, {wake_fd_, POLLIN, 0}};
        const int ready = ::poll(watched, wake_fd_ >= 0 ? 2 : 1, wait_ms);
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (ready <= 0 || watched[0].revents == 0) {
            continue; // the time, a signal or the wake-up: the loop looks again
        }
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
            return false;
        }
        if (error != 0) {
            errno = error;
            return false;
        }
        return true;
    }
}

void synch_tcp_client_imp::give_up_connect() {
    std::lock_guard<std::mutex> state(connect_state_mutex_);
    if (!connecting_ || connect_given_up_) {
        return;
    }
    connect_given_up_ = true;
    if (wake_fd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
    }
}

void synch_tcp_client_imp::send(const char* data, unsigned len) {
    ACE_GUARD(ACE_Thread_Mutex, guard, send_mutex_);
    if (!connected_flag_) {
        throw std::logic_error("TCP is not connected");
    }
    if (len > 0xffff) {
        // The length field would wrap and the peer would read the rest of the body as frames.
        throw std::length_error("TCP message too long.");
    }
    unsigned char length_field[2] = {static_cast<unsigned char>(len & 0xff),
                                     static_cast<unsigned char>((len >> 8) & 0xff)};
    iovec buffers[2] = {{length_field, sizeof length_field}, {const_cast<char*>(data), len}};
    const std::size_t written = write_all(socket_->get_handle(), buffers, len > 0 ? 2 : 1);
    if (written < sizeof length_field + len) {
        // The socket stays open: the network thread notices the cleared flag or the broken connection
        // itself, reports it and leaves the socket to be closed after it has been joined.
        connected_flag_ = false;
        throw std::logic_error("TCP disconnected.");
    }
    last_send_ = monotonic_ns();
}

int synch_tcp_client_imp::disconnect() {
    if (on_event_thread()) {
        // Called from a slot: the thread cannot wait for itself. The shut-down socket and the cleared
        // flag end its read loop once the slot returns; it then reports the loss and ends, and the next
        // connect, disconnect or the destructor joins it.
        shut_down_socket();
        ACE_GUARD_RETURN(ACE_Thread_Mutex, guard, send_mutex_, -1);
        connected_flag_ = false;
        return 0;
    }
    // A connect under way on another thread holds the lifecycle lock until its handshake ends: it is given
    // up first, so this waits for no time-out.
    give_up_connect();
    ACE_GUARD_RETURN(ACE_Thread_Mutex, lifecycle, lifecycle_mutex_, -1);
    // Shut down first: a read of the network thread and a send blocked on a full socket wake at once, so
    // the send mutex below is free soon and the thread ends without waiting for its read time-out.
    shut_down_socket();
    {
        ACE_GUARD_RETURN(ACE_Thread_Mutex, guard, send_mutex_, -1);
        connected_flag_ = false;
    }
    finish_connection();
    return 0;
}

void synch_tcp_client_imp::abandon() {
    forward_connected_.disconnect();
    forward_disconnected_.disconnect();
    forward_received_.disconnect();
    abandoned_ = true;
    shut_down_socket();
    ACE_Guard<ACE_Thread_Mutex> guard(send_mutex_);
    connected_flag_ = false;
}

int synch_tcp_client_imp::close(u_long flags) {
    // Runs on the network thread after svc() has returned; after abandon() nobody else will delete this
    // object, and the task framework no longer touches it once close() has returned.
    if (flags == 0 && abandoned_) {
        delete this;
    }
    return 0;
}

void synch_tcp_client_imp::keep_alive() {
    if (monotonic_ns() - last_send_.load(std::memory_order_relaxed) <= keep_alive_interval_ns_) {
        return;
    }
    ACE_GUARD(ACE_Thread_Mutex, guard, send_mutex_);
    unsigned char frame[2] = {0, 0};
    iovec buffer{frame, sizeof frame};
    write_all(socket_->get_handle(), &buffer, 1);
    last_send_ = monotonic_ns();
}

synch_tcp_client_imp::read_result synch_tcp_client_imp::read_more(char* buffer, std::size_t& begin,
                                                                  std::size_t& end, std::size_t need) {
    if (begin == end) {
        begin = end = 0;
    } else if (read_buffer_size - begin < need) {
        std::memmove(buffer, buffer + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    const ACE_HANDLE handle = socket_->get_handle();
    for (;;) {
        const ssize_t n = ACE_OS::recv(handle, buffer + end, read_buffer_size - end, 0);
        if (n > 0) {
            end += static_cast<std::size_t>(n);
            return read_result::data;
        }
        if (n == 0) {
            return read_result::closed;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EAGAIN) {
            return read_result::closed;
        }
        const int ready = ACE::handle_read_ready(handle, &io_timeout_);
        if (ready > 0) {
            continue;
        }
        if (ready == 0 || errno == ETIME || errno == ETIMEDOUT) {
            return read_result::timeout;
        }
        if (errno != EINTR) {
            return read_result::closed;
        }
    }
}

int synch_tcp_client_imp::svc() {
    current_event_thread_owner = this;
    ACE_Log_Msg::instance()->log(LM_INFO, "TCP event thread:%u started\n", thread_number());
    if (connected_flag_) {
        connected_();
    }

    char buffer[read_buffer_size];
    std::size_t begin = 0;
    std::size_t end = 0;
    bool open = true;
    while (open && connected_flag_) {
        keep_alive();
        read_result result = read_result::data;
        while (end - begin < 2 && (result = read_more(buffer, begin, end, 2)) == read_result::data) {
        }
        if (result == read_result::timeout) {
            // Bytes of the length that have arrived stay in the buffer and count.
            keep_alive();
            continue;
        }
        if (result == read_result::closed) {
            break;
        }
        const unsigned length = static_cast<unsigned char>(buffer[begin]) |
                                (static_cast<unsigned>(static_cast<unsigned char>(buffer[begin + 1])) << 8);
        if (length > max_message_size) {
            ACE_Log_Msg::instance()->log(LM_ERROR, "Invalid message size:%u, close connection\n", length);
            shut_down_socket();
            break;
        }
        begin += 2;
        if (length == 0) {
            continue;
        }
        // The flag is not tested inside a body: a frame is read whole or the connection ends.
        while (end - begin < length) {
            result = read_more(buffer, begin, end, length);
            if (result == read_result::timeout) {
                keep_alive();
            } else if (result == read_result::closed) {
                open = false;
                break;
            }
        }
        if (open) {
            received_(buffer + begin, length);
            begin += length;
        }
    }

    connected_flag_ = false;
    ACE_Log_Msg::instance()->log(LM_INFO, "TCP disconnected from %s:%d.\n", host_.c_str(),
                                 static_cast<int>(port_));
    disconnected_();
    // The peer sees the end at once; the descriptor itself is closed by whoever joins this thread.
    shut_down_socket();
    ACE_Log_Msg::instance()->log(LM_INFO, "TCP event thread:%u is quitting...\n", thread_number());
    return 0;
}
