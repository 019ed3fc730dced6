// Scripts as text, compiled into a written movie's first frame and run on the device's
// frame loop (null driver, test clocks); what the script traced comes back line by line,
// beside the error lines the player logged meanwhile.
//
//   std::vector<std::string> lines = run("trace('abc'.charAt(1));");   // {"b"}
#pragma once

#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../movie_fixture.h"
#include "IDevice.h"
#include "ITimer.h"
#include "base/bx_random.h"
#include "base/bx_timer.h"
#include "createDevice.h"
#include "os/Timer.h"
#include "support/ScriptCompiler.h"
#include "support/SwfWriter.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/tag_table.h"
#include "video/driver/IVideoDriver.h"

namespace scripttest {

inline std::vector<std::string>& traced() {
  static std::vector<std::string> s_lines;
  return s_lines;
}

inline void capture_trace(bool error, const char* text) {
  std::string line(text ? text : "");
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (error) errors().push_back(line);
  else traced().push_back(line);
}

inline long long& wall_us() {
  static long long s_us = 0;
  return s_us;
}
inline void wall_clock(struct timeval* now) {
  now->tv_sec = static_cast<time_t>(wall_us() / 1000000);
  now->tv_usec = static_cast<suseconds_t>(wall_us() % 1000000);
}
inline int64_t& systime_seconds() {
  static int64_t s_seconds = 0;
  return s_seconds;
}
inline int64_t test_seconds() { return systime_seconds(); }
inline void test_wall(int64_t* seconds, int64_t* microseconds) {
  *seconds = wall_us() / 1000000;
  *microseconds = wall_us() % 1000000;
}

class ScriptMovie : public MovieFixture {
 protected:
  // The fixed second the player and the scripts' Dates read (2026-03-29 00:30 UTC).
  static constexpr int64_t kSeconds = 1774744200;

  void SetUp() override {
    systime_seconds() = kSeconds;
    wall_us() = 7000000000LL;
    swfcore::bx_timer::set_clocks(&test_wall, &test_seconds);
    strova::os::Timer::setWallClock(&wall_clock);
    ScriptFixture::SetUp();
    ensure_loaders_registered();
    traced().clear();
    swfcore::register_log_callback(&capture_trace);
  }
  void TearDown() override {
    MovieFixture::TearDown();
    swfcore::bx_timer::set_clocks(nullptr, nullptr);
    strova::os::Timer::setWallClock(nullptr);
    strova::os::Timer::reset();
  }

  // Compiles the script into frame 1 of a movie of the SWF version and runs two frames.
  std::vector<std::string> run(const std::string& source, int version = 8) {
    kestrtest::ScriptCompiler compiler;
    std::vector<unsigned char> code = compiler.compile(source);
    EXPECT_FALSE(code.empty()) << compiler.error() << "\n" << source;
    return run_code(code, version);
  }

  std::vector<std::string> run_code(const std::vector<unsigned char>& code, int version = 8) {
    traced().clear();
    kestrtest::SwfHeader header;
    header.version = version;
    header.frame = {0, 480 * 20, 0, 320 * 20};
    header.frameRate = 30 << 8;
    load_movie({{12, code}, {1, {}}, {1, {}}}, header);
    stage = movie->create_instance();
    return play();
  }

  // Runs the stage's frames on the device loop until something was traced (two at most).
  std::vector<std::string> play() {
    traced().clear();
    EXPECT_NE(stage, nullptr);
    if (!stage) return {};
    strova::IDevice* device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320),
                                                   16, false, true, false, nullptr);
    EXPECT_NE(device, nullptr);
    if (!device) return {};
    unsigned last = device->getTimer()->getTime();
    for (int step = 1; step <= 2 && traced().empty(); ++step) {
      wall_us() += 1000000LL / 30;
      EXPECT_TRUE(device->run());
      const unsigned now = device->getTimer()->getTime();
      device->getVideoDriver()->beginScene();
      stage->advance((now - last) / 1000.0f, false);
      stage->display();
      device->getVideoDriver()->endScene();
      last = now;
    }
    device->drop();
    return traced();
  }
};

}  // namespace scripttest
