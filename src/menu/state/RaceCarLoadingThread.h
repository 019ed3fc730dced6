// The car carousel's loader: builds the selected car and its two neighbours and keeps
// them in a cache of (carousel position, car). It runs synchronously on the render
// thread each time a car is selected; its mutex guards the cache and the result.
//
//   loader.reset(marker, sorted, pos, nullptr, 0, CONTROL_TYPE_MENU, false, ++requestId);
//   RaceCar* car = loader.getRaceCar();   // a cached car, or null
//   loader();                             // builds what is missing
//   if (loader.isDone()) car = loader.getRaceCar();
#pragma once

#include <utility>
#include <vector>

#include "game/car/RaceCar.h"
#include "thread/CMutex.h"

class TrackScene;

class RaceCarLoadingThread {
 public:
  typedef std::pair<int, RaceCar*> Entry;
  // Builds the car of a catalogue index; the carousel's own by default, replaceable for tests.
  typedef RaceCar* (*CarBuilder)(int carIndex, TrackScene* track, int trackIndex, eControlType control, bool* abort);

  RaceCarLoadingThread();

  void reset(strova::scene::ISceneNode* marker, const int* sortedList, int count, int target, TrackScene* track,
             int trackIndex, eControlType control, bool lowRes, int requestId);
  void operator()();
  RaceCar* getRaceCar();
  bool isDone();
  bool started();
  void stop() { _started = false; }
  // Keeps the engine device running until no engine task is pending; a build under way gives up.
  void wait();
  // True (the node detached) when the car is cached; otherwise deletes it.
  bool manage(RaceCar* car);
  void clear();

  const std::vector<Entry>& Cache() const { return _cache; }
  bool Aborted() const { return _abort; }
  static void SetCarBuilder(CarBuilder builder);

  int m_requestId;

 private:
  bool Current() const { return m_requestId == _taskUID; }
  bool Cached(int position) const;
  RaceCar* Build(int position);
  void Place(RaceCar* car);

  strova::scene::ISceneNode* _marker;
  std::vector<int> _sortedList;
  int _target;
  TrackScene* _track;
  int _trackIndex;
  eControlType _controlType;
  bool _lowRes;
  int _taskUID;
  RaceCar* _raceCar;
  bool _started;
  bool _isDone;
  bool _abort;
  bool _removeUnused;
  std::vector<Entry> _cache;
};

extern RaceCarLoadingThread raceCarLoadingFunctor;
extern strova::thread::CMutex RaceCarsLoadingThreadLock;

// Places a car's scene node at a node's absolute position and rotation.
void MoveCarToNode(RaceCar* car, strova::scene::ISceneNode* node);
// Shows or hides the driver mesh of a car.
void DisplayCarDriver(RaceCar* car, bool visible);
