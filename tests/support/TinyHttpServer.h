/*
 * Runs two kinds of loopback server, each on a thread that its constructor starts and its
 * destructor joins. In the first, serve() polls the listener, collects a request's head and hands
 * it to answer(), which looks up the path and sends the reply. The test's thread and the server's
 * share the routes and the kept heads under one mutex, and an atomic flag tells the server's
 * thread to stop. The second kind only holds the connections it accepts, so that a client waits in
 * vain.
 */
#pragma once

// An HTTP listener on 127.0.0.1 for tests of downloads. It answers GET
// requests from a table of paths, one connection after another, keeps
// every request's head, and stops when the object goes or after a few
// seconds. A reply can be sent slowly, in pieces, to test cancelling.

#include "tests/support/TinySmtpServer.h"

#include <atomic>
#include <map>
#include <mutex>

namespace zavtest {

class TinyHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string location;               // sent as "Location:" when not empty
        std::size_t pieceSize = 0;          // 0: the body at once
        std::chrono::milliseconds pieceDelay{0};
    };

    explicit TinyHttpServer(std::chrono::milliseconds limit = std::chrono::seconds(10))
        : m_limit(limit)
    {
        // The socket listens before the thread starts, so a client may connect as soon as the
        // constructor returns. The port is not written again, which is why url() and port() take
        // no lock.
        m_listener = detail::listenOnFreePort(m_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~TinyHttpServer()
    {
        // The order matters: the thread uses the listener until it ends, so the descriptor is
        // closed only after the join. An idle server sees the flag within about 50 ms, but a
        // client that has not finished its head can hold the join up until the deadline.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        close(m_listener);
    }
    TinyHttpServer(const TinyHttpServer &) = delete;
    TinyHttpServer &operator=(const TinyHttpServer &) = delete;

    // May be called while the server runs. A second reply for the same path replaces the first.
    void route(const std::string &path, Reply reply)
    {
        const std::lock_guard lock(m_mutex);
        m_routes[path] = std::move(reply);
    }
    std::string url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int port() const { return m_port; }
    // The heads of the requests received so far.
    std::vector<std::string> requests() const
    {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    static const char *reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Error";
        }
    }

    bool sendAll(int fd, const char *data, std::size_t size)
    {
        // send() may take only part of the bytes, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a client that has left into an error return; without it SIGPIPE would
        // end the test program.
        while (size > 0) {
            const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= std::size_t(sent);
        }
        return true;
    }

    void answer(int client, const std::string &head)
    {
        // For "GET /a.zip HTTP/1.1" the first space is at 3, so start is 4; the next is at 10,
        // which gives the six characters "/a.zip". A query string stays part of the path and must
        // be in the route too.
        const std::size_t start = head.find(' ') + 1;
        const std::string path = head.substr(start, head.find(' ', start) - start);
        Reply reply{404, "no such file", {}, 0, {}};
        {
            // The reply is copied out under the lock, so a slow body does not block route() or
            // requests() while it is sent.
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(head);
            if (auto found = m_routes.find(path); found != m_routes.end())
                reply = found->second;
        }
        // The length is that of the whole body even when it goes out in pieces, so a client can
        // tell a transfer that was cut short.
        std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                               "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                               "\r\nConnection: close\r\n";
        if (!reply.location.empty())
            response += "Location: " + reply.location + "\r\n";
        response += "\r\n";
        if (!sendAll(client, response.data(), response.size()))
            return;
        // A body of 10 bytes with a pieceSize of 4 goes out as 4, 4 and 2 bytes, with the delay
        // before the second and third. The flag is checked before each piece, so stopping can cut
        // a body short.
        const std::size_t piece = reply.pieceSize ? reply.pieceSize : std::max<std::size_t>(reply.body.size(), 1);
        for (std::size_t at = 0; at < reply.body.size() && !m_stop; at += piece) {
            if (at > 0)
                std::this_thread::sleep_for(reply.pieceDelay);
            if (!sendAll(client, reply.body.data() + at, std::min(piece, reply.body.size() - at)))
                return;
        }
    }

    void serve()
    {
        const auto deadline = std::chrono::steady_clock::now() + m_limit;
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{m_listener, POLLIN, 0};
            if (poll(&entry, 1, 50) <= 0)
                continue;
            const int client = accept(m_listener, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string head;
            // A head may arrive over several reads, so they are gathered until the blank line that
            // ends it.
            while (head.find("\r\n\r\n") == std::string::npos && detail::waitReadable(client, deadline)) {
                char buffer[4096];
                const ssize_t got = read(client, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                head.append(buffer, std::size_t(got));
            }
            // A client that leaves or runs out of time before the blank line gets no answer and is
            // not kept in m_requests.
            if (head.find("\r\n\r\n") != std::string::npos)
                answer(client, head.substr(0, head.find("\r\n\r\n")));
            close(client);
        }
    }

    std::chrono::milliseconds m_limit;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, Reply> m_routes;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A listener that accepts connections and never says a word, as a stalled
// server does. It gives up, closing everything, after the limit or when the
// object goes; gaveUp() tells whether the limit came first.
class SilentListener {
public:
    explicit SilentListener(std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        m_listener = detail::listenOnFreePort(m_port);
        m_thread = std::thread([this, limit] { hold(std::chrono::steady_clock::now() + limit); });
    }
    ~SilentListener()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    std::string url(const std::string &path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    bool gaveUp() const { return m_gaveUp; }

private:
    void hold(std::chrono::steady_clock::time_point deadline)
    {
        // Accepted connections stay open here, because closing one would show the client an end of
        // stream instead of silence.
        std::vector<int> clients;
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            pollfd entry{m_listener, POLLIN, 0};
            if (poll(&entry, 1, 20) > 0)
                if (const int client = accept(m_listener, nullptr, nullptr); client >= 0)
                    clients.push_back(client);
        }
        // Set before the connections close, so a client that sees its connection end here already
        // finds gaveUp() true.
        m_gaveUp = !m_stop;
        for (const int client : clients)
            close(client);
        // The thread closes the listener itself, so the destructor only joins.
        close(m_listener);
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_gaveUp{false};
    std::thread m_thread;
};

} // namespace zavtest
