#include "platform/SmtpMailer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TinySmtpServer.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

TMailMessage sampleMessage()
{
    return {"user@example.org", "bugs@dravikon.example", "Zavina Error Report", {"first line", ".dotted", "last"}, {}};
}

std::string hostOf(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

} // namespace

TEST(SmtpMailerTest, SendsTheMessageWithItsAttachmentAndReportsProgress)
{
    zavtest::TempDir dir;
    zavtest::writeFileBytes(dir.file("data.zav"), "ZAVDATA");
    zavtest::TinySmtpServer server;
    TSmtpMailer mailer;
    mailer.Host = hostOf(server.port());
    uint64_t lastBytes = 0;
    mailer.OnWork = [&](uint64_t bytes) {
        lastBytes = bytes;
        return true;
    };
    TMailMessage message = sampleMessage();
    message.Attachments = {dir.file("data.zav").string()};

    const TMailResult result = mailer.Send(message);
    EXPECT_EQ(result.Outcome, TMailOutcome::Sent) << result.ErrorText;
    const std::string &sent = server.transcript();
    EXPECT_NE(sent.find("MAIL FROM:<user@example.org>"), std::string::npos);
    EXPECT_NE(sent.find("RCPT TO:<bugs@dravikon.example>"), std::string::npos);
    EXPECT_NE(sent.find("Subject: Zavina Error Report"), std::string::npos);
    EXPECT_NE(sent.find("first line\n..dotted\nlast\n"), std::string::npos) << sent; // dot-stuffed on the wire
    EXPECT_NE(sent.find("filename=\"data.zav\""), std::string::npos);
    EXPECT_NE(sent.find("WkFWREFUQQ=="), std::string::npos); // base64 of ZAVDATA
    EXPECT_GT(lastBytes, 0u);
}

TEST(SmtpMailerTest, ARefusedRecipientGivesTheServersReplyCode)
{
    zavtest::TinySmtpServer server(550);
    TSmtpMailer mailer;
    mailer.Host = hostOf(server.port());
    const TMailResult result = mailer.Send(sampleMessage());
    EXPECT_EQ(result.Outcome, TMailOutcome::SendFailed);
    EXPECT_EQ(result.ErrorText.substr(0, 4), "550 ") << result.ErrorText;
}

TEST(SmtpMailerTest, NobodyListeningIsAConnectionFailure)
{
    TSmtpMailer mailer;
    mailer.Host = hostOf(zavtest::TinySmtpServer::closedPort());
    const TMailResult result = mailer.Send(sampleMessage());
    EXPECT_EQ(result.Outcome, TMailOutcome::ConnectFailed);
    EXPECT_FALSE(result.ErrorText.empty());
}

TEST(SmtpMailerTest, TheProgressCallbackCancels)
{
    zavtest::TinySmtpServer server(250, std::chrono::milliseconds(500));
    TSmtpMailer mailer;
    mailer.Host = hostOf(server.port());
    mailer.OnWork = [](uint64_t) { return false; };
    EXPECT_EQ(mailer.Send(sampleMessage()).Outcome, TMailOutcome::Cancelled);
    EXPECT_EQ(server.transcript().find("DATA"), std::string::npos);
}

TEST(SmtpMailerTest, ThisBuildCanSendMail)
{
    EXPECT_TRUE(MailSendingAvailable());
}
