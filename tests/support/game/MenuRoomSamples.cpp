#include "MenuRoomSamples.h"

#include "../GameEffectsWriter.h"
#include "SampleTrackScene.h"
#include "TrackSamples.h"

using strova::core::vector3df;

namespace kestrtest {

namespace {

const uint8_t kFloor[4] = {90, 90, 100, 255};
const uint8_t kWall[4] = {120, 110, 100, 255};

// The two walls: upright, 600 high, across the rows between places 1 and 4 and places 6 and 9.
struct SWall {
  float x0, x1, z;
};
const SWall kWalls[] = {{-1100, -500, 400}, {500, 1100, 1200}};

}  // namespace

vector3df newGaragePlace(int slot) {
  const int i = slot - 1;
  return vector3df(-800.0f + 800.0f * (i % 3), 0.0f, 800.0f * (i / 3));
}

std::vector<float> newGarageWallTriangles() {
  std::vector<float> t;
  for (const SWall& w : kWalls) {
    const float a[3] = {w.x0, 0, w.z}, b[3] = {w.x0, 600, w.z}, c[3] = {w.x1, 600, w.z}, d[3] = {w.x1, 0, w.z};
    for (const float* p : {a, b, c, a, c, d}) t.insert(t.end(), p, p + 3);
  }
  return t;
}

std::vector<unsigned char> newGarageSceneBytes() {
  SCollisionBuffer floor;
  floor.Material = "garage";
  addQuad(floor, vector3df(-3000, 0, -3000), vector3df(-3000, 0, 3000), vector3df(3000, 0, 3000),
          vector3df(3000, 0, -3000), kFloor);
  SCollisionBuffer walls;
  walls.Material = "garage";
  for (const SWall& w : kWalls)
    addQuad(walls, vector3df(w.x0, 0, w.z), vector3df(w.x0, 600, w.z), vector3df(w.x1, 600, w.z),
            vector3df(w.x1, 0, w.z), kWall);
  SSceneStaging staging;
  staging.Effect = &sampleSceneEffect();
  staging.Light = "garage_light";
  for (int slot = 1; slot <= 9; ++slot) {
    const vector3df at = newGaragePlace(slot);
    // The close-up looks down at the car from above its front, near enough that the car
    // fills the view and on this side of the walls between the rows, aimed above the car so
    // that it stands in the lower part of the view, under the movie's name and price.
    const vector3df cam = at + vector3df(0, 300, -330), aim = at + vector3df(0, 150, 0);
    const std::string name = "car" + std::to_string(slot) + "_node";
    staging.Places.push_back({name, {at.X, at.Y, at.Z}});
    staging.Cameras.push_back({name + "_cam", {cam.X, cam.Y, cam.Z}, {aim.X, aim.Y, aim.Z}});
  }
  staging.Places.push_back({"eyelevel_node", {0, 170, -1500}});
  return pieceSceneBytes("NewGarage", {{"collisionfloor_node", "", {floor}}, {"collisionwalls_node", "", {walls}}},
                         staging);
}

std::vector<unsigned char> unlockSceneBytes() {
  // A grey stand under the place where the page shows the unlocked car, (146, 41, 340): its
  // top at the place's height, where the car's tyres meet it.
  SCollisionBuffer stand;
  stand.Material = "unlock";
  const float top = 41;
  addQuad(stand, vector3df(-154, top, 40), vector3df(-154, top, 640), vector3df(446, top, 640), vector3df(446, top, 40),
          kFloor);
  SSceneStaging staging;
  staging.Effect = &sampleSceneEffect();
  staging.Light = "unlock_light";
  staging.Camera = "daec";
  // Far enough back that a car of the sample data's size fits the unlock movie's placeholder.
  const float eye[3] = {146, 479, -1180}, target[3] = {146, 41, 340};
  for (int k = 0; k < 3; ++k) {
    staging.CameraPosition[k] = eye[k];
    staging.CameraTarget[k] = target[k];
  }
  return pieceSceneBytes("unlock", {{"unlock_stand", "", {stand}}}, staging);
}

}  // namespace kestrtest
