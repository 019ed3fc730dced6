// A sound handler that plays nothing and records every call as one line of text, so that
// tests of script sound objects see what reached the handler and in which order.
//
//   kestrtest::RecordingSoundHandler h;  swfcore::set_sound_handler(&h);
//   ... h.calls == {"play 3 2", "volume 3 50"}
#pragma once

#include <string>
#include <vector>

#include "swfcore/sound_handler.h"

namespace kestrtest {

class RecordingSoundHandler : public swfcore::sound_handler {
 public:
  int make_sound(const void*, int, int, int, int, bool) override { return next_id++; }
  int load_sound(const char* url) override {
    calls.push_back(std::string("load ") + (url ? url : ""));
    return load_result;
  }
  void append_sound(int, const void*, int) override {}
  void play_sound(int id, int loops) override { add("play", id, loops); }
  void set_volume(int id, int volume) override { add("volume", id, volume); }
  void stop_sound(int id) override { add("stop", id); }
  void stop_all_sounds() override { calls.push_back("stop all"); }
  void delete_sound(int id) override { add("delete", id); }
  bool is_usable() const override { return usable; }
  void pause(int, bool) override {}
  int get_position(int id) override { return id * 10 + 7; }

  std::vector<std::string> calls;
  int load_result = 5;  // the id the next load_sound gives
  int next_id = 0;
  bool usable = true;

 private:
  void add(const char* what, int a) { calls.push_back(std::string(what) + " " + std::to_string(a)); }
  void add(const char* what, int a, int b) {
    calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
  }
};

}  // namespace kestrtest
