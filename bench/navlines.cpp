// The navigation lines' segment search and the weather's per-frame update, each against a
// plain reference in the same run:
//   GetClosestSegmentToPos on a 400-point line against a brute-force loop over the same
//   points (the nearest point by 3D distance): goal within 3 times the loop;
//   UpdateWeather of 500 drops against a memcpy of the drop vertex array; the update's
//   share of a 33 ms frame is printed as well: goal under 1 %.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "game/world/CWeatherManager.h"
#include "game/world/NavLineManager.h"

using strova::core::vector3df;

namespace {

const int POSITIONS = 1000;

struct SLines {
  NavLineManager Manager;
  std::vector<vector3df> Points;
  std::vector<vector3df> Positions;

  SLines() {
    std::mt19937 rng(400);
    std::uniform_real_distribution<float> noise(-0.2f, 0.2f), height(-100, 300);
    for (int i = 0; i < 400; ++i) {
      const float a = 6.2831855f * static_cast<float>(i) / 400;
      const float r = 20000 * (1 + noise(rng));
      Points.push_back(vector3df(r * std::cos(a), height(rng), r * std::sin(a)));
    }
    Manager.AdoptNavLine(new NavLine(0, 0, "CENTER_ROUTE", NAVLINE_CENTER_ROUTE, Points));
    std::uniform_real_distribution<float> at(-25000, 25000);
    for (int i = 0; i < POSITIONS; ++i) Positions.push_back(vector3df(at(rng), 0, at(rng)));
  }
  ~SLines() { Manager.Uninit(); }
};

SLines& lines() {
  static SLines s;
  return s;
}

void BM_ClosestSegment(benchmark::State& state) {
  SLines& s = lines();
  for (auto _ : state) {
    int sum = 0;
    for (const vector3df& p : s.Positions) sum += s.Manager.GetClosestSegmentToPos(0, p).first;
    benchmark::DoNotOptimize(sum);
  }
}

void BM_BruteForceNearestPoint(benchmark::State& state) {
  SLines& s = lines();
  for (auto _ : state) {
    int sum = 0;
    for (const vector3df& p : s.Positions) {
      int best = 0;
      float bestDistance = p.getDistanceFromSQ(s.Points[0]);
      for (size_t i = 1; i < s.Points.size(); ++i) {
        const float d = p.getDistanceFromSQ(s.Points[i]);
        if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
      }
      sum += best;
    }
    benchmark::DoNotOptimize(sum);
  }
}

CWeatherManager& weather() {
  static CWeatherManager* w = [] {
    // Rain as the track loading sets it, without the ambience (no sound engine here).
    CWeatherManager* m = CWeatherManager::ManageInstance(false);
    m->m_type = CWeatherManager::WEATHER_RAIN;
    m->m_windAngle = 90 * 3.1415927f / 180;
    m->m_windSpeed = 3;
    m->Enable();
    return m;
  }();
  return *w;
}

void BM_UpdateWeather(benchmark::State& state) {
  CWeatherManager& w = weather();
  for (auto _ : state) {
    w.UpdateWeather(33, 150);
    benchmark::DoNotOptimize(w.m_dropVertices[0]);
  }
}

void BM_MemcpyDropVertices(benchmark::State& state) {
  CWeatherManager& w = weather();
  static sWeatherVertex copy[3 * CWeatherManager::MAX_DROPS];
  for (auto _ : state) {
    std::memcpy(copy, w.m_dropVertices, sizeof(copy));
    benchmark::DoNotOptimize(copy[0]);
    benchmark::ClobberMemory();
  }
}

// The update's share of a 33 ms frame, timed over many frames.
void PrintWeatherFrameShare() {
  CWeatherManager& w = weather();
  const int frames = 2000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) w.UpdateWeather(33, 150);
  const double perFrame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
  std::printf("UpdateWeather: %.4f ms a frame, %.3f %% of a 33 ms frame, goal < 1 %%\n", perFrame, 100 * perFrame / 33);
}

}  // namespace

BENCHMARK(BM_ClosestSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceNearestPoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateWeather)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyDropVertices)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  PrintWeatherFrameShare();
  const int result = kestrbench::runWithMedianRatios(
      argc, argv, {{"BM_ClosestSegment", "BM_BruteForceNearestPoint", 3.0}, {"BM_UpdateWeather", "BM_MemcpyDropVertices", 0}});
  CWeatherManager::ManageInstance(true);
  return result;
}
