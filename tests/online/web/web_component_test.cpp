// The web component frame against the stand-in: reply dispatch, the GET and POST time-out
// on the test clock, refused requests, one request at a time, and request texts kept out of logs.
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "online/http/OrbixHttp.h"
#include "online/socket/OrbixSocket.h"
#include "online/support/OnlineFixture.h"
#include "online/web/OrbixSereverConfig.h"
#include "online/web/OrbixWebComponent.h"
#include "support/EngineLogCapture.h"

namespace {

using onlinetest::OnlineTest;
using onlinetest::RecordingObserver;
using onlinetest::runComponent;

using Calls = std::vector<std::string>;

class WebComponentTest : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    configureService();
  }
  // A reply with this body to a GET of text; the observer's calls.
  Calls replyTo(const std::string& body, const char* text = "f|15|i|7|u|me|") {
    // The length header is computed from the body, but the body is pasted into the JSON unescaped,
    // so a case's body must hold no quote or backslash. EXPECT is used because ASSERT cannot
    // return from a function that yields a value.
    EXPECT_TRUE(startService(R"([{"headers": ["Content-Length: )" + std::to_string(body.size()) +
                             R"("], "pieces": [")" + body + R"("]}])"));
    OrbixWebComponent component;
    RecordingObserver observer;
    component.RegisterObserver(&observer);
    EXPECT_EQ(component.SendByGet(text), 1);
    EXPECT_TRUE(runComponent(&component));
    service.stop();
    return observer.calls;
  }
};

TEST_F(WebComponentTest, RepliesReachTheObserverByTheirFrame) {
  // A g reply reports its number plus 500, so g with 101 arrives as 601. A success carries the
  // length and text of what follows the s field: "a|b" gives 3. A wrong first field, a wrong r
  // field or an empty body is a network error, while an unknown letter after a good r, as in the
  // last case, yields no call at all.
  const struct {
    const char* body;
    Calls calls;
  } cases[] = {
      {"f|15|r|s|", {"success 15 0 "}},
      {"f|15|r|s|a|b", {"success 15 3 a|b"}},
      {"g|101|r|e|40|", {"failure 601 40"}},
      {"f|52|r|e|-7", {"failure 52 -7"}},
      {"x|15|r|s|", {"network"}},
      {"", {"network"}},
      {"f|15|q|s|", {"network"}},
      {"f|15|r|z|", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(replyTo(c.body), c.calls);
  }
}

TEST_F(WebComponentTest, TransportErrorIsANetworkError) {
  // The raw reply breaks off inside a header name and, unlike the mid-header time-out test, does
  // not ask for hold, so the request ends without the clock moving.
  ASSERT_TRUE(startService(R"([{"raw": ["HTTP/1.1 200 OK\r\nContent-Le"]}])"));
  OrbixWebComponent component;
  RecordingObserver observer;
  component.RegisterObserver(&observer);
  ASSERT_EQ(component.SendByGet("f|15|i|7|u|me|"), 1);
  ASSERT_TRUE(runComponent(&component));
  EXPECT_EQ(observer.calls, Calls{"network"});
  EXPECT_EQ(component.GetHttp()->GetResponseLen(), 0);
}

TEST_F(WebComponentTest, GetTimesOutAfterMoreThan18000ms) {
  ASSERT_TRUE(startService(R"([{"hold": true}])"));
  OrbixWebComponent component;
  RecordingObserver observer;
  component.RegisterObserver(&observer);
  ASSERT_EQ(component.SendByGet("g|115|i|7|u|me|"), 1);
  ASSERT_TRUE(runComponent(&component, [&] { return component.GetHttp()->GetSocket()->GetState() == 4; }));
  ASSERT_TRUE(onlinetest::waitForRequests(service, 1));
  // The limit is exclusive: at exactly 18000 ms the request is still active, and the one further
  // millisecond ends it. Both sides are checked so that a change from "more than" to "at least"
  // shows up.
  clock.advance(18000);
  component.Update();
  EXPECT_TRUE(component.IsRequestActive());
  EXPECT_TRUE(observer.calls.empty());
  clock.advance(1);
  component.Update();
  EXPECT_FALSE(component.IsRequestActive());
  EXPECT_EQ(observer.calls, Calls{"timeout 115"}) << "the number as written, without the 500 of g";
  component.Update();
  component.Cancel();
  EXPECT_EQ(observer.calls.size(), 1u) << "idle: no further calls";
}

TEST_F(WebComponentTest, GetTimeOutRunsAcrossTheClockWrap) {
  ASSERT_TRUE(startService(R"([{"hold": true}])"));
  OrbixWebComponent component;
  RecordingObserver observer;
  component.RegisterObserver(&observer);
  // Starting 9000 ms below INT_MAX puts the wrap halfway through the wait. After 18000 ms the
  // clock reads as a large negative int, so elapsed time has to come from a wrapping difference;
  // comparing against start plus limit would misjudge it. The clock must be set before the send
  // for the start to lie before the wrap.
  clock.set(INT_MAX - 9000);
  ASSERT_EQ(component.SendByGet("f|15|i|7|u|me|"), 1);
  ASSERT_TRUE(runComponent(&component, [&] { return component.GetHttp()->GetSocket()->GetState() == 4; }));
  clock.advance(18000);
  component.Update();
  EXPECT_TRUE(observer.calls.empty());
  clock.advance(1);
  component.Update();
  EXPECT_EQ(observer.calls, Calls{"timeout 15"});
}

// A reply that stops in the middle of its header and keeps the connection ends in the
// time-out, not in a hang.
TEST_F(WebComponentTest, ReplyStoppingMidHeaderTimesOut) {
  ASSERT_TRUE(startService(R"([{"raw": ["HTTP/1.1 200 OK\r\nContent-Le"], "hold": true}])"));
  OrbixWebComponent component;
  RecordingObserver observer;
  component.RegisterObserver(&observer);
  ASSERT_EQ(component.SendByGet("f|15|i|7|u|me|"), 1);
  OrbixHttp* http = component.GetHttp();
  // Stops once bytes have reached the socket while the HTTP layer still counts no body. Without
  // this wait the clock could move before the partial header arrived, and the test would only
  // repeat the silent-peer case.
  ASSERT_TRUE(runComponent(&component, [&] { return http->GetResponseLen() == 0 && http->GetSocket()->GetResponseText().size() > 0; }));
  EXPECT_TRUE(component.IsRequestActive());
  clock.advance(18001);
  component.Update();
  EXPECT_EQ(observer.calls, Calls{"timeout 15"});
}

// A POST to a peer that takes it and never answers ends in the same time-out as a GET.
TEST_F(WebComponentTest, PostTimesOutAfterMoreThan18000ms) {
  ASSERT_TRUE(startService(R"([{"hold": true}])"));
  OrbixWebComponent component;
  RecordingObserver observer;
  component.RegisterObserver(&observer);
  ASSERT_EQ(component.SendByPost("f|15|i|7|u|me|"), 1);
  ASSERT_TRUE(runComponent(&component, [&] { return component.GetHttp()->GetSocket()->GetState() == 4; }));
  ASSERT_TRUE(onlinetest::waitForRequests(service, 1));
  clock.advance(18000);
  component.Update();
  EXPECT_TRUE(component.IsRequestActive());
  EXPECT_TRUE(observer.calls.empty());
  clock.advance(1);
  component.Update();
  EXPECT_FALSE(component.IsRequestActive());
  EXPECT_EQ(observer.calls, Calls{"timeout 15"});
}

TEST_F(WebComponentTest, ANewRequestAbandonsTheOld) {
  // The replies are used in request order: the first request is held open, the second gets the
  // 9-byte success.
  ASSERT_TRUE(startService(R"([{"hold": true}, {"headers": ["Content-Length: 9"], "pieces": ["f|17|r|s|"]}])"));
  OrbixWebComponent component;
  RecordingObserver observer;
  component.RegisterObserver(&observer);
  ASSERT_EQ(component.SendByGet("f|15|i|7|u|me|"), 1);
  ASSERT_TRUE(runComponent(&component, [&] { return component.GetHttp()->GetSocket()->GetState() == 4; }));
  ASSERT_TRUE(onlinetest::waitForRequests(service, 1));
  ASSERT_EQ(component.SendByGet("f|17|i|7|u|me|"), 1);
  ASSERT_TRUE(runComponent(&component));
  // Only the second request is reported; the abandoned one produces neither a failure nor a
  // time-out call.
  EXPECT_EQ(observer.calls, Calls{"success 17 0 "});
  const std::vector<std::string> requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("function=15"), std::string::npos);
  EXPECT_NE(requests[1].find("function=17"), std::string::npos);
}

// Requests that would not fit the query buffer or the transport's GET are refused at
// once: -100, nothing sent. POST bodies have no such limit.
TEST_F(WebComponentTest, OversizedRequestsAreRefused) {
  ASSERT_TRUE(startService(R"([{"headers": ["Content-Length: 9"], "pieces": ["f|15|r|s|"]}])"));
  OrbixWebComponent component;
  RecordingObserver observer;
  component.RegisterObserver(&observer);
  const std::string prefix = "f|15|i|7|u|me|x|";
  // A refusal is reported from inside the send call itself: it returns 0 and the observer already
  // has its failure, with no Update in between.
  EXPECT_EQ(component.SendByGet((prefix + std::string(5000, 'a') + "|").c_str()), 0);
  EXPECT_EQ(component.SendByGet((prefix + std::string(1000, 'a') + "|").c_str()), 0);
  EXPECT_EQ(observer.calls, (Calls{"failure 15 -100", "failure 15 -100"}));
  EXPECT_FALSE(component.IsRequestActive());
  observer.calls.clear();
  ASSERT_EQ(component.SendByPost((prefix + std::string(5000, 'a') + "|").c_str()), 1);
  ASSERT_TRUE(runComponent(&component));
  EXPECT_EQ(observer.calls, Calls{"success 15 0 "});
  // The POST is the single request that arrived, which shows that the two refused GETs sent
  // nothing.
  EXPECT_EQ(service.requests().size(), 1u);
}

TEST_F(WebComponentTest, RequestTextsAreBuiltWithinTheirBuffer) {
  OrbixWebComponent component;
  component.SetUID("player");
  EXPECT_EQ(component.GetTQI(), 0u);
  component.SetTQI(7);
  char text[OrbixWebComponent::kRequestSize];
  // The return value is the text's length without the terminator: "f|15|i|7|u|player|" is 18
  // characters, and appending "p|pw|" makes 23.
  EXPECT_EQ(component.WriteRequestPrefix(text, sizeof(text), 15), 18);
  EXPECT_EQ(OrbixWebComponent::AppendRequestField(text, sizeof(text), "p", "pw"), 23);
  EXPECT_STREQ(text, "f|15|i|7|u|player|p|pw|");
  // 26 bytes hold the 23 characters and their terminator, but "k|v|" would need 28, so the append
  // returns -1 and must leave the text as it was.
  char small[26];
  std::strcpy(small, text);
  EXPECT_EQ(OrbixWebComponent::AppendRequestField(small, sizeof(small), "k", "v"), -1);
  EXPECT_STREQ(small, "f|15|i|7|u|player|p|pw|");
  EXPECT_EQ(component.WriteRequestPrefix(small, 10, 15), -1);
  EXPECT_EQ(OrbixWebComponent::GetFunctionID("f", 15), 15);
  EXPECT_EQ(OrbixWebComponent::GetFunctionID("g", 101), 601);
  EXPECT_EQ(OrbixWebComponent::GetFunctionID("h", 1), -1);
}

TEST_F(WebComponentTest, TokenReaderReadsOneFieldPerCall) {
  OrbixWebComponent component;
  const char reply[] = "a|bbbbbbbbbb|c||7";
  component.StartResponseParser(reply, static_cast<int>(sizeof(reply) - 1));
  // A failed comparison still consumes its field: "a" is gone after this, and the next read starts
  // at the run of b's.
  EXPECT_FALSE(component.IsNextResponseStringToken("x"));
  char small[4];
  EXPECT_STREQ(component.GetNextResponseToken(small, sizeof(small)), "bbb") << "cut at the buffer";
  EXPECT_TRUE(component.IsNextResponseStringToken("c")) << "the cut field was read whole";
  // Prefilled so that reading the empty field between the two bars has to overwrite the buffer,
  // not just leave it alone.
  char out[16] = "junk";
  EXPECT_STREQ(component.GetNextResponseToken(out, sizeof(out)), "");
  EXPECT_TRUE(component.IsNextResponseIntToken(7));
  EXPECT_STREQ(component.GetNextResponseToken(out, sizeof(out)), "");
  // The reply's length bounds the reader, terminator or not.
  const char unterminated[3] = {'4', '|', '2'};
  // Length 2 covers only "4|", so the '2' behind it must not be read and the second token is
  // empty.
  component.StartResponseParser(unterminated, 2);
  EXPECT_EQ(component.GetNextResponseIntToken(), 4);
  EXPECT_STREQ(component.GetNextResponseToken(out, sizeof(out)), "");
}

// A login-shaped request: the password travels (the stand-in finds it in the decoded
// request) but no log line of the engine, the Android log or the stand-in holds it.
TEST_F(WebComponentTest, PasswordsNeverReachALog) {
  const char kPassword[] = "Secret-Pw-4711";
  ASSERT_TRUE(startService(R"([{"headers": ["Content-Length: 12"], "pieces": ["f|15|r|e|49|"],
                               "expect_fields": {"u": "player", "p": "Secret-Pw-4711"}}])"));
  kestrtest::EngineLogCapture engine;
  // Debug lines are captured too, so the search below also covers what is logged at that level.
  engine.includeDebugLines();
  kestrhost::LogCapture android;
  OrbixWebComponent component;
  RecordingObserver observer;
  component.RegisterObserver(&observer);
  component.SetUID("player");
  char text[OrbixWebComponent::kRequestSize];
  component.WriteRequestPrefix(text, sizeof(text), 15);
  OrbixWebComponent::AppendRequestField(text, sizeof(text), "p", kPassword);
  ASSERT_EQ(component.SendByGet(text), 1);
  ASSERT_TRUE(runComponent(&component));
  EXPECT_EQ(observer.calls, Calls{"failure 15 49"});
  ASSERT_EQ(service.requests().size(), 1u);
  // This proves that the password really travelled; otherwise the log checks would also pass for a
  // request that had lost it.
  EXPECT_NE(service.requests()[0].find("fields=ok"), std::string::npos) << service.requests()[0];
  EXPECT_EQ(service.log().find(kPassword), std::string::npos);
  EXPECT_EQ(engine.all().find(kPassword), std::string::npos);
  for (const kestrhost::LogLine& line : android.lines()) EXPECT_EQ(line.text.find(kPassword), std::string::npos);
}

}  // namespace
