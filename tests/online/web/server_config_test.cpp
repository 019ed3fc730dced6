// The server configuration chain against the stand-in: the request, the reply's pairs, the
// cache file (read back by Python), the fallback to it, and the time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/OnlineSettings.h"
#include "online/socket/OrbixSocket.h"
#include "online/http/OrbixHttp.h"
#include "online/support/OnlineFixture.h"
#include "online/web/OrbixSereverConfig.h"

namespace {

using onlinetest::OnlineTest;
using onlinetest::RecordingObserver;
using onlinetest::runComponent;
using Calls = std::vector<std::string>;

// Stands in for the real calendar, so that a saved cache carries the predictable line "Date:
// 126-40". The test that compares the file byte for byte relies on it.
void fixedCalendar(SServerConfigDate& date) {
  date.year = 126;
  date.day = 40;
}

// Pairs of key and value after the head "f|1|r|s|". OrbiqerURL comes twice to show that the first
// value wins, and "configured" is there to show that it sets a flag and does not become a stored
// value.
const char kComplete[] =
    "f|1|r|s|OrbiqerURL|http://127.0.0.1/ope/svc.php|ZQPHPVerNo|3|type|2|configured|1|min|1.0|OrbiqerURL|http://"
    "other/|";

// Builds one JSON answer around a reply body. The body is pasted in unescaped, so it must hold no
// quote or backslash. The expected field "i" is 7 because requestConfig writes "TQI: 7".
std::string answer(const std::string& body) {
  return R"({"headers": ["Content-Length: )" + std::to_string(body.size()) + R"("], "pieces": [")" + body +
         R"("], "expect_fields": {"f": "1", "i": "7", "v": "1.0.2"}})";
}

class ServerConfigTest : public OnlineTest {
 protected:
  // The base class sets up first, then the calendar is replaced. The calendar is set through a
  // static function, so tests that call ResetForTests and then make a new request set it again.
  void SetUp() override {
    OnlineTest::SetUp();
    OrbixSereverConfig::SetCalendar(&fixedCalendar);
  }
  // oconf.bar naming the stand-in; then one configuration request run to its end.
  Calls requestConfig(const std::string& answersJson, int* result = nullptr) {
    if (!answersJson.empty()) {
      EXPECT_TRUE(startService(answersJson));
    }
    // Written before the component is made: a component made without this file has no URL and
    // sends nothing.
    folder.write("oconf.bar", "TQI: 7\r\nWebPort: " + std::to_string(service.port()) + "\r\n");
    OrbixSereverConfig config("1.2.0");
    RecordingObserver observer;
    config.RegisterObserver(&observer);
    // -5 is none of the results the tests expect (-1, 0 or 1), so an out parameter that was never
    // written shows up.
    int sent = -5;
    EXPECT_EQ(config.SendGetServerConfig(sent), 1);
    if (result != nullptr) *result = sent;
    EXPECT_TRUE(runComponent(&config));
    // Component and observer end here. The tests go on to read the loaded values through static
    // functions, which need no object.
    return observer.calls;
  }
};

TEST_F(ServerConfigTest, CompleteReplyIsStoredAndCached) {
  int result = -5;
  EXPECT_EQ(requestConfig("[" + answer(kComplete) + "]", &result), Calls{"success 1 0 "});
  EXPECT_EQ(result, 0);
  // An assertion that ends the test, because the next line reads element 0.
  ASSERT_EQ(service.requests().size(), 1u);
  const std::string request = service.requests()[0];
  EXPECT_NE(request.find("kind=GET function=1 target=ok host=ok"), std::string::npos) << request;
  EXPECT_NE(request.find("version=none"), std::string::npos) << "no v parameter: " << request;
  EXPECT_NE(request.find("fields=ok"), std::string::npos) << request;
  EXPECT_TRUE(OrbixSereverConfig::IsLoadConfig());
  EXPECT_TRUE(OrbixSereverConfig::IsConfigured());
  // After a complete reply "configured" lives only in the flag that IsConfigured returns. The
  // failing reply with code 101 further down shows the opposite: value stored, flag off.
  EXPECT_EQ(OrbixSereverConfig::GetValues().count("configured"), 0u);
  EXPECT_STREQ(OrbixSereverConfig::GetOrbiqerURL(), "http://127.0.0.1/ope/svc.php") << "the first value stays";
  EXPECT_STREQ(OrbixSereverConfig::GetPhpVer(), "3");
  EXPECT_STREQ(OrbixSereverConfig::GetGameMinVersion(), "1.0");
  EXPECT_STREQ(OrbixSereverConfig::GetChatServer(), "");
  EXPECT_EQ(OrbixSereverConfig::GetTqi(), 7);
  // The cache file, line by line, read by Python.
  const std::string check =
      "import sys\n"
      "lines = open(sys.argv[1], 'rb').read().split(b'\\r\\n')\n"
      "want = [b'GameVer: 1.2.0', b'TQI: 7', b'Date: 126-40', b'OrbiqerURL: http://127.0.0.1/ope/svc.php',\n"
      "        b'ZQPHPVerNo: 3', b'min: 1.0', b'type: 2', b'']\n"
      "sys.exit(0 if lines == want else print(lines) or 1)\n";
  // The script splits the raw bytes at CR LF, so the empty last element proves that the final line
  // is ended too. The reply's keys are expected in byte order, capitals before small letters. On a
  // mismatch print returns None, "or 1" turns that into exit code 1, and the lines read are in the
  // output.
  folder.write("check.py", check);
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 '" + folder.file("check.py") + "' '" +
                                  folder.file("serverConfig.sav") + "'"),
            0);
  // Loaded: a second request answers at once and sends nothing.
  OrbixSereverConfig again("1.2.0");
  // The out parameter tells two successes apart: 0 means a request went out, 1 means the
  // configuration was already loaded. The return value is 1 in both cases.
  int second = -5;
  EXPECT_EQ(again.SendGetServerConfig(second), 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(again.IsRequestActive());
  EXPECT_EQ(service.requests().size(), 1u);
}

TEST_F(ServerConfigTest, IncompleteRepliesFail) {
  // The reply says success but has no "type", "configured" or "min". It ends as failure 40 and
  // writes no cache, although the pairs that did arrive can still be read.
  EXPECT_EQ(requestConfig("[" + answer("f|1|r|s|OrbiqerURL|http://127.0.0.1/|ZQPHPVerNo|3|") + "]"),
            Calls{"failure 1 40"});
  EXPECT_FALSE(OrbixSereverConfig::IsLoadConfig());
  EXPECT_STREQ(OrbixSereverConfig::GetPhpVer(), "3") << "what arrived stays";
  EXPECT_TRUE(folder.read("serverConfig.sav").empty());
  service.stop();
  // The values are static, so without the reset those of the first reply would still be there when
  // the second one is checked.
  OrbixSereverConfig::ResetForTests();
  OrbixSereverConfig::SetCalendar(&fixedCalendar);
  EXPECT_EQ(requestConfig("[" + answer("f|1|r|e|101|OrbiqerURL|http://127.0.0.1/|configured|1|") + "]"),
            Calls{"failure 1 101"});
  EXPECT_FALSE(OrbixSereverConfig::IsLoadConfig());
  EXPECT_FALSE(OrbixSereverConfig::IsConfigured());
  EXPECT_STREQ(OrbixSereverConfig::GetOrbiqerURL(), "http://127.0.0.1/");
  EXPECT_STREQ(OrbixSereverConfig::GetValue("configured"), "1") << "pairs after 101 go in as they are";
  EXPECT_TRUE(folder.read("serverConfig.sav").empty());
}

TEST_F(ServerConfigTest, UnreachableServiceFallsBackToTheCache) {
  ASSERT_EQ(requestConfig("[" + answer(kComplete) + "]"), Calls{"success 1 0 "});
  service.stop();
  // Empties the memory but leaves serverConfig.sav in the folder, so the values checked below can
  // only come from the file.
  OrbixSereverConfig::ResetForTests();
  OrbixSereverConfig::SetCalendar(&fixedCalendar);
  // The stand-in is gone: the connection is refused, the cache answers.
  EXPECT_EQ(requestConfig(""), Calls{"success 1 0 (null)"});
  EXPECT_TRUE(OrbixSereverConfig::IsLoadConfig());
  EXPECT_STREQ(OrbixSereverConfig::GetOrbiqerURL(), "http://127.0.0.1/ope/svc.php");
  // Of the three head lines of the cache only GameVer comes back as a value. TQI and Date give
  // empty strings.
  EXPECT_STREQ(OrbixSereverConfig::GetValue("GameVer"), "1.2.0");
  EXPECT_STREQ(OrbixSereverConfig::GetValue("TQI"), "");
  EXPECT_STREQ(OrbixSereverConfig::GetValue("Date"), "");
}

TEST_F(ServerConfigTest, TimeOutWithAndWithoutCache) {
  ASSERT_TRUE(startService(R"([{"hold": true}])"));
  folder.write("oconf.bar", "TQI: 7\nWebPort: " + std::to_string(service.port()) + "\n");
  // The pass without a cache has to come first, since the file written by the second pass stays in
  // the folder.
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached);
    OrbixSereverConfig::ResetForTests();
    if (cached)
      folder.write("serverConfig.sav",
                   "GameVer: 1.0\r\nTQI: 7\r\nDate: 126-30\r\nOrbiqerURL: http://c/p\r\nZQPHPVerNo: 2\r\ntype: 1\r\n");
    OrbixSereverConfig config("1.2.0");
    RecordingObserver observer;
    config.RegisterObserver(&observer);
    int result = -5;
    ASSERT_EQ(config.SendGetServerConfig(result), 1);
    // Runs only until the socket reaches the awaited state, so the request is still open when the
    // clock is moved by hand.
    ASSERT_TRUE(runComponent(&config, [&] { return config.GetHttp()->GetSocket()->GetState() == 4; }));
    // The limit itself still counts as in time: after 18000 ms nothing is reported, after 18001 ms
    // the request ends.
    clock.advance(18000);
    config.Update();
    EXPECT_TRUE(observer.calls.empty());
    clock.advance(1);
    config.Update();
    EXPECT_EQ(observer.calls, Calls{cached ? "success 1 0 (null)" : "timeout 1"});
    // The cached date 126-30 and version 1.0 are older than the component's own, and the cache is
    // still accepted as the answer.
    if (cached) {
      EXPECT_EQ(config.GetSavedDate().year, 126);
      EXPECT_EQ(config.GetSavedDate().day, 30);
    }
  }
}

TEST_F(ServerConfigTest, NoLocalConfigurationSendsNothing) {
  // Starts at 5 so that the -1 of a refused request must really have been written.
  int result = 5;
  {
    OrbixSereverConfig config("1.2.0");
    EXPECT_EQ(config.GetURL(), nullptr);
    EXPECT_EQ(config.SendGetServerConfig(result), 0);
    EXPECT_EQ(result, -1);
  }
  folder.write("oconf.bar", "Other: 1\n");
  OrbixSereverConfig noTqi("1.2.0");
  EXPECT_EQ(noTqi.SendGetServerConfig(result), 0);
  EXPECT_EQ(result, -1);
  folder.write("oconf.bar", "TQI: 7\n");
  OrbixSereverConfig::ResetForTests();  // the version text of the components above stays otherwise
  OrbixSereverConfig noVersion(nullptr);
  // Without a WebPort line the URL has no port. It is complete here, so the refusal below comes
  // from the missing version and not from a missing URL.
  EXPECT_STREQ(noVersion.GetURL(), "http://127.0.0.1/ope/ServerConfig.php");
  EXPECT_STREQ(noVersion.GetHost(), "127.0.0.1");
  EXPECT_STREQ(noVersion.GetPath(), "/ope/ServerConfig.php");
  EXPECT_EQ(noVersion.SendGetServerConfig(result), 0);
  EXPECT_EQ(result, -1);
}

// With a limit of 3 days, 10 to 13 is still current and 10 to 14 is not. A later current year is
// out of date even when few days have passed, and a saved year ahead of the current one is not.
TEST_F(ServerConfigTest, OutOfDateByYearAndDay) {
  OrbixSereverConfig config("1.2.0");
  const struct {
    SServerConfigDate saved, current;
    bool outOfDate;
  } cases[] = {
      {{126, 10}, {126, 13}, false},
      {{126, 10}, {126, 14}, true},
      {{125, 360}, {126, 0}, true},
      {{127, 0}, {126, 300}, false},
  };
  for (const auto& c : cases) {
    config.SetDates(c.saved, c.current);
    EXPECT_EQ(config.isOutOfDate(3), c.outOfDate) << c.saved.day << " " << c.current.day;
  }
  EXPECT_NE(OrbixSereverConfig::GetValue("absent"), nullptr);
  EXPECT_STREQ(OrbixSereverConfig::GetValue(nullptr), "");
}

// A service URL without "//" or without a host leaves a component without URL: it sends
// nothing and says so.
TEST_F(ServerConfigTest, ServiceUrlWithoutHostSendsNothing) {
  // The service runs although nothing should reach it, so that a request sent by mistake would be
  // recorded and fail the last check.
  ASSERT_TRUE(startService(R"([{"headers": ["Content-Length: 9"], "pieces": ["f|15|r|s|"]}])"));
  online::onlineSettings().webPort = service.port();
  for (const char* url : {"nohost", "http:///ope/svc.php", "http:", "//"}) {
    SCOPED_TRACE(url);
    OrbixSereverConfig::ResetForTests();
    OrbixSereverConfig::AddValue("OrbiqerURL", url);
    OrbixSereverConfig::AddValue("ZQPHPVerNo", "3");
    // Made after the values are added, because it takes its URL from them.
    OrbixWebComponent component;
    RecordingObserver observer;
    component.RegisterObserver(&observer);
    EXPECT_EQ(component.GetURL(), nullptr);
    EXPECT_EQ(component.GetHost(), nullptr);
    // The 15 in the reported failure is the "f" value of the refused text, and -100 is the code
    // for a request that was not sent.
    EXPECT_EQ(component.SendByGet("f|15|i|0|u||"), 0);
    EXPECT_EQ(observer.calls, Calls{"failure 15 -100"});
  }
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace

namespace {

// A cache line is at most 254 characters: a longer value is cut so that the line still
// ends, and the lines after it read back unchanged.
TEST_F(ServerConfigTest, LongValuesKeepTheCacheReadable) {
  folder.write("oconf.bar", "TQI: 7\n");
  OrbixSereverConfig config("1.2.0");
  // The value has 309 characters. With "OrbiqerURL: " and the line end that would make a line of
  // 323, well over the limit.
  OrbixSereverConfig::AddValue("OrbiqerURL", ("http://h/" + std::string(300, 'p')).c_str());
  OrbixSereverConfig::AddValue("ZQPHPVerNo", "3");
  OrbixSereverConfig::AddValue("type", "1");
  ASSERT_EQ(config.SaveServerConfig(), 1);
  const std::vector<unsigned char> bytes = folder.read("serverConfig.sav");
  const std::string text(bytes.begin(), bytes.end());
  size_t start = 0;
  // Measures each line with its two end characters included, then moves start behind them.
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    EXPECT_LE(end + 2 - start, 254u);
    start = end + 2;
  }
  // Nothing may follow the last line end, so a cut line without its ending would show here.
  EXPECT_EQ(start, text.size());
  OrbixSereverConfig::ResetForTests();
  OrbixSereverConfig reader("1.2.0");
  ASSERT_EQ(reader.loadConfigFromLocal(), 1);
  EXPECT_STREQ(OrbixSereverConfig::GetPhpVer(), "3");
  EXPECT_STREQ(OrbixSereverConfig::GetwebURLType(), "1");
  // Compares just the beginning, since the rest of the value was cut when saving.
  EXPECT_EQ(std::string(OrbixSereverConfig::GetOrbiqerURL()).substr(0, 10), "http://h/p");
}

}  // namespace
