// Dates and Math.random on the test clocks: the local fields against python3's
// time.localtime in several zones, a zone change between two calls, the fields of a Date
// read while another thread uses the library's shared localtime buffer, and the random
// sequence against a python3 model of the process-wide generator.
#include <cstdlib>
#include <ctime>
#include <atomic>
#include <string>
#include <thread>

#include <kestrhost/log_capture.h>

#include "oracle_table.h"
#include "script_movie.h"
#include "swfcore/as/classes/as_date.h"

namespace {

using namespace swfcore;

class DateScripts : public scripttest::ScriptMovie {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    had_zone = zone != nullptr;
    if (zone) saved_zone = zone;
    ScriptMovie::SetUp();
  }
  void TearDown() override {
    if (had_zone) setenv("TZ", saved_zone.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    ScriptMovie::TearDown();
  }
  static void set_zone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  bool had_zone = false;
  std::string saved_zone;
};

const char* kFields =
    "function fields(d) { return d.getDate() + ' ' + d.getDay() + ' ' + d.getFullYear() + ' ' + d.getHours() + ' ' + "
    "d.getMilliseconds() + ' ' + d.getMinutes() + ' ' + d.getMonth() + ' ' + d.getSeconds() + ' ' + d.getTime() + "
    "' ' + d.getYear(); }\n";

// Berlin's clocks go forward at 01:00 UTC on 2026-03-29; the other zones have their own
// offsets, Chatham's of 45 minutes.
TEST_F(DateScripts, LocalFieldsFollowTheZoneAgainstPython) {
  const char* zones[] = {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Pacific/Chatham"};
  const int64_t seconds[] = {kSeconds, kSeconds + 3600, 1767225599, 1735689600, 951782400, 1000000000};
  std::vector<std::string> lines;
  for (const char* zone : zones) {
    set_zone(zone);
    for (int64_t s : seconds) {
      scripttest::systime_seconds() = s;
      const std::vector<std::string> traced = run(std::string(kFields) + "trace(fields(new Date()));");
      ASSERT_EQ(traced.size(), 1u);
      lines.push_back(std::string(zone) + "\t" + std::to_string(s) + "\t" + traced[0]);
      movie = nullptr;
      stage = nullptr;
    }
  }
  EXPECT_TRUE(scripttest::oracle_agrees("date", lines));
}

void set_zone_native(const fn_call& fn) {
  setenv("TZ", fn.arg(0).to_string(), 1);
}

TEST_F(DateScripts, OneDateFollowsAZoneChangeBetweenTwoCalls) {
  set_zone("UTC");
  as_value native;
  native.set_as_c_function(&set_zone_native);
  p->get_global()->set_member(bx_stringi("setZone"), native);
  const std::vector<std::string> traced =
      run("var d = new Date(); trace(d.getHours()); var t = d.getTime(); setZone('Asia/Kolkata'); "
          "trace(d.getHours()); trace(d.getMinutes()); trace(d.getTime() == t); trace(d.getTime() % 1000); "
          "var e = new Date(); trace(e.getTime() == t);"
          "var n = 0; for (k in d) { n = n + 1; } trace(n);"
          "new Date(2010, 1, 1);");
  // 00:30 UTC is 06:00 in Kolkata.
  EXPECT_EQ(traced, (std::vector<std::string>{"0", "6", "0", "true", "0", "true", "0"}));
  EXPECT_TRUE(logged("Additional parameters are not supported yet"));
}

// A getter on an object that is not a Date asserts and gives undefined.
TEST_F(DateScripts, GettersNeedADate) {
  kestrhost::LogCapture capture;
  EXPECT_EQ(run("var o = {}; o.f = new Date().getHours; trace(o.f());"), std::vector<std::string>{"undefined"});
  EXPECT_TRUE(capture.contains("ASSERT", "read_int_field"));
}

// The library's localtime writes one shared buffer; a Date's fields come from a buffer
// of their own, whatever another thread's localtime puts there meanwhile.
TEST_F(DateScripts, FieldsAreReadBesideAnotherThreadsLocaltime) {
  set_zone("UTC");
  std::atomic<bool> stop{false};
  std::thread other([&stop] {
    const time_t epoch = 0;
    while (!stop.load()) {
      std::tm* shared = std::localtime(&epoch);
      (void)shared;
    }
  });
  std::string script = "var d = new Date(); var ok = 0; var i = 0; while (i < 3000) { "
                       "if (d.getFullYear() == 2026) { if (d.getMonth() == 2) { ok = ok + 1; } } i = i + 1; } trace(ok);";
  const std::vector<std::string> traced = run(script);
  stop.store(true);
  other.join();
  EXPECT_EQ(traced, std::vector<std::string>{"3000"});
}

// The player's constructor draws (seconds & 0xFF) values and the frame advance one, then
// the script draws its hundred: the same values as the python3 model from the seed, and
// the same again when the draws repeat.
TEST_F(DateScripts, RandomFollowsTheProcessGenerator) {
  std::string script;
  for (int i = 0; i < 100; ++i) script += "trace(Math.random());\n";
  std::vector<std::vector<std::string>> runs;
  for (int attempt = 0; attempt < 2; ++attempt) {
    movie = nullptr;
    stage = nullptr;
    bx_random::seed_random(987654321u);
    p = new (swf::MEMHINT_DEFAULT) player(nullptr);
    runs.push_back(run(script));
    ASSERT_EQ(runs.back().size(), 100u);
  }
  EXPECT_EQ(runs[0], runs[1]);
  std::vector<std::string> lines = {std::to_string((kSeconds & 0xFF) + 1)};
  lines.insert(lines.end(), runs[0].begin(), runs[0].end());
  EXPECT_TRUE(scripttest::oracle_agrees("random", lines));
  for (const std::string& v : runs[0]) {
    const double x = std::atof(v.c_str());
    EXPECT_TRUE(x >= 0 && x <= 1) << v;
  }
}

}  // namespace
