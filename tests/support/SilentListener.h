#pragma once
// A trading server that never answers, for tests of what the terminal does while its connect waits: it
// listens on a 127.0.0.1 port with a queue of one place, which a connection of its own takes and which
// it never accepts, so the kernel answers no further handshake and a connect to the port can only wait
// (for its time-out, or until it is given up). Header only: tests of every layer include it.
//
//   SilentListener silent(port);          // the port a server let go a moment ago, or any free one
//   QVERIFY(silent.isListening());

#include <QThread>

#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class SilentListener {
public:
    explicit SilentListener(unsigned short port) {
        const sockaddr_in address = loopback(port);
        // A port just let go may take a moment before it can be bound again.
        for (int attempt = 0; attempt < 50 && !m_listening; ++attempt) {
            m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const int on = 1;
            ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            m_listening = ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                          ::listen(m_fd, 0) == 0;
            if (!m_listening) {
                ::close(m_fd);
                m_fd = -1;
                QThread::msleep(100);
            }
        }
        for (int i = 0; i < 3 && m_listening; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            m_fillers.push_back(filler);
        }
        // The first one takes the place in the queue.
        if (!m_fillers.empty()) {
            pollfd first{m_fillers.front(), POLLOUT, 0};
            ::poll(&first, 1, 2000);
        }
    }
    ~SilentListener() { close(); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool isListening() const { return m_listening; }
    // Lets the port go; a server may listen there again.
    void close() {
        for (const int filler : m_fillers) {
            ::close(filler);
        }
        m_fillers.clear();
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        m_listening = false;
    }

private:
    static sockaddr_in loopback(unsigned short port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    int m_fd = -1;
    bool m_listening = false;
    std::vector<int> m_fillers;
};
