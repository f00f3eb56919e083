#pragma once

// Sends one e-mail message, with file attachments, to an SMTP server.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zav {

struct TMailMessage {
    std::string From;
    std::string To;
    std::string Subject;
    std::vector<std::string> BodyLines;
    std::vector<std::string> Attachments; // file names
};

enum class TMailOutcome { Sent, ConnectFailed, SendFailed, Cancelled };

struct TMailResult {
    TMailOutcome Outcome = TMailOutcome::Sent;
    // Why it failed; a refusal by the server starts with its reply code
    // ("550 ...").
    std::string ErrorText;
};

class TSmtpMailer {
public:
    // "host" or "host:port".
    std::string Host;
    int ConnectTimeoutSeconds = 30;
    // Told the bytes sent so far while the message goes out; returning
    // false cancels the transfer.
    std::function<bool(uint64_t bytesSent)> OnWork;

    // Connects, sends and disconnects, also on failure.
    TMailResult Send(const TMailMessage &message) const;
};

// The mail exchanger of a domain (the preferred one), or "" when the name
// service gives none.
std::string LookupMailExchanger(const std::string &domain);

// Whether this build can send mail at all.
bool MailSendingAvailable();

} // namespace zav
