// The level objects' view of the cars for drivers whose cars are numbers, not objects:
// every car value answers neutrally (at the origin, still, no lap, no collision), so the
// objects' own rules run without a race. Derive to give chosen cars positions.
#pragma once

#include "game/objects/ObjectWorld.h"

namespace kestrtest {

struct NeutralObjectCars : ObjectCars {
  bool IsPlayerCar(RaceCar*) override { return false; }
  vec Position(RaceCar*) override { return vec(); }
  float Heading(RaceCar*) override { return 0; }
  int Gear(RaceCar*) override { return 0; }
  int CurrentLap(RaceCar*) override { return 0; }
  bool CollidesWithBox(RaceCar*, const CCollisionBody&) override { return false; }
  void StartPowerBoost(RaceCar*, int) override {}
  void AddAlongVelocity(RaceCar*, float) override {}
  float Nitro(RaceCar*) override { return 0; }
  void SetNitro(RaceCar*, float) override {}
  void AddCollectedCash(RaceCar*, float) override {}
  float Speed(RaceCar*) override { return 0; }
  int RaceTime(RaceCar*) override { return 0; }
  int Rank(RaceCar*) override { return 0; }
  strova::core::stringc RankText(RaceCar*) override { return {}; }
  int CheckpointCounter(RaceCar*) override { return 0; }
  void SetCheckpointCounter(RaceCar*, int) override {}
  int LapReferenceTime(RaceCar*) override { return 0; }
  int CollectedItems(RaceCar*) override { return 0; }
  void SetCollectedItems(RaceCar*, int) override {}
  int NavLine(LogicCar*) override { return -1; }
  float DistanceWithPos(LogicCar*, int, int, const vec&) override { return 0; }
  strova::scene::ISceneNode* SceneNode(LogicCar*) override { return nullptr; }
};

}  // namespace kestrtest
