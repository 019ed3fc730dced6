// AsBroadcaster run as scripts: the weak listener list, delivery over a copy of it, and
// broadcasts issued from inside a delivery, which wait for the current one to finish.
#include "case_table.h"
#include "clip_movie.h"

namespace {

using namespace swfcore;
using scripttest::traced;

// Most scripts start from the same source object and three listeners that trace their name and
// what they hear, so the traced lines show who was called, in what order and with which arguments.
// The table cases run one after another on a rebuilt fixture. The later tests keep one movie alive
// across steps: one collects garbage between two broadcasts, the other broadcasts twice to check
// that the nesting cap applies to each outer broadcast.
class Broadcaster : public scripttest::ClipMovie {};

// Listeners that trace their name and the message they hear.
const char* kListeners = R"(
var src = {};
AsBroadcaster.initialize(src);
function hearer(name) {
  var o = {};
  o.name = name;
  o.onMsg = function (a, b) { trace(this.name + ' ' + a + ' ' + b); };
  return o;
}
var l1 = hearer('l1'); var l2 = hearer('l2'); var l3 = hearer('l3');
)";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final newline adds no empty line and empty text gives no lines, while an empty line in the
  // middle is kept.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct BroadcastCase {
  const char* name;
  std::string script;
  std::string expected;  // the traced lines, one per line
};

TEST_F(Broadcaster, DeliveryOrderAddingRemovingAndNesting) {
  // Delivery walks a copy: l2, removed while l1 handles 'a', still hears it, and l3, added then,
  // first hears 'b'. Nested broadcasts queue up, so l2 hears outer before anyone hears first.
  // Removing l1 frees slot 0, where l4 goes, ahead of l2 and l3. Arguments that were not sent
  // trace as undefined.
  const std::vector<BroadcastCase> cases = {
      {"twice added, called once", "src.addListener(l1); src.addListener(l1); src.broadcastMessage('onMsg', 1, 2);"
                                   "trace(src._listeners.length);",
       "l1 1 2\n1"},
      {"removed during the broadcast, still called",
       "l1.onMsg = function () { trace('l1'); src.removeListener(l2); src.addListener(l3); };"
       "src.addListener(l1); src.addListener(l2); src.broadcastMessage('onMsg', 'a');"
       "src.broadcastMessage('onMsg', 'b');",
       "l1\nl2 a undefined\nl1\nl3 b undefined"},
      {"nested broadcasts after the current one, in the order they were issued",
       "l1.onMsg = function (a) { trace('l1 ' + a); if (a == 'outer') { src.broadcastMessage('onMsg', 'first', 1);"
       "src.broadcastMessage('onMsg', 'second', 2); } };"
       "src.addListener(l1); src.addListener(l2); src.broadcastMessage('onMsg', 'outer');",
       "l1 outer\nl2 outer undefined\nl1 first\nl2 first 1\nl1 second\nl2 second 2"},
      {"a name that is no string calls the empty name",
       "l1[''] = function (a) { trace('empty ' + a); }; src.addListener(l1); src.broadcastMessage(5, 'x');",
       "empty x"},
      {"a freed slot is refilled first",
       "src.addListener(l1); src.addListener(l2); src.addListener(l3); src.removeListener(l1);"
       "trace(src._listeners[0].name + ' ' + src._listeners.length + ' ' + src._listeners[7]);"
       "var l4 = hearer('l4'); src.addListener(l4); src.broadcastMessage('onMsg', 0);"
       "var keys = ''; for (k in src._listeners) { keys = keys + k; } trace(keys);",
       "l2 2 null\nl4 0 undefined\nl2 0 undefined\nl3 0 undefined\n210"},
      {"listeners of another kind and misuse",
       "src.addListener(); src.addListener(null); src.addListener(5); src.removeListener(); src.broadcastMessage();"
       "trace(src._listeners.length + ' ' + src._listeners.LENGTH);",
       "0 0"},
      {"initialize again starts an empty list",
       "src.addListener(l1); AsBroadcaster.initialize(src); src.broadcastMessage('onMsg'); trace(src._listeners.length);"
       "AsBroadcaster.initialize(); AsBroadcaster.initialize(src, 1); AsBroadcaster.initialize(5);",
       "0"},
      {"an overwritten list makes the methods do nothing",
       "src._listeners = {}; src.addListener(l1); src.broadcastMessage('onMsg', 1); trace(src._listeners.length);",
       "undefined"},
  };
  for (const BroadcastCase& c : cases) {
    const std::vector<std::string> lines = run_clips(kListeners + c.script);
    EXPECT_EQ(lines, lines_of(c.expected)) << c.name;
    // Rebuilds the fixture so that no listeners or script variables pass into the next case; the
    // last SetUp is matched by the TearDown gtest runs itself.
    MovieFixture::TearDown();
    SetUp();
  }
}

TEST_F(Broadcaster, AListenerNothingElseHoldsStopsHearingAfterACollection) {
  run_clips(std::string(kListeners) +
            "src.addListener(l1); src.addListener(hearer('temp')); l1 = undefined;"
            "var kept = hearer('kept'); src.addListener(kept);"
            "_root.again = function () { src.broadcastMessage('onMsg', 'again'); trace(src._listeners.length); };"
            "_root.again();");
  // Dropping the last reference is not enough: l1 and temp are heard until a collection runs, and
  // the length is still 3.
  EXPECT_EQ(traced(), lines_of("l1 again undefined\ntemp again undefined\nkept again undefined\n3"));
  // Emptied so that the second check sees just what was traced after the collection.
  traced().clear();
  collect();
  root_clip()->call_method("again", nullptr, 0);
  EXPECT_EQ(traced(), lines_of("kept again undefined\n1"));
}

// Without the cap the queue refills on every delivery and the call never returns.
TEST_F(Broadcaster, AListenerThatAlwaysBroadcastsAgainIsCutOff) {
  run_clips(
      "var src = {}; AsBroadcaster.initialize(src); var n = 0;"
      "var echo = {}; echo.onMsg = function () { n = n + 1; src.broadcastMessage('onMsg'); };"
      "src.addListener(echo); src.broadcastMessage('onMsg'); trace(n); src.broadcastMessage('onMsg'); trace(n);");
  // The outer broadcast and 10000 nested ones make 10001 deliveries. The second call adds another
  // 10001, so the count begins anew and nothing queued is left over from the first.
  EXPECT_EQ(traced(), (std::vector<std::string>{"10001", "20002"}));
  EXPECT_TRUE(logged("more than 10000 nested broadcasts"));
}

}  // namespace
