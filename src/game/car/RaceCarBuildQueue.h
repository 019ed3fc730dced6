// Race cars asked for by another thread (the garage carousel's loader) are built on the
// render thread: construction loads textures, builds materials and touches the scene,
// which only the render thread may do. The loader waits for its car; the abort flag it
// passes is still tested between the construction's steps, and a request aborted before
// the render thread reaches it is not built at all.
//
//   // loader thread
//   RaceCar* car = queue.Build(args, &abort);   // null when aborted before its turn
//   // render thread, once a frame
//   queue.RunPending();
//
// Build called on the render thread itself builds at once.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class RaceCar;
class TrackScene;
struct PlayerInfo;

struct RaceCarBuildArgs {
  int carIndex = 0;
  TrackScene* scene = nullptr;
  int raceIndex = 0;
  bool fullTextures = true;
  int control = 5;
  bool lowDetail = false;
  bool withDecal = true;
  int* tuning = nullptr;
  int sponsor = -1;
  PlayerInfo* info = nullptr;
};

class RaceCarBuildQueue {
 public:
  // The thread that calls RunPending; the constructing thread until set.
  explicit RaceCarBuildQueue(std::thread::id renderThread = std::this_thread::get_id());
  RaceCarBuildQueue(const RaceCarBuildQueue&) = delete;
  RaceCarBuildQueue& operator=(const RaceCarBuildQueue&) = delete;
  // Waits while requests are queued: their callers are released without a car.
  ~RaceCarBuildQueue();

  RaceCar* Build(const RaceCarBuildArgs& args, bool* abort);
  // Builds every request queued so far; returns how many were taken.
  int RunPending();

 private:
  struct Request {
    RaceCarBuildArgs args;
    bool* abort;
    RaceCar* car;
    bool done;
  };
  static RaceCar* Construct(const RaceCarBuildArgs& args, bool* abort);

  std::thread::id m_renderThread;
  std::mutex m_mutex;
  std::condition_variable m_doneSignal;
  std::deque<Request*> m_pending;
  bool m_closing = false;
};
