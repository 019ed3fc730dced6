// A mixer scenario run twice: through the shipped output driver, and through the numpy model
// of the mix (tools/mix_model.py, run by /usr/bin/python3); the two outputs are compared.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "driver/DriverAndroid.h"

namespace wumtest {

struct MixSourceSpec {
  int channels = 1;
  int rate = 44100;
  int buffers = 3;
  int relative = 1;
  float pos[3] = {0, 0, 0};
  float vel[3] = {0, 0, 0};
  float dir[3] = {0, 0, 0};
  float ref = 1.0f, roll = 1.0f, inner = 360.0f, outer = 360.0f, outerGain = 0.0f;
  float max = 3.4028234663852886e38f;
};

struct MixListenerSpec {
  float pos[3] = {0, 0, 0};
  float vel[3] = {0, 0, 0};
  float fwd[3] = {0, 0, -1};
  float up[3] = {0, 1, 0};
  float doppler = 1.0f;
  float speed = 34.029f;
  int model = 6;
};

class MixScenario {
 public:
  MixSourceSpec& addSource() {
    m_sources.emplace_back();
    return m_sources.back();
  }
  MixSourceSpec& sources(int i) { return m_sources[static_cast<size_t>(i)]; }
  MixListenerSpec listener;
  void fill(int n) { m_steps.push_back({"fill", 0, n, 0.0f, {}}); }
  void upload(int src, std::vector<int16_t> data) { m_steps.push_back({"upload", src, 0, 0.0f, std::move(data)}); }
  void play(int src) { m_steps.push_back({"play", src, 0, 0.0f, {}}); }
  void pause(int src) { m_steps.push_back({"pause", src, 0, 0.0f, {}}); }
  void stop(int src) { m_steps.push_back({"stop", src, 0, 0.0f, {}}); }
  void gain(int src, float v) { m_steps.push_back({"gain", src, 0, v, {}}); }
  void pitch(int src, float v) { m_steps.push_back({"pitch", src, 0, v, {}}); }
  void freeDisposable(int src, int bytes) { m_steps.push_back({"free", src, bytes, 0.0f, {}}); }
  void offset(int src) { m_steps.push_back({"offset", src, 0, 0.0f, {}}); }

  // The results through the driver: each fill's samples, each disposal's (slots, bytes).
  std::vector<std::vector<int>> runDriver(wum::DriverAndroid& driver);
  // The same through the model; empty when the model could not run.
  std::vector<std::vector<int>> runModel() const;

 private:
  struct Step {
    std::string op;
    int src;
    int n;
    float v;
    std::vector<int16_t> data;
  };
  std::string json() const;
  std::vector<MixSourceSpec> m_sources;
  std::vector<Step> m_steps;
  std::deque<std::vector<int16_t>> m_kept;  // uploaded blocks stay alive while borrowed
};

// A sine of `frames` frames (all channels alike, or left/right in opposite phase).
std::vector<int16_t> sineFrames(int frames, int channels, double hz, int rate, double amplitude);

}  // namespace wumtest
