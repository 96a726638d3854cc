// Received frames per second over loopback: the connection library's network thread delivering each frame
// to a slot, beside plain blocking recv loops reading the same stream from the same kind of socket pair.
// A sender thread on the server side writes frames back to back, many per write, so the reading side is
// what is measured.
//
//   BM_NettlewireReceive   the library: a slot that counts the frames
//   BM_PlainRecvLoop       recv of the 2-byte length, then recv of the body, both blocking (MSG_WAITALL)
//   BM_PlainBufferedLoop   blocking recv of whatever is there into a 64 KiB buffer, frames cut out in place

#include "net/asynch_tcp_client.h"

#include <ace/Log_Msg.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each benchmark here opens a listener, connects its reading side and only then accepts, which
// works on one thread because the kernel completes the handshake from the listen backlog. The
// accepted socket goes to a FrameSender, whose thread keeps the stream full while the timed loop
// takes this many frames per pass. The reading side ends its connection before the sender is
// destroyed, and report() turns the passes into frame and byte rates.
constexpr std::int64_t frames_per_iteration = 20000;

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

class Listener {
public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // Port 0 lets the kernel pick a free port, which getsockname reads back after the bind.
        const sockaddr_in address = loopback(0);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 4) != 0) {
            throw std::runtime_error("listen failed");
        }
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length);
        port_ = ntohs(bound.sin_port);
    }
    ~Listener() { ::close(fd_); }
    std::uint16_t port() const { return port_; }
    int accept() const { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

private:
    int fd_;
    std::uint16_t port_ = 0;
};

// Writes frames of one body size to an accepted socket until the connection ends.
class FrameSender {
public:
    // Takes ownership of fd, which the destructor closes. The length prefix is the body size
    // without its own two bytes, low byte first: 1024 is sent as 0x00 0x04.
    FrameSender(int fd, int body_size) : fd_(fd) {
        std::vector<char> frame(2 + static_cast<std::size_t>(body_size), 'b');
        frame[0] = static_cast<char>(body_size & 0xff);
        frame[1] = static_cast<char>((body_size >> 8) & 0xff);
        // Only whole frames go in, so the block can be sent over and over without breaking the
        // framing. A 64-byte body makes 66-byte frames, of which 992 fit (65472 bytes).
        while (block_.size() + frame.size() <= 64 * 1024) {
            block_.insert(block_.end(), frame.begin(), frame.end());
        }
        // Started last, because the thread reads block_ without a lock.
        thread_ = std::thread([this] {
            for (;;) {
                std::size_t sent = 0;
                while (sent < block_.size()) {
                    const ssize_t n = ::send(fd_, block_.data() + sent, block_.size() - sent, MSG_NOSIGNAL);
                    // After the shutdown in the destructor send fails, and MSG_NOSIGNAL makes that
                    // a return value instead of a SIGPIPE that would end the process.
                    if (n <= 0) {
                        return;
                    }
                    sent += static_cast<std::size_t>(n);
                }
            }
        });
    }
    // The shutdown wakes a send blocked on a full socket; without it the join could hang. The
    // close waits for the join so that the thread never uses a closed descriptor.
    ~FrameSender() {
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }

private:
    int fd_;
    std::vector<char> block_;
    std::thread thread_;
};

// Counts the frames the library delivers and lets the benchmark thread wait for a given count.
class FrameCounter {
public:
    void on_frame() {
        const std::int64_t n = received_.fetch_add(1) + 1;
        // Equality, not >=, so that only the frame that hits the target pays for the lock and the
        // wake-up.
        if (n == target_.load()) {
            std::lock_guard<std::mutex> lock(mutex_);
            reached_.notify_one();
        }
    }
    // Targets add up from the previous target, not from the frames received so far, so frames that
    // arrive between two calls count towards the next one. With 20500 received when the target
    // moves from 20000 to 40000, 19500 are left to wait for.
    void wait_for_more(std::int64_t count) {
        const std::int64_t target = target_.load() + count;
        target_.store(target);
        std::unique_lock<std::mutex> lock(mutex_);
        // The mutex is held from this check until the wait releases it, so the notification cannot
        // fall in between. A timeout only leads to another check.
        while (received_.load() < target) {
            reached_.wait_for(lock, std::chrono::milliseconds(10));
        }
    }

private:
    std::atomic<std::int64_t> received_{0};
    std::atomic<std::int64_t> target_{0};
    std::mutex mutex_;
    std::condition_variable reached_;
};

void report(benchmark::State& state, int body_size) {
    state.SetItemsProcessed(state.iterations() * frames_per_iteration);
    // Counts the length prefix too: 66 bytes a frame for a 64-byte body.
    state.SetBytesProcessed(state.iterations() * frames_per_iteration * (2 + body_size));
}

void BM_NettlewireReceive(benchmark::State& state) {
    const int body_size = static_cast<int>(state.range(0));
    Listener listener;
    asynch_tcp_client client;
    FrameCounter counter;
    // Connected before the connection opens, so the first frames are counted as well.
    client.received_signal.connect([&counter](const char*, unsigned) { counter.on_frame(); });
    client.connect("127.0.0.1", listener.port());
    {
        FrameSender sender(listener.accept(), body_size);
        for (auto _ : state) {
            counter.wait_for_more(frames_per_iteration);
        }
        client.disconnect();
    }
    report(state, body_size);
}

int plain_client(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("connect failed");
    }
    return fd;
}

// False on an error or when the peer has closed. The loop is needed because even MSG_WAITALL can
// return short, for instance after a signal.
bool recv_all(int fd, char* buffer, std::size_t length) {
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::recv(fd, buffer + got, length - got, MSG_WAITALL);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void BM_PlainRecvLoop(benchmark::State& state) {
    const int body_size = static_cast<int>(state.range(0));
    Listener listener;
    const int fd = plain_client(listener.port());
    {
        FrameSender sender(listener.accept(), body_size);
        char buffer[8196];
        std::int64_t frames = 0;
        for (auto _ : state) {
            for (std::int64_t i = 0; i < frames_per_iteration; ++i) {
                unsigned char length_field[2];
                if (!recv_all(fd, reinterpret_cast<char*>(length_field), 2)) {
                    state.SkipWithError("connection lost");
                    break;
                }
                const unsigned length = length_field[0] | (length_field[1] << 8);
                // The length is checked before the body is read into the fixed buffer.
                if (length > sizeof buffer || !recv_all(fd, buffer, length)) {
                    state.SkipWithError("bad frame");
                    break;
                }
                benchmark::DoNotOptimize(buffer);
                ++frames;
            }
        }
        benchmark::DoNotOptimize(frames);
        ::shutdown(fd, SHUT_RDWR);
    }
    ::close(fd);
    report(state, body_size);
}

void BM_PlainBufferedLoop(benchmark::State& state) {
    const int body_size = static_cast<int>(state.range(0));
    Listener listener;
    const int fd = plain_client(listener.port());
    {
        FrameSender sender(listener.accept(), body_size);
        std::vector<char> buffer(64 * 1024);
        // Bytes from begin to end are received but not yet cut into frames. Both live outside the
        // timed loop, so what one pass leaves over is used by the next.
        std::size_t begin = 0;
        std::size_t end = 0;
        for (auto _ : state) {
            // No increment here: i advances only when a whole frame has been cut, not after a
            // recv.
            for (std::int64_t i = 0; i < frames_per_iteration;) {
                if (end - begin >= 2) {
                    // The casts keep a byte of 0x80 or more from being sign-extended where char is
                    // signed.
                    const unsigned length = static_cast<unsigned char>(buffer[begin]) |
                                            (static_cast<unsigned char>(buffer[begin + 1]) << 8);
                    if (end - begin >= 2 + length) {
                        benchmark::DoNotOptimize(buffer[begin + 2]);
                        begin += 2 + length;
                        ++i;
                        continue;
                    }
                }
                // Reached only when less than a whole frame is left. Moving that rest to the front
                // makes room for the recv: a full buffer of 66-byte frames leaves 64 bytes, so
                // 65472 are free again.
                std::memmove(buffer.data(), buffer.data() + begin, end - begin);
                end -= begin;
                begin = 0;
                const ssize_t n = ::recv(fd, buffer.data() + end, buffer.size() - end, 0);
                if (n <= 0) {
                    state.SkipWithError("connection lost");
                    break;
                }
                end += static_cast<std::size_t>(n);
            }
        }
        ::shutdown(fd, SHUT_RDWR);
    }
    ::close(fd);
    report(state, body_size);
}

// The library's connect and disconnect lines would break up the result table.
const bool quiet_log = [] {
    // Runs during static initialisation, before main; the constant exists only to trigger the
    // call.
    ACE_Log_Msg::instance()->clr_flags(ACE_Log_Msg::STDERR);
    return true;
}();

} // namespace

// Real time, because the benchmark thread mostly sleeps while another thread receives; its CPU
// time would overstate the rate.
BENCHMARK(BM_NettlewireReceive)->Arg(64)->Arg(1024)->UseRealTime();
BENCHMARK(BM_PlainRecvLoop)->Arg(64)->Arg(1024)->UseRealTime();
BENCHMARK(BM_PlainBufferedLoop)->Arg(64)->Arg(1024)->UseRealTime();

BENCHMARK_MAIN();
