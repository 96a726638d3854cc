#pragma once
// A small HTTP/1.1 server for the update tests, on 127.0.0.1 and a free port, running on a thread of its
// own so that a test may block its main thread on a download. Each path is served as configured; any
// other path gets a 404 page. Paths are compared percent-decoded. Every response closes its connection.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

class TestHttpServer {
public:
    struct Route {
        enum class Mode {
            Whole,    // the body in one write
            Slow,     // the body in chunks of chunkSize bytes, one every intervalMs
            NoLength, // Whole, without Content-Length: the size is unknown until the end
        };
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Whole;
        int chunkSize = 1024;
        int intervalMs = 50;
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    QString url(const QString& path) const;

    void setRoute(const QString& path, const Route& route);
    void setFile(const QString& path, const QByteArray& body, int status = 200);
    void removeRoute(const QString& path);
    // How many requests reached the path.
    int requestCount(const QString& path) const;
    int totalRequests() const;
    // How many slow responses stopped because the client went away before the end.
    int abandonedResponses() const;

    // Used by the server thread.
    bool route(const QString& path, Route* out);
    void countRequest(const QString& path);
    void countAbandoned();

private:
    mutable QMutex m_mutex;
    QHash<QString, Route> m_routes;
    QHash<QString, int> m_counts;
    int m_total = 0;
    int m_abandoned = 0;
    QThread m_thread;
    QObject* m_core = nullptr;
    quint16 m_port = 0;
};
