/*
 * Fetches a URL through libcurl's multi interface, driven by a loop on the calling thread. The
 * string and file forms of Get hand a sink to the streaming form, which does the whole transfer;
 * libcurl passes each piece of the body to writeBody, and that calls the sink. Between slices
 * OnWork receives the progress, and an exception from it unwinds through the owners of the
 * handles, which release them. The proxy lookup stands apart: Get does not call it, so a caller
 * has to store its result in Proxy.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace zav {

namespace {

void initCurl()
{
    // A local static is initialised once, even when several threads arrive together, so the global
    // setup is not repeated by later transfers.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

// CURL and CURLM are both void, so each handle kind has its own deleter.
struct EasyDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
struct MultiDeleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

using TSink = std::function<bool(const char *, std::size_t)>;

// libcurl treats a return value other than the number of bytes offered as a write error, so 0 is
// how a refusing sink ends the transfer.
std::size_t writeBody(char *data, std::size_t size, std::size_t count, void *userdata)
{
    const auto &sink = *static_cast<const TSink *>(userdata);
    const std::size_t bytes = size * count;
    return sink(data, bytes) ? bytes : 0;
}

// Keeps an easy handle attached to a multi handle for the transfer's life.
class TAttached {
public:
    TAttached(CURLM *multi, CURL *easy) : m_multi(multi), m_easy(easy) { curl_multi_add_handle(multi, easy); }
    // Runs when Get returns or throws. The object is declared after both handles and so is
    // destroyed before them, which detaches the easy handle before either is cleaned up.
    ~TAttached() { curl_multi_remove_handle(m_multi, m_easy); }
    // A copy would detach the same handle a second time.
    TAttached(const TAttached &) = delete;
    TAttached &operator=(const TAttached &) = delete;

private:
    CURLM *m_multi;
    CURL *m_easy;
};

} // namespace

std::string THttpClient::Get(const std::string &url) const
{
    std::string body;
    Get(url, [&body](const char *data, std::size_t size) {
        body.append(data, size);
        return true;
    });
    return body;
}

void THttpClient::Get(const std::string &url, const TSink &sink) const
{
    initCurl();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        throw EHttpError("The internet connection could not be set up");
    // libcurl keeps a pointer to this list and to the error buffer below, not copies, so both have
    // to live as long as the transfer.
    std::unique_ptr<curl_slist, ListDeleter> headers(curl_slist_append(nullptr, "Accept: text/html, */*"));
    std::array<char, CURL_ERROR_SIZE> error{};
    CURL *handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    // Turns an HTTP error status into a failed result code, instead of passing the server's error
    // page to the sink as if it were the body.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, UserAgent.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    // An empty text switches off the proxy variables of the environment.
    curl_easy_setopt(handle, CURLOPT_PROXY, Proxy.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, TimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, LowSpeedBytes);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, LowSpeedSeconds);
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error.data());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeBody);
    // Passes the address of the caller's sink. This holds because Get does not return before the
    // transfer is over.
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);

    const TAttached attached(multi.get(), handle);
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            break;
        // Waits for network activity, but no longer than one slice, so OnWork is still called
        // while the server is silent. After the last step there is nothing to wait for.
        if (running > 0)
            curl_multi_poll(multi.get(), nullptr, 0, SliceMilliseconds, nullptr);
        // Also reached after the step that finishes the transfer, so the last call reports the
        // final byte count.
        if (OnWork) {
            curl_off_t total = -1, received = 0;
            curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &received);
            // libcurl gives -1 for an unknown length, which is passed on as 0.
            OnWork(total > 0 ? int64_t(total) : 0, int64_t(received));
        }
    }
    // Starts as a failure: if the loop broke off and no completion message is found, the transfer
    // still counts as failed.
    CURLcode code = CURLE_RECV_ERROR;
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(multi.get(), &left))
        if (message->msg == CURLMSG_DONE)
            code = message->data.result;
    // The buffer holds the more specific text when libcurl filled it; otherwise the general text
    // for the code is used.
    if (code != CURLE_OK)
        throw EHttpError(error[0] ? std::string(error.data()) : std::string(curl_easy_strerror(code)));
}

void THttpClient::GetToFile(const std::string &url, const std::string &fileName) const
{
    // The "x" makes opening fail if the file already exists, so the removals below can only hit a
    // file created here.
    std::FILE *file = std::fopen(fileName.c_str(), "wbx");
    if (!file)
        throw EHttpError("Cannot create the file " + fileName);
    try {
        // A short write, as on a full disk, makes the sink return false and so fails the transfer.
        Get(url, [file](const char *data, std::size_t size) { return std::fwrite(data, 1, size, file) == size; });
    } catch (...) {
        // Closed before removal, and removed without throwing, so that the original exception,
        // OnWork's included, is the one that reaches the caller.
        std::fclose(file);
        std::error_code ignored;
        std::filesystem::remove(fileName, ignored);
        throw;
    }
    // Buffered data may be written only on closing, so a failure here means the file is incomplete
    // even though the transfer succeeded.
    if (std::fclose(file) != 0) {
        std::error_code ignored;
        std::filesystem::remove(fileName, ignored);
        throw EHttpError("Cannot write the file " + fileName);
    }
}

std::string SystemProxyFor(const std::string &protocol)
{
    std::string value;
    // Tries "http_proxy" and then "HTTP_PROXY" for "http"; a variable that is set but empty counts
    // as missing.
    for (const std::string &name : {protocol + "_proxy", [&] {
                                        std::string upper = protocol + "_PROXY";
                                        for (char &c : upper)
                                            c = char(std::toupper(static_cast<unsigned char>(c)));
                                        return upper;
                                    }()}) {
        if (const char *text = std::getenv(name.c_str()); text && *text) {
            value = text;
            break;
        }
    }
    if (const auto scheme = value.find("://"); scheme != std::string::npos)
        value.erase(0, scheme + 3);
    // The last "@" is taken because a password may contain one: "u:p@q@host:80/" becomes
    // "host:80/", and the loop below leaves "host:80".
    if (const auto at = value.rfind('@'); at != std::string::npos)
        value.erase(0, at + 1);
    while (!value.empty() && value.back() == '/')
        value.pop_back();
    return value;
}

} // namespace zav
