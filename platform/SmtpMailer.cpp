/*
 * Hands one message to libcurl as a MIME upload over SMTP and sorts the transfer's result code
 * into sent, cancelled, connection failed or sending failed. Send first builds the envelope,
 * headers and parts, then sets the options, and only then runs the transfer, which blocks until it
 * ends. During that time libcurl calls back into the mailer with the upload count. The MX lookup
 * goes through the system resolver instead and shares no state with Send.
 */
#include "platform/SmtpMailer.h"

#include <curl/curl.h>

#include <arpa/nameser.h>
#include <netinet/in.h>
#include <resolv.h>

#include <array>
#include <climits>
#include <memory>

namespace zav {

namespace {

// libcurl's global set-up, once for the program.
void initCurl()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // each function that needs libcurl can simply call this first.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

struct CurlDeleter {
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

template <typename T>
using CurlPtr = std::unique_ptr<T, CurlDeleter>;

// Returns the head of the list, a new one when list is null. libcurl copies the text, so callers
// may pass temporary strings.
curl_slist *append(curl_slist *list, const std::string &text)
{
    curl_slist *grown = curl_slist_append(list, text.c_str());
    if (!grown)
        throw std::bad_alloc();
    return grown;
}

// The last line gets its line end too: "a" and "b" become the six bytes a CR LF b CR LF.
std::string bodyText(const std::vector<std::string> &lines)
{
    std::string body;
    // libcurl doubles leading dots itself on the way out.
    for (const std::string &line : lines)
        body += line + "\r\n";
    return body;
}

// A non-zero return makes curl_easy_perform stop with CURLE_ABORTED_BY_CALLBACK, which Send
// reports as Cancelled. Without OnWork the transfer simply continues.
int progress(void *clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    const auto *mailer = static_cast<const TSmtpMailer *>(clientp);
    return mailer->OnWork && !mailer->OnWork(uint64_t(uploaded)) ? 1 : 0;
}

// A malformed URL belongs here because the URL is built from Host, so the cause is the server
// setting and not the message.
bool isConnectFailure(CURLcode code)
{
    return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
           code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_OPERATION_TIMEDOUT ||
           code == CURLE_URL_MALFORMAT;
}

} // namespace

TMailResult TSmtpMailer::Send(const TMailMessage &message) const
{
    initCurl();
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        return {TMailOutcome::ConnectFailed, "Cannot start the mail transfer"};

    // Zeroed so that an empty first byte after the transfer means libcurl left no text of its own.
    std::array<char, CURL_ERROR_SIZE> error{};
    const std::string url = "smtp://" + Host;
    const std::string from = "<" + message.From + ">";
    CurlPtr<curl_slist> recipients(append(nullptr, "<" + message.To + ">"));

    CurlPtr<curl_slist> headers;
    // The old head is released before reset takes the new one; reset would otherwise free the list
    // that append has just extended.
    headers.reset(append(headers.release(), "From: <" + message.From + ">"));
    headers.reset(append(headers.release(), "To: <" + message.To + ">"));
    headers.reset(append(headers.release(), "Subject: " + message.Subject));

    CurlPtr<curl_mime> mime(curl_mime_init(curl.get()));
    curl_mimepart *body = curl_mime_addpart(mime.get());
    const std::string text = bodyText(message.BodyLines);
    curl_mime_data(body, text.data(), text.size());
    curl_mime_type(body, "text/plain; charset=utf-8");
    // Only the file name is handed over here; libcurl reads the content while sending. Base64
    // makes binary data fit for mail lines.
    for (const std::string &file : message.Attachments) {
        curl_mimepart *part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, file.c_str());
        curl_mime_encoder(part, "base64");
    }

    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error.data());
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, long(ConnectTimeoutSeconds));
    // Keeps libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // The progress callback is off by default and runs only with this set to 0.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, this);

    const CURLcode code = curl_easy_perform(curl.get());
    if (code == CURLE_OK)
        return {};
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return {TMailOutcome::Cancelled, {}};

    std::string text2 = error[0] ? std::string(error.data()) : std::string(curl_easy_strerror(code));
    if (isConnectFailure(code))
        return {TMailOutcome::ConnectFailed, text2};
    long reply = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &reply);
    // A reply below 400 is no refusal, so its number is left out of the text.
    if (reply >= 400)
        text2 = std::to_string(reply) + " " + text2;
    return {TMailOutcome::SendFailed, text2};
}

std::string LookupMailExchanger(const std::string &domain)
{
    std::array<unsigned char, NS_PACKETSZ * 4> answer{};
    const int length = res_query(domain.c_str(), ns_c_in, ns_t_mx, answer.data(), int(answer.size()));
    if (length <= 0)
        return {};
    ns_msg message;
    if (ns_initparse(answer.data(), length, &message) != 0)
        return {};
    std::string best;
    int bestPreference = INT_MAX;
    for (int i = 0; i < ns_msg_count(message, ns_s_an); ++i) {
        ns_rr record;
        if (ns_parserr(&message, ns_s_an, i, &record) != 0 || ns_rr_type(record) != ns_t_mx)
            continue;
        const unsigned char *data = ns_rr_rdata(record);
        const int preference = ns_get16(data);
        std::array<char, NS_MAXDNAME> name{};
        // The name follows the 16-bit preference and may be compressed, pointing back into the
        // message, so expanding it needs the bounds of the whole answer.
        if (ns_name_uncompress(ns_msg_base(message), ns_msg_end(message), data + NS_INT16SZ, name.data(),
                               name.size()) < 0)
            continue;
        // The lowest number is preferred, and the first record wins a tie: of 10, 5, 5 the second
        // is kept.
        if (preference < bestPreference) {
            bestPreference = preference;
            best = name.data();
        }
    }
    return best;
}

bool MailSendingAvailable()
{
    initCurl();
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    for (const char *const *protocol = info->protocols; protocol && *protocol; ++protocol)
        if (std::string(*protocol) == "smtp")
            return true;
    return false;
}

} // namespace zav
