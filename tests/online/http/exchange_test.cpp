// The HTTP exchange against the stand-in service on loopback: how the body is delimited,
// the pieces of a send, cancelling, and replies that are damaged or never end.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "online/OnlineSettings.h"
#include "online/http/OrbixHttp.h"
#include "online/socket/HostCache.h"
#include "online/socket/OrbixSocket.h"
#include "online/support/OnlineFixture.h"

namespace {

using onlinetest::OnlineTest;
using onlinetest::runExchange;

const char kUrl[] = "http://127.0.0.1/ope/svc.php";

class ExchangeTest : public OnlineTest {
 protected:
  // Sends a GET to the stand-in and runs the exchange to its end; the body.
  std::string getBody(OrbixHttp& http) {
    EXPECT_EQ(http.sendByGet(kUrl, "b=0123"), 1);
    EXPECT_TRUE(runExchange(http.GetSocket()));
    return std::string(http.GetResponse() != nullptr ? http.GetResponse() : "", static_cast<size_t>(http.GetResponseLen()));
  }
};

TEST_F(ExchangeTest, LengthInOnePieceCompletesThenHandsOver) {
  ASSERT_TRUE(startService(R"([{"headers": ["Content-Length: 5"], "pieces": ["hello"]}])"));
  OrbixHttp http("127.0.0.1", "3", "/ope/svc.php");
  ASSERT_EQ(http.sendByGet(kUrl, "b=0123"), 1);
  OrbixSocket* socket = http.GetSocket();
  ASSERT_TRUE(runExchange(socket, [&] { return socket->GetState() == 5; }));
  EXPECT_EQ(socket->GetState(), 5);
  EXPECT_EQ(http.GetResponseLen(), 5) << "the length received so far";
  socket->Run();
  EXPECT_EQ(socket->GetState(), 6);
  EXPECT_FALSE(http.IsInProgress());
  EXPECT_FALSE(http.IsErrorOccurred());
  EXPECT_EQ(std::string(http.GetResponse()), "hello");
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_NE(service.requests()[0].find("kind=GET function=none target=ok host=ok length=ok blob=ok version=given"),
            std::string::npos)
      << service.requests()[0];
}

// Bodies by the way they end: the table of replies and what is handed over.
TEST_F(ExchangeTest, BodiesEndByLengthCloseOrChunks) {
  const struct {
    const char* answer;
    const char* body;
  } cases[] = {
      {R"({"headers": ["content-length: 5", "X-Other: 1"], "pieces": ["hello"]})", "hello"},
      {R"({"headers": ["X-Other: 1", "CONTENT-LENGTH:5"], "pieces": ["hello"]})", "hello"},
      {R"({"headers": ["Content-Length: 10"], "pieces": ["four"]})", "four"},
      {R"({"headers": ["Content-Length: 3"], "pieces": ["abcdef"]})", "abc"},
      {R"({"chunks": ["abcde", "fgh"]})", "abcdefgh"},
      {R"({"chunks": ["abcde", "fgh"], "extension": " ;name=value"})", "abcdefgh"},
      {R"({"pieces": ["no line end"]})", ""},
      {R"({"headers": ["X-Length: 3"], "pieces": ["5\r\nabcde\r\n3\r\nfg"]})", "abcdefg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_TRUE(startService(std::string("[") + c.answer + "]"));
    OrbixHttp http("127.0.0.1", "3", "/ope/svc.php");
    EXPECT_EQ(getBody(http), c.body);
    EXPECT_EQ(http.GetSocket()->GetState(), 6);
    service.stop();
  }
}

// curl reads the same scripted answers as the client does: the stand-in speaks HTTP.
TEST_F(ExchangeTest, CurlReadsTheStandInsAnswers) {
  const struct {
    const char* answer;
    const char* body;
  } cases[] = {
      {R"({"headers": ["Content-Length: 5"], "pieces": ["hello"]})", "hello"},
      {R"({"headers": ["content-length: 5", "X-Other: 1"], "pieces": ["hello"]})", "hello"},
      {R"({"headers": ["Content-Length: 10"], "pieces": ["four"]})", "four"},
      {R"({"headers": ["Transfer-Encoding: chunked"], "chunks": ["abcde", "fgh"]})", "abcdefgh"},
      {R"({"headers": ["Transfer-Encoding: chunked"], "chunks": ["abcde", "fgh"], "extension": ";name=value"})", "abcdefgh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_TRUE(startService(std::string("[") + c.answer + "]"));
    const std::string out = service.folder() + "curl.out";
    kestrtest::runCommand("curl -s --max-time 20 -H 'Host: 127.0.0.1' -o '" + out + "' 'http://127.0.0.1:" +
                          std::to_string(service.port()) + "/ope/svc.php?b=0123&v=3'");
    const std::vector<unsigned char> got = kestrtest::readWholeFile(out);
    EXPECT_EQ(std::string(got.begin(), got.end()), c.body);
    OrbixHttp http("127.0.0.1", "3", "/ope/svc.php");
    EXPECT_EQ(getBody(http), c.body);
    service.stop();
  }
}

TEST_F(ExchangeTest, PostGoesOutInPiecesWithItsPercentage) {
  ASSERT_TRUE(startService(R"([{"headers": ["Content-Length: 2"], "pieces": ["ok"]}])"));
  OrbixHttp http("127.0.0.1", "3", "/ope/svc.php");
  // The header's length, then a body that makes the whole request 5000 bytes.
  ASSERT_EQ(http.sendByPost(kUrl, "b="), 1);
  const int header = http.GetRequestLength() - 5;
  const std::string body = "b=" + std::string(static_cast<size_t>(5000 - header - 5 - 3), 'A');
  ASSERT_EQ(http.sendByPost(kUrl, body.c_str()), 1);
  ASSERT_EQ(http.GetRequestLength(), 5000);
  OrbixSocket* socket = http.GetSocket();
  std::vector<int> percentages;
  ASSERT_TRUE(runExchange(socket, [&] {
    if (socket->GetState() == 3 || socket->GetState() == 4) {
      const int p = http.GetSendPercentage();
      if (p > 0 && (percentages.empty() || percentages.back() != p)) percentages.push_back(p);
    }
    return false;
  }));
  EXPECT_EQ(percentages, (std::vector<int>{40, 81, 100}));
  EXPECT_EQ(std::string(http.GetResponse()), "ok");
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_NE(service.requests()[0].find("kind=POST"), std::string::npos);
  EXPECT_NE(service.requests()[0].find("length=ok"), std::string::npos);
}

TEST_F(ExchangeTest, PostBodyCarriesTheVersion) {
  ASSERT_TRUE(startService(R"([{"headers": ["Content-Length: 2"], "pieces": ["ok"], "expect_body": "b=x&v=3"}])"));
  OrbixHttp http("127.0.0.1", "3", "/ope/svc.php");
  ASSERT_EQ(http.sendByPost(kUrl, "b=x"), 1);
  ASSERT_TRUE(runExchange(http.GetSocket()));
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_NE(service.requests()[0].find("length=ok"), std::string::npos) << service.requests()[0];
  EXPECT_NE(service.requests()[0].find("body=ok"), std::string::npos) << service.requests()[0];
}

TEST_F(ExchangeTest, CancelWhileSending) {
  ASSERT_TRUE(startService(R"([{"hold": true}])"));
  OrbixHttp http("127.0.0.1", "3", "/ope/svc.php");
  ASSERT_EQ(http.sendByPost(kUrl, ("b=" + std::string(6000, 'A')).c_str()), 1);
  OrbixSocket* socket = http.GetSocket();
  ASSERT_TRUE(runExchange(socket, [&] { return socket->GetState() == 3 && http.GetSendPercentage() > 0; }));
  ASSERT_EQ(socket->GetState(), 3);
  http.Cancel();
  EXPECT_EQ(socket->GetState(), 8);
  EXPECT_FALSE(http.IsInProgress());
  EXPECT_FALSE(http.IsErrorOccurred());
  EXPECT_EQ(socket->GetSocket(), -1);
  socket->Run();
  EXPECT_EQ(socket->GetState(), 8);
}

// Damaged and endless replies end in error, never in a hang.
TEST_F(ExchangeTest, EndlessOrCutHeadersEndInError) {
  const char* answers[] = {
      R"({"endless_headers": true})",
      R"({"raw": ["HTTP/1.1 200 OK\r\nContent-Len"]})",
      R"({"raw": ["\r\n\r\n"]})",
  };
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(startService(std::string("[") + answer + "]"));
    OrbixHttp http("127.0.0.1", "3", "/ope/svc.php");
    ASSERT_EQ(http.sendByGet(kUrl, "b=0123"), 1);
    ASSERT_TRUE(runExchange(http.GetSocket()));
    EXPECT_EQ(http.GetSocket()->GetState(), 7);
    EXPECT_TRUE(http.IsErrorOccurred());
    EXPECT_EQ(http.GetResponseLen(), 0);
    service.stop();
  }
}

TEST_F(ExchangeTest, ReplyCapIsASetting) {
  const std::string body(3000, 'z');
  ASSERT_TRUE(startService(R"([{"headers": ["Content-Length: 3000"], "pieces": [")" + body + R"("]}])"));
  {
    OrbixHttp http("127.0.0.1", "3", "/ope/svc.php");
    EXPECT_EQ(getBody(http), body);
  }
  online::onlineSettings().replyCap = 2048;
  OrbixHttp http("127.0.0.1", "3", "/ope/svc.php");
  EXPECT_EQ(getBody(http), "");
  EXPECT_EQ(http.GetSocket()->GetState(), 7);
}

bool failingResolver(const char*, unsigned char*) { return false; }

TEST_F(ExchangeTest, UnknownHostFailsAfter10000ms) {
  online::setHostResolver(&failingResolver);
  OrbixHttp http("nowhere.invalid", "3", "/p");
  ASSERT_EQ(http.sendByGet("http://nowhere.invalid/p", "b=0"), 1);
  OrbixSocket* socket = http.GetSocket();
  socket->Run();
  clock.advance(9999);
  socket->Run();
  EXPECT_EQ(socket->GetState(), 1);
  clock.advance(1);
  socket->Run();
  EXPECT_EQ(socket->GetState(), 7);
}

TEST_F(ExchangeTest, UnknownHostLimitRunsAcrossTheClockWrap) {
  online::setHostResolver(&failingResolver);
  OrbixHttp http("nowhere.invalid", "3", "/p");
  ASSERT_EQ(http.sendByGet("http://nowhere.invalid/p", "b=0"), 1);
  OrbixSocket* socket = http.GetSocket();
  clock.set(INT_MAX - 5000);
  socket->Run();
  clock.advance(9999);
  socket->Run();
  EXPECT_EQ(socket->GetState(), 1);
  clock.advance(1);
  socket->Run();
  EXPECT_EQ(socket->GetState(), 7);
}

TEST_F(ExchangeTest, PeerThatNeverAcceptsFailsAfter30000ms) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at;
  std::memset(&at, 0, sizeof(at));
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof(at));
  listen(listener, 0);
  socklen_t size = sizeof(at);
  getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
  std::vector<int> queued;
  for (int i = 0; i < 4; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at));
    queued.push_back(fd);
  }
  online::onlineSettings().webPort = ntohs(at.sin_port);
  OrbixHttp http("127.0.0.1", "3", "/p");
  ASSERT_EQ(http.sendByGet("http://127.0.0.1/p", "b=0"), 1);
  OrbixSocket* exchange = http.GetSocket();
  exchange->Run();  // resolved, socket made
  exchange->Run();  // connect started
  EXPECT_EQ(exchange->GetState(), 2);
  clock.advance(30000);
  exchange->Run();
  EXPECT_EQ(exchange->GetState(), 2);
  clock.advance(1);
  exchange->Run();
  EXPECT_EQ(exchange->GetState(), 7);
  for (int fd : queued) close(fd);
  close(listener);
}

}  // namespace
