/*
 * Moves car construction from other threads onto the render thread and hands the result back.
 * Build queues a pointer to a Request on its own stack and sleeps until that request is marked
 * done, which keeps the Request alive meanwhile. RunPending takes requests in arrival order,
 * stores each car and wakes the waiters. One mutex guards the list, the closing flag and the
 * results.
 */
#include "game/car/RaceCarBuildQueue.h"

#include "game/car/RaceCar.h"

RaceCarBuildQueue::RaceCarBuildQueue(std::thread::id renderThread) : m_renderThread(renderThread) {}

RaceCarBuildQueue::~RaceCarBuildQueue() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_closing = true;
  for (Request* request : m_pending) request->done = true;
  m_pending.clear();
  m_doneSignal.notify_all();
}

RaceCar* RaceCarBuildQueue::Construct(const RaceCarBuildArgs& args, bool* abort) {
  return new RaceCar(args.carIndex, args.scene, args.raceIndex, args.fullTextures, eControlType(args.control),
                     args.lowDetail, args.withDecal, args.tuning, args.sponsor, args.info, abort);
}

RaceCar* RaceCarBuildQueue::Build(const RaceCarBuildArgs& args, bool* abort) {
  if (std::this_thread::get_id() == m_renderThread) return Construct(args, abort);
  Request request{args, abort, nullptr, false};
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_closing) return nullptr;
  m_pending.push_back(&request);
  // The predicate tests this request alone, because notify_all wakes every waiter whichever car
  // was finished.
  m_doneSignal.wait(lock, [&request] { return request.done; });
  return request.car;
}

int RaceCarBuildQueue::RunPending() {
  int taken = 0;
  for (;;) {
    Request* request = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_pending.empty()) return taken;
      request = m_pending.front();
      m_pending.pop_front();
    }
    ++taken;
    // The mutex is free during construction, so other threads can go on queueing.
    RaceCar* car = request->abort && *request->abort ? nullptr : Construct(request->args, request->abort);
    std::lock_guard<std::mutex> lock(m_mutex);
    request->car = car;
    request->done = true;
    m_doneSignal.notify_all();
  }
}
