#pragma once

// HTTP GET over libcurl, run in short slices on the caller's thread so
// that the caller can keep its window alive and cancel between them.

#include "base/Exceptions.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zav {

// A failed transfer: network, refused scheme, or an HTTP error status.
class EHttpError : public Exception {
public:
    using Exception::Exception;
};

class THttpClient {
public:
    std::string UserAgent = "Mozilla/3.0 (compatible; Plx version check)";
    // "host:port"; empty for a direct connection (the environment's proxy
    // variables are never consulted).
    std::string Proxy;
    long ConnectTimeoutSeconds = 30;
    // The longest the whole transfer may take; 0 for no limit (downloads).
    long TimeoutSeconds = 0;
    // A transfer that moves fewer than LowSpeedBytes a second for
    // LowSpeedSeconds on end fails: a server that accepts the connection
    // and then says nothing is given up.
    long LowSpeedBytes = 1;
    long LowSpeedSeconds = 60;
    // Longest wait inside libcurl before OnWork is called again.
    int SliceMilliseconds = 50;
    // Called between slices with the reply's length (0 while unknown) and
    // the bytes received so far. An exception thrown here (the silent
    // abort) stops the transfer and leaves Get.
    std::function<void(int64_t total, int64_t received)> OnWork;

    // The body of the reply. Only http and https are allowed, redirects
    // included; an HTTP status of 400 or above is an EHttpError.
    std::string Get(const std::string &url) const;
    // The body handed on piece by piece; a sink returning false fails the
    // transfer.
    void Get(const std::string &url, const std::function<bool(const char *data, std::size_t size)> &sink) const;
    // The body written to a new file; the file is deleted when the transfer
    // fails or is cancelled.
    void GetToFile(const std::string &url, const std::string &fileName) const;
};

// "host:port" of the proxy the system names for protocol ("http"), or
// empty: on Linux the <protocol>_proxy variable (lower case first), with
// any scheme, credentials and trailing "/" taken off.
std::string SystemProxyFor(const std::string &protocol);

} // namespace zav
