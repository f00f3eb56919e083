// HTTP GET against a listener on this computer: the request's headers,
// error statuses, refused schemes, redirects, files, cancelling and the
// time limits.
#include "platform/HttpClient.h"

#include "tests/support/TestSupport.h"
#include "tests/support/TinyHttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace zav;
using zavtest::TinyHttpServer;

TEST(HttpClient, GetsTheBodyAndSendsItsHeaders)
{
    TinyHttpServer server;
    server.route("/list.txt", {200, "NewVer: 3.30\r\n", {}, 0, {}});
    THttpClient client;
    client.UserAgent = "Mozilla/3.0 (compatible; Plx software update)";
    EXPECT_EQ(client.Get(server.url("/list.txt")), "NewVer: 3.30\r\n");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("GET /list.txt HTTP/1.1"), std::string::npos);
    EXPECT_NE(requests[0].find("User-Agent: Mozilla/3.0 (compatible; Plx software update)"), std::string::npos);
    EXPECT_NE(requests[0].find("Accept: text/html, */*"), std::string::npos);
}

TEST(HttpClient, ErrorStatusesAndRefusedSchemesFail)
{
    TinyHttpServer server;
    server.route("/to-file", {302, "", "file:///etc/passwd", 0, {}});
    server.route("/to-list", {302, "", "/list.txt", 0, {}});
    server.route("/list.txt", {200, "listed", {}, 0, {}});
    THttpClient client;
    EXPECT_THROW(client.Get(server.url("/missing")), EHttpError);
    EXPECT_THROW(client.Get(server.url("/to-file")), EHttpError);
    EXPECT_THROW(client.Get("file:///etc/hostname"), EHttpError);
    EXPECT_THROW(client.Get("http://127.0.0.1:" + std::to_string(zavtest::TinySmtpServer::closedPort()) + "/"),
                 EHttpError);
    EXPECT_EQ(client.Get(server.url("/to-list")), "listed");
}

TEST(HttpClient, FileGetsTheBytesAndGoesOnFailure)
{
    TinyHttpServer server;
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += char(i * 7);
    server.route("/setup.exe", {200, bytes, {}, 0, {}});
    zavtest::TempDir dir;
    THttpClient client;
    client.GetToFile(server.url("/setup.exe"), dir.file("setup.exe").string());
    EXPECT_EQ(zavtest::readFileBytes(dir.file("setup.exe")), bytes);
    // An existing file is never overwritten.
    EXPECT_THROW(client.GetToFile(server.url("/setup.exe"), dir.file("setup.exe").string()), EHttpError);
    EXPECT_EQ(zavtest::readFileBytes(dir.file("setup.exe")), bytes);
    EXPECT_THROW(client.GetToFile(server.url("/gone.exe"), dir.file("gone.exe").string()), EHttpError);
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone.exe")));
}

TEST(HttpClient, CancelInProgressStopsAndRemovesTheFile)
{
    TinyHttpServer server;
    server.route("/slow.exe", {200, std::string(200000, 'x'), {}, 1000, std::chrono::milliseconds(20)});
    zavtest::TempDir dir;
    THttpClient client;
    int64_t lastTotal = 0, lastReceived = 0;
    client.OnWork = [&](int64_t total, int64_t received) {
        lastTotal = total;
        lastReceived = received;
        if (received >= 3000)
            throw EAbort();
    };
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(client.GetToFile(server.url("/slow.exe"), dir.file("slow.exe").string()), EAbort);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(lastTotal, 200000);
    EXPECT_GE(lastReceived, 3000);
    EXPECT_FALSE(std::filesystem::exists(dir.file("slow.exe")));
}

// A server that accepts and then says nothing: each limit alone ends the
// wait long before the server would give up itself.
TEST(HttpClient, ASilentServerIsGivenUpByTheTimeLimits)
{
    for (long THttpClient::*limit : {&THttpClient::TimeoutSeconds, &THttpClient::LowSpeedSeconds}) {
        zavtest::SilentListener listener;
        THttpClient client;
        client.*limit = 1;
        EXPECT_THROW(client.Get(listener.url("/list.txt")), EHttpError);
        EXPECT_FALSE(listener.gaveUp());
    }
}

TEST(HttpClient, SystemProxyIsHostAndPort)
{
    const char *saved = std::getenv("http_proxy");
    const std::string previous = saved ? saved : "";
    setenv("http_proxy", "http://user:secret@proxy.local:3128/", 1);
    EXPECT_EQ(SystemProxyFor("http"), "proxy.local:3128");
    setenv("http_proxy", "p:8080", 1);
    EXPECT_EQ(SystemProxyFor("http"), "p:8080");
    if (saved)
        setenv("http_proxy", previous.c_str(), 1);
    else
        unsetenv("http_proxy");
}
