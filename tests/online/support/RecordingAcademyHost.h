// A game for the weekly challenge to talk to: a car catalogue of 50 cars whose index is
// the id + 100, 12 tracks, the game's time format, and a record of the Flash calls and the
// preview cars it was handed. Installed for the test's lifetime.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "online/web/OrbixAcademyHost.h"

namespace onlinetest {

class RecordingAcademyHost : public online::OrbixAcademyHost {
 public:
  RecordingAcademyHost() { online::SetAcademyHost(this); }
  ~RecordingAcademyHost() override { online::SetAcademyHost(nullptr); }

  int GetCarCount() override { return 50; }
  int GetCarIdxFromId(int id) override { return id + 100; }
  int GetTrackCount() override { return 12; }
  std::string FormatPrecisionTime(unsigned int ms) override {
    char out[32];
    std::snprintf(out, sizeof(out), "%02d:%02d.%03d", static_cast<int>(ms / 60000), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
    return out;
  }
  // "file path function (a, b, 1, ...)": strings quoted, numbers as integers.
  void SWFInvokeASCallback(int file, const char* path, const char* function, const online::FlashValue* values,
                           int count) override {
    std::string call = std::to_string(file) + " " + path + " " + function + " (";
    for (int i = 0; i < count; ++i) {
      if (i > 0) call += ", ";
      call += values[i].isString ? "\"" + values[i].text + "\"" : std::to_string(static_cast<int>(values[i].number));
    }
    calls.push_back(call + ")");
  }
  std::string GetCurrentStateName() override { return stateName; }
  void SetAcademyCar(int index) override { academyCars.push_back(index); }

  std::vector<std::string> calls;
  std::vector<int> academyCars;
  std::string stateName = "GS_MenuMain";
};

}  // namespace onlinetest
