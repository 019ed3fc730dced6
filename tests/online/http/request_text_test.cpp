// The request texts byte for byte, and the requests refused before anything is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/http/OrbixHttp.h"
#include "online/socket/OrbixSocket.h"
#include "online/support/OnlineFixture.h"

namespace {

using onlinetest::OnlineTest;

std::string requestOf(OrbixHttp& http) { return std::string(http.GetRequestData(), static_cast<size_t>(http.GetRequestLength())); }

TEST_F(OnlineTest, GetRequestsCarryTheWholeUrl) {
  OrbixHttp http("svc.host", "3", "/ope/svc.php");
  ASSERT_EQ(http.sendByGet("http://svc.host/ope/svc.php", "b=abc"), 1);
  EXPECT_EQ(requestOf(http), "GET http://svc.host/ope/svc.php?b=abc&v=3 HTTP/1.1\r\nHost: svc.host\r\n\r\n");
  EXPECT_FALSE(http.IsSendByPost());
  EXPECT_EQ(http.GetSocket()->GetState(), 1);
  ASSERT_EQ(http.sendByGetWithNoVer("http://svc.host/ope/svc.php", "b=abc"), 1);
  EXPECT_EQ(requestOf(http), "GET http://svc.host/ope/svc.php?b=abc HTTP/1.1\r\nHost: svc.host\r\n\r\n");
  EXPECT_EQ(http.sendByGet(nullptr, "b=abc"), 0);
  EXPECT_EQ(http.sendByGet("http://svc.host/", nullptr), 0);
}

TEST_F(OnlineTest, GetThatWouldOverflowItsBufferIsRefused) {
  OrbixHttp http("svc.host", "3", "/p");
  const std::string fixed = "GET http://svc.host/p?&v=3 HTTP/1.1\r\nHost: svc.host\r\n\r\n";
  const std::string fits(1023 - fixed.size(), 'q');
  ASSERT_EQ(http.sendByGet("http://svc.host/p", fits.c_str()), 1);
  EXPECT_EQ(http.GetRequestLength(), 1023);
  http.Cancel();
  const int before = http.GetSocket()->GetState();
  EXPECT_EQ(http.sendByGet("http://svc.host/p", (fits + "q").c_str()), 0);
  EXPECT_EQ(http.GetSocket()->GetState(), before) << "nothing started";
}

TEST_F(OnlineTest, FormPostCopiesTheBodyAndAnnouncesItsLength) {
  OrbixHttp http("svc.host", "3", "/ope/svc.php");
  char body[] = "b=x";
  ASSERT_EQ(http.sendByPost("http://svc.host/ope/svc.php", body), 1);
  EXPECT_STREQ(body, "b=x") << "the caller's buffer is left as it is";
  EXPECT_EQ(requestOf(http),
            "POST http://svc.host/ope/svc.php HTTP/1.1\r\nHost: svc.host\r\nContent-type: "
            "application/x-www-form-urlencoded\r\nContent-length: 7\r\n\r\nb=x&v=3");
  EXPECT_TRUE(http.IsSendByPost());
}

TEST_F(OnlineTest, MultipartPostLayout) {
  OrbixHttp http("svc.host", "3", "/up");
  const char data[] = {'A', '\0', 'B'};
  int length = 3;
  ASSERT_EQ(http.sendVideoByPost("http://svc.host/up", "b=q", data, &length, "clip.avi"), 1);
  const std::string part = std::string("------QZ_HTTP_POST_AVI\r\nContent-Disposition: form-data; name=\"file\"; "
                                       "filename=\"clip.avi\"\r\nContent-Type: video/avi\r\n\r\n") +
                           std::string(data, 3) + "\r\n------QZ_HTTP_POST_AVI--\r\n";
  const std::string expected = "POST http://svc.host/up?b=q&v=3 HTTP/1.1\r\nHost: svc.host\r\nAccept: */*\r\n"
                               "Content-Type: multipart/form-data; boundary=----QZ_HTTP_POST_AVI\r\nContent-length: " +
                               std::to_string(part.size()) +
                               "\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n" + part;
  EXPECT_EQ(requestOf(http), expected);
  EXPECT_EQ(length, static_cast<int>(expected.size()));
  // Texts around the data beyond their 1024 bytes of room are refused.
  int again = 3;
  EXPECT_EQ(http.sendVideoByPost("http://svc.host/up", std::string(1000, 'q').c_str(), data, &again, "clip.avi"), 0);
  EXPECT_EQ(again, 3);
}

TEST_F(OnlineTest, DownloadHeaderLinesAndRanges) {
  OrbixHttp http("svc.host", nullptr, nullptr);
  const std::string common = "Accept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\nConnection:Keep-Alive\r\n";
  const struct {
    const char* cookie;
    const char* referer;
    int from;
    int to;
    std::string tail;  // after the common lines
    std::string referLine;
  } cases[] = {
      {nullptr, nullptr, -1, 0, "\r\n", ""},
      {nullptr, nullptr, 100, 50, "Range: bytes=100-\r\n\r\n", ""},
      {nullptr, nullptr, 100, 100, "Range: bytes=100-\r\n\r\n", ""},
      {nullptr, nullptr, 0, 99, "Range: bytes=0-99\r\n\r\n", ""},
      {"id=7", "http://r/", 5, 9, "Set Cookie:0id=7\r\nRange: bytes=5-9\r\n\r\n", "Referer:http://r/\r\n"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(http.downloadFile("files.host", "/f.bin", c.cookie, c.referer, c.from, c.to), 1);
    EXPECT_EQ(requestOf(http), "GET /f.bin HTTP/1.1\r\nHost:files.host\r\n" + c.referLine + common + c.tail);
  }
}

// A line break in a caller's text would add header lines of its own: refused.
TEST_F(OnlineTest, LineBreaksInCallerTextsAreRefused) {
  OrbixHttp http("svc.host", "3", "/p");
  EXPECT_EQ(http.downloadFile("h", "/f", "a\r\nX-Evil: 1", nullptr, -1, 0), 0);
  EXPECT_EQ(http.downloadFile("h", "/f", nullptr, "r\nX: 1", -1, 0), 0);
  EXPECT_EQ(http.downloadFile("h\r", "/f", nullptr, nullptr, -1, 0), 0);
  EXPECT_EQ(http.downloadFile("h", "/f\n", nullptr, nullptr, -1, 0), 0);
  EXPECT_EQ(http.sendByGet("http://svc.host/p", "b=1\r\nX: 1"), 0);
  EXPECT_EQ(http.GetSocket()->GetState(), 0) << "nothing started";
}

}  // namespace
