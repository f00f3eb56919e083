/*
 * Plays the server's side of a mail session, so that a test can check what a client really sends.
 * The constructor opens the listener and starts serve() on a thread, which cuts the input into
 * lines, records each one and answers commands by their first four letters. transcript() joins
 * that thread before handing out the text, so the string needs no lock. The functions in detail do
 * the socket work, and the HTTP listeners use them too.
 */
#pragma once

// A one-session SMTP listener on 127.0.0.1 for tests of mail sending. It
// accepts one connection on a free port, answers the commands a client
// sends for one message and keeps what it was sent. It stops by itself
// when the client leaves or after a few seconds.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace zavtest {

class TinySmtpServer {
public:
    // rcptReply: the reply code to RCPT TO (250 accepts, 550 refuses).
    // The session ends at the latest after limit.
    explicit TinySmtpServer(int rcptReply = 250, std::chrono::milliseconds limit = std::chrono::seconds(5));
    ~TinySmtpServer();
    TinySmtpServer(const TinySmtpServer &) = delete;
    TinySmtpServer &operator=(const TinySmtpServer &) = delete;

    int port() const { return m_port; }
    // Waits for the session to end, then gives every line the client sent.
    const std::string &transcript();

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

private:
    void serve();

    int m_listener = -1;
    int m_port = 0;
    int m_rcptReply;
    std::chrono::milliseconds m_limit;
    std::string m_transcript;
    std::thread m_thread;
};




namespace detail {

inline int listenOnFreePort(int &port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    // The port stays 0, which makes the kernel pick a free one; getsockname() then tells which it
    // was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(fd, 1) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("listen");
    }
    port = ntohs(address.sin_port);
    return fd;
}

inline int millisecondsLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Never negative, because poll() takes a negative timeout as waiting without end. Past the
    // deadline, 0 makes it look once and return.
    return left.count() > 0 ? int(left.count()) : 0;
}

// Also true when the other side has closed, as poll() reports that too; the read that follows then
// returns 0 or an error.
inline bool waitReadable(int fd, std::chrono::steady_clock::time_point deadline)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, millisecondsLeft(deadline)) > 0;
}

inline void reply(int fd, const std::string &text)
{
    const std::string line = text + "\r\n";
    (void)!write(fd, line.data(), line.size());
}

} // namespace detail

inline TinySmtpServer::TinySmtpServer(int rcptReply, std::chrono::milliseconds limit)
    : m_rcptReply(rcptReply), m_limit(limit)
{
    m_listener = detail::listenOnFreePort(m_port);
    m_thread = std::thread([this] { serve(); });
}

inline TinySmtpServer::~TinySmtpServer()
{
    // transcript() may have joined the thread already, and joining twice would throw. If no client
    // ever came, this waits until the limit has passed.
    if (m_thread.joinable())
        m_thread.join();
    close(m_listener);
}

inline const std::string &TinySmtpServer::transcript()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_transcript;
}

inline int TinySmtpServer::closedPort()
{
    // The kernel picks a free port, and closing the socket at once leaves it without a listener.
    // Nothing reserves the number afterwards.
    int port = 0;
    close(detail::listenOnFreePort(port));
    return port;
}

inline void TinySmtpServer::serve()
{
    // One deadline covers the whole session, from waiting for the client to the last read, and
    // does not start afresh with each command.
    const auto deadline = std::chrono::steady_clock::now() + m_limit;
    if (!detail::waitReadable(m_listener, deadline))
        return;
    const int client = accept(m_listener, nullptr, nullptr);
    if (client < 0)
        return;
    detail::reply(client, "220 localhost ESMTP");
    std::string pending;
    bool inData = false;
    for (bool open = true; open;) {
        std::size_t end;
        // Reads do not follow line ends. If "EHLO a\r\nMA" arrives, "EHLO a" is handled and "MA"
        // stays in pending until the rest comes.
        while ((end = pending.find("\r\n")) == std::string::npos) {
            char buffer[4096];
            // A timeout counts as 0 bytes, so it ends the session just as a client that hangs up
            // does. The lines recorded so far are kept.
            const ssize_t got = detail::waitReadable(client, deadline) ? read(client, buffer, sizeof buffer) : 0;
            if (got <= 0) {
                close(client);
                return;
            }
            pending.append(buffer, std::size_t(got));
        }
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 2);
        m_transcript += line + "\n";
        // Message lines are not commands: one that starts with "QUIT" must not end the session.
        // They get no reply until a lone "." ends the message and commands are read again.
        if (inData) {
            if (line == ".") {
                inData = false;
                detail::reply(client, "250 OK queued");
            }
            continue;
        }
        const std::string verb = line.substr(0, 4);
        if (verb == "EHLO" || verb == "HELO" || verb == "MAIL" || verb == "RSET" || verb == "NOOP")
            detail::reply(client, "250 OK");
        else if (verb == "RCPT")
            detail::reply(client, m_rcptReply == 250 ? "250 OK" : std::to_string(m_rcptReply) + " No such user here");
        else if (verb == "DATA") {
            inData = true;
            detail::reply(client, "354 End data with <CR><LF>.<CR><LF>");
        } else if (verb == "QUIT") {
            detail::reply(client, "221 Bye");
            open = false;
        } else
            detail::reply(client, "502 Command not implemented");
    }
    close(client);
}

} // namespace zavtest
