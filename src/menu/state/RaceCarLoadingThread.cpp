/*
 * Builds the carousel's cars and keeps them in a cache that owns them. reset() stores a request
 * and may find its car in the cache at once; operator() then drops cars away from the target,
 * publishes the target through the result and the done flag, and goes on to the neighbours. A
 * build is discarded when the abort flag is set, and the run stops when the request id no longer
 * matches. At teardown wait(), manage() and clear() are called in that order.
 */
#include "menu/state/RaceCarLoadingThread.h"

#include <mutex>

#include "IDevice.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"
#include "task/CTaskManager.h"
#include "video/driver/IVideoDriver.h"

RaceCarLoadingThread raceCarLoadingFunctor;
strova::thread::CMutex RaceCarsLoadingThreadLock;

namespace {

typedef std::lock_guard<strova::thread::CMutex> Hold;

RaceCar* BuildCarousel(int carIndex, TrackScene* track, int trackIndex, eControlType control, bool* abort) {
  return new RaceCar(carIndex, track, trackIndex, true, control, false, true, nullptr, -1, nullptr, abort);
}

RaceCarLoadingThread::CarBuilder s_builder = BuildCarousel;

void Destroy(RaceCar* car) {
  // The loader runs on the render thread, which is the thread that runs graphics tasks:
  // a graphics task pushed and waited for here would never run, so the car goes at once.
  delete car;
}

}  // namespace

// Null brings back the carousel's own builder.
void RaceCarLoadingThread::SetCarBuilder(CarBuilder builder) { s_builder = builder ? builder : BuildCarousel; }

void MoveCarToNode(RaceCar* car, strova::scene::ISceneNode* node) {
  if (!car || !car->m_node || !node) return;
  // The node's transform is refreshed before it is read, otherwise the car could be put where the
  // marker used to be.
  node->updateAbsolutePosition(false);
  const strova::core::CMatrix4<float>& m = node->getAbsoluteTransformation();
  car->m_node->setPosition(m.getTranslation());
  car->m_node->setRotation(strova::core::quaternion(m));
}

void DisplayCarDriver(RaceCar* car, bool visible) {
  if (!car) return;
  // The wish is recorded on the car even when it has no driver mesh.
  car->m_driverVisible = visible;
  if (strova::scene::ISceneNode* driver = car->GetMeshNode(RaceCar::MESH_DRIVER)) driver->setVisible(visible);
}

RaceCarLoadingThread::RaceCarLoadingThread()
    : m_requestId(0), _marker(nullptr), _target(0), _track(nullptr), _trackIndex(0), _controlType(CONTROL_DISPLAY),
      _lowRes(false), _taskUID(0), _raceCar(nullptr), _started(false), _isDone(false), _abort(false),
      _removeUnused(false) {}

void RaceCarLoadingThread::reset(strova::scene::ISceneNode* marker, const int* sortedList, int count, int target,
                                 TrackScene* track, int trackIndex, eControlType control, bool lowRes, int requestId) {
  Hold hold(RaceCarsLoadingThreadLock);
  _marker = marker;
  // A null list or a count of 0 or less gives an empty list, for which operator() returns without
  // building.
  _sortedList.assign(sortedList, sortedList + (sortedList && count > 0 ? count : 0));
  _target = target;
  _track = track;
  _trackIndex = trackIndex;
  _controlType = control;
  _lowRes = lowRes;
  _raceCar = nullptr;
  _started = false;
  _isDone = false;
  _taskUID = requestId;
  m_requestId = requestId;
  const int n = static_cast<int>(_sortedList.size());
  bool useful = false;
  for (const Entry& entry : _cache) {
    if (entry.first == _target) {
      // A cached target is available from getRaceCar() at once, but the done flag stays false
      // until operator() runs.
      _raceCar = entry.second;
      return;
    }
    // Neighbours wrap around the list: with 5 cars and target 0 they are 1 and 4.
    if (n > 0 && (entry.first == (_target + 1) % n || entry.first == (_target - 1 + n) % n)) useful = true;
  }
  // Nothing cached is the target or next to it, so a build still under way is told to give up.
  if (!useful) _abort = true;
}

bool RaceCarLoadingThread::Cached(int position) const {
  for (const Entry& entry : _cache)
    if (entry.first == position) return true;
  return false;
}

RaceCar* RaceCarLoadingThread::Build(int position) {
  // The builder gets the address of the abort flag, so it can notice an abort during the build. A
  // car finished after an abort is destroyed, and the null result ends the run.
  RaceCar* car = s_builder(_sortedList[position], _track, _trackIndex, _controlType, &_abort);
  if (_abort) {
    Destroy(car);
    return nullptr;
  }
  return car;
}

// Leaves the car hidden on the marker; operator() shows only the target, so the neighbours wait
// unseen.
void RaceCarLoadingThread::Place(RaceCar* car) {
  DisplayCarDriver(car, false);
  if (car->m_node) {
    car->m_node->setName("SelectableMenuCar");
    car->m_node->setVisible(false);
  }
  MoveCarToNode(car, _marker);
  car->m_flags &= ~7u;
}

void RaceCarLoadingThread::operator()() {
  if (!Current()) return;
  const int n = static_cast<int>(_sortedList.size());
  if (_target < 0 || _target >= n) return;
  {
    Hold hold(RaceCarsLoadingThreadLock);
    _raceCar = nullptr;
    // reset() or wait() may have left the flag set. Without clearing it, Build() would throw away
    // every new car.
    _abort = false;
    _started = true;
    _isDone = false;
    // A cached target is published before any car is dropped or built.
    for (const Entry& entry : _cache) {
      if (entry.first != _target) continue;
      _raceCar = entry.second;
      _isDone = true;
      _started = false;
      MoveCarToNode(_raceCar, _marker);
      if (_raceCar->m_node) _raceCar->m_node->setVisible(true);
      _raceCar->m_flags &= ~7u;
      break;
    }
  }
  // The index moves on only past a kept entry, because erasing shifts the next one into its place.
  for (size_t i = 0; i < _cache.size();) {
    if (_cache[i].first >= _target - 1 && _cache[i].first <= _target + 1) {
      ++i;
      continue;
    }
    RaceCar* dropped = _cache[i].second;
    {
      Hold hold(RaceCarsLoadingThreadLock);
      // The entry leaves the cache under the lock before its car is deleted, so the cache does not
      // hold a dead pointer.
      _cache.erase(_cache.begin() + static_cast<long>(i));
    }
    if (dropped != _raceCar) delete dropped;
    _removeUnused = true;
  }
  if (!Current()) return;
  if (!Cached(_target)) {
    RaceCar* car = Build(_target);
    if (!car) return;
    Hold hold(RaceCarsLoadingThreadLock);
    _cache.push_back(Entry(_target, car));
    Place(car);
    // If the request is stale, the new car stays cached and hidden and the result is not touched.
    if (!Current()) return;
    _raceCar = car;
    _isDone = true;
    _started = false;
    if (car->m_node) car->m_node->setVisible(true);
  }
  const int neighbours[2] = {(_target - 1 + n) % n, (_target + 1) % n};
  for (int position : neighbours) {
    if (!Current()) return;
    // Covers short lists: with one car both neighbours are the target, and with two cars both are
    // the same position, so the second pass finds it cached.
    if (position == _target || Cached(position)) continue;
    RaceCar* car = Build(position);
    if (!car) return;
    Hold hold(RaceCarsLoadingThreadLock);
    _cache.push_back(Entry(position, car));
    Place(car);
  }
  Hold hold(RaceCarsLoadingThreadLock);
  if (!Current()) return;
  _isDone = true;
  _started = false;
  // Runs after the neighbours are built, so resources that dropped cars shared with the new ones
  // are in use again by now. It is skipped when no car was dropped.
  if (_removeUnused) {
    _removeUnused = false;
    if (strova::IDevice* device = GetGameDevice())
      if (strova::video::IVideoDriver* driver = device->getVideoDriver()) driver->removeUnused();
  }
}

RaceCar* RaceCarLoadingThread::getRaceCar() {
  Hold hold(RaceCarsLoadingThreadLock);
  return _raceCar;
}

bool RaceCarLoadingThread::isDone() {
  Hold hold(RaceCarsLoadingThreadLock);
  return _isDone;
}

bool RaceCarLoadingThread::started() {
  Hold hold(RaceCarsLoadingThreadLock);
  return _started;
}

void RaceCarLoadingThread::wait() {
  strova::task::CTaskManager& tasks = strova::task::CTaskManager::getInstance();
  strova::IDevice* device = GetGameDevice();
  // Without a device no pending task can run here.
  while (device && tasks.hasPendingTask()) {
    // Set on every pass, since a run started by the device clears it.
    _abort = true;
    device->run();
    device->sleep(1, false);
  }
}

// Settles who deletes the car: a cached one stays with the cache until it is evicted or clear()
// runs, while any other is deleted here. The caller must drop its pointer when this returns false.
bool RaceCarLoadingThread::manage(RaceCar* car) {
  if (!car) return false;
  for (const Entry& entry : _cache) {
    if (entry.second != car) continue;
    if (car->m_node) car->m_node->remove();
    return true;
  }
  delete car;
  return false;
}

void RaceCarLoadingThread::clear() {
  while (!_cache.empty()) {
    delete _cache.front().second;
    Hold hold(RaceCarsLoadingThreadLock);
    _cache.erase(_cache.begin());
  }
  Hold hold(RaceCarsLoadingThreadLock);
  // The result may point to a car just deleted, so it is reset as well.
  _raceCar = nullptr;
}
