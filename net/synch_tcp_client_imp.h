#pragma once
// The working half of asynch_tcp_client: the socket, the send mutex, the keep-alive and the network thread
// that reads frames. Hidden inside the library.
//
// One connection at a time, each with a socket stream and a thread of its own. The socket of a connection
// is closed exactly once, by whoever joins its thread (the next connect, disconnect or the destructor):
// until then the descriptor number stays taken, so a send racing with the end of the connection can only
// fail, never write into a descriptor that the process has opened for something else meanwhile.

#include <ace/SOCK_Stream.h>
#include <ace/Task.h>
#include <ace/Thread_Mutex.h>
#include <ace/Time_Value.h>

// GCC 12 reports boost::optional inside the slot groups of Boost.Signals2 as maybe uninitialised (a
// false positive in the library's own code); the pragma covers only the library's lines.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#pragma GCC diagnostic pop

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class asynch_tcp_client;

class synch_tcp_client_imp : public ACE_Task<ACE_MT_SYNCH> {
public:
    // Time-out of the connect and longest wait of each read of the network thread.
    static const ACE_Time_Value io_timeout;
    // Silence on the sending side after which a keep-alive frame goes out.
    static const ACE_Time_Value keep_alive_interval;
    // Longest inbound body; a longer length closes the connection.
    static constexpr unsigned max_message_size = 8196;

    synch_tcp_client_imp(asynch_tcp_client& owner, const ACE_Time_Value& io_timeout_value,
                         const ACE_Time_Value& keep_alive_value);
    ~synch_tcp_client_imp() override;

    synch_tcp_client_imp(const synch_tcp_client_imp&) = delete;
    synch_tcp_client_imp& operator=(const synch_tcp_client_imp&) = delete;

    // A disconnect or the destructor on another thread gives up a connect under way: it fails at once
    // instead of waiting for its time-out.
    int connect(const std::string& host, unsigned port);
    void send(const char* data, unsigned len);
    int disconnect();

    std::string peer_ip() const { return host_; }
    unsigned peer_port() const { return port_; }

    // True on this object's own network thread, that is inside one of its slots.
    bool on_event_thread() const;
    // The owner is being destroyed inside one of its slots: stop forwarding, end the connection and let
    // the network thread delete this object once it has finished.
    void abandon();

    int svc() override;
    int close(u_long flags) override;

private:
    // Closes the socket stream when its owner lets go of it.
    struct stream_closer {
        void operator()(ACE_SOCK_Stream* stream) const;
    };

    enum class read_result { data, timeout, closed };

    void keep_alive();
    // Reads what is available into buffer[end..], after moving the unread bytes to the front when fewer
    // than `need` bytes fit behind `begin`; waits at most io_timeout_ for the first byte.
    read_result read_more(char* buffer, std::size_t& begin, std::size_t& end, std::size_t need);
    // Wakes every wait on the socket (a read of the network thread, a blocked send) without freeing the
    // descriptor.
    void shut_down_socket();
    // Ends the previous connection's thread, if any, and closes its socket. Called on the caller's thread
    // with lifecycle_mutex_ held and the send mutex free (the thread may need it for a keep-alive).
    void finish_connection();
    // Waits until the handshake of a non-blocking connect has completed (true), failed, timed out or was
    // given up (false, errno set).
    bool wait_for_handshake(ACE_HANDLE handle);
    // Gives up a connect under way on another thread; nothing when none runs.
    void give_up_connect();

    boost::signals2::signal<void()> connected_;
    boost::signals2::signal<void()> disconnected_;
    boost::signals2::signal<void(const char*, unsigned)> received_;
    std::string host_;
    unsigned port_ = 0;
    std::atomic<bool> connected_flag_{false};
    ACE_Thread_Mutex send_mutex_;
    // Monotonic nanoseconds of the last frame sent; far in the past until the first one.
    std::atomic<std::int64_t> last_send_;
    std::unique_ptr<ACE_SOCK_Stream, stream_closer> socket_;

    // Serialises connect, disconnect and the destructor among the callers' threads. The network thread
    // never takes it.
    ACE_Thread_Mutex lifecycle_mutex_;
    // A network thread was started and not yet joined (lifecycle_mutex_).
    bool thread_started_ = false;
    // Set on the network thread by abandon(); the thread then deletes this object in close().
    bool abandoned_ = false;
    // A connect is under way (while it holds lifecycle_mutex_), and whether a disconnect gave it up. Under
    // connect_state_mutex_, a leaf lock that is never held while waiting; wake_fd_ (an event counter,
    // -1 when none could be made) wakes the connect's wait at once.
    std::mutex connect_state_mutex_;
    bool connecting_ = false;
    bool connect_given_up_ = false;
    int wake_fd_ = -1;
    const ACE_Time_Value io_timeout_;
    const std::int64_t keep_alive_interval_ns_;
    boost::signals2::scoped_connection forward_connected_;
    boost::signals2::scoped_connection forward_disconnected_;
    boost::signals2::scoped_connection forward_received_;
};
