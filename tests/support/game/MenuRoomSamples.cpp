#include "MenuRoomSamples.h"

#include "../GameEffectsWriter.h"
#include "SampleTrackScene.h"
#include "TrackSamples.h"

using strova::core::vector3df;

namespace kestrtest {

namespace {

const uint8_t kFloor[4] = {90, 90, 100, 255};
const uint8_t kWall[4] = {120, 110, 100, 255};
const uint8_t kBay[4] = {150, 150, 160, 255};
const uint8_t kBayLine[4] = {225, 220, 200, 255};
const uint8_t kRoomWall[4] = {175, 165, 150, 255};
const uint8_t kCeiling[4] = {70, 70, 78, 255};
const uint8_t kLamp[4] = {255, 250, 225, 255};

// The room: a hall around the nine places, its floor at y 0 and its ceiling at kRoomTop.
const float kRoomLeft = -1700, kRoomRight = 1150, kRoomNear = -1400, kRoomFar = 2300, kRoomTop = 700;

// The two walls: upright, 600 high, across the rows between places 1 and 4 and places 6 and 9.
struct SWall {
  float x0, x1, z;
};
const SWall kWalls[] = {{100, 700, 400}, {-1500, -900, 1200}};
const float kWallTop = 600;

// The quad a b c d seen from both sides (the walls stand in the open room).
void addTwoSided(SCollisionBuffer& b, const vector3df& p, const vector3df& q, const vector3df& r, const vector3df& t,
                 const uint8_t colour[4], int shade = 0) {
  addQuad(b, p, q, r, t, colour, shade);
  addQuad(b, p, t, r, q, colour, shade);
}

// A flat rectangle on the floor (x0, z0)-(x1, z1) at height y, facing up.
void addFloorPatch(SCollisionBuffer& b, float x0, float z0, float x1, float z1, float y, const uint8_t colour[4]) {
  addQuad(b, vector3df(x0, y, z0), vector3df(x0, y, z1), vector3df(x1, y, z1), vector3df(x1, y, z0), colour);
}

// What the player sees of the room: the collision floor and walls are hidden while the
// garage is walked, so the hall has its own floor with a marked bay under each place, its
// four walls, a ceiling with lamps over the rows, and the two walls between the rows.
SCollisionBuffer garageHall() {
  SCollisionBuffer hall;
  hall.Material = "garage";
  addFloorPatch(hall, kRoomLeft, kRoomNear, kRoomRight, kRoomFar, 0, kFloor);
  for (int slot = 1; slot <= 9; ++slot) {
    const vector3df at = newGaragePlace(slot);
    const float x0 = at.X - 170, x1 = at.X + 170, z0 = at.Z - 300, z1 = at.Z + 300, line = 14;
    addFloorPatch(hall, x0, z0, x1, z1, 1, kBayLine);
    addFloorPatch(hall, x0 + line, z0 + line, x1 - line, z1 - line, 2, kBay);
  }
  // The hall's walls, each a shade of its own so that the corners read.
  const vector3df n0(kRoomLeft, 0, kRoomNear), n1(kRoomRight, 0, kRoomNear), f0(kRoomLeft, 0, kRoomFar),
      f1(kRoomRight, 0, kRoomFar), up(0, kRoomTop, 0);
  addTwoSided(hall, f0, f0 + up, f1 + up, f1, kRoomWall);
  addTwoSided(hall, n0, n0 + up, f0 + up, f0, kRoomWall, 30);
  addTwoSided(hall, n1, n1 + up, f1 + up, f1, kRoomWall, 30);
  addTwoSided(hall, n0, n0 + up, n1 + up, n1, kRoomWall, 15);
  addTwoSided(hall, n0 + up, f0 + up, f1 + up, n1 + up, kCeiling);
  // A long lamp over each row of places, just under the ceiling.
  for (int row = 0; row < 3; ++row) {
    const float z = newGaragePlace(1 + 3 * row).Z, y = kRoomTop - 5;
    addTwoSided(hall, vector3df(-1400, y, z - 40), vector3df(-1400, y, z + 40), vector3df(800, y, z + 40),
                vector3df(800, y, z - 40), kLamp);
  }
  for (const SWall& w : kWalls)
    addTwoSided(hall, vector3df(w.x0, 0, w.z), vector3df(w.x0, kWallTop, w.z), vector3df(w.x1, kWallTop, w.z),
                vector3df(w.x1, 0, w.z), kWall);
  return hall;
}

}  // namespace

vector3df newGaragePlace(int slot) {
  const int i = slot - 1;
  return vector3df(400.0f - 800.0f * (i % 3), 0.0f, 800.0f * (i / 3));
}

vector3df newGarageCloseUpOffset() { return vector3df(560, 300, 350); }

std::vector<float> newGarageWallTriangles() {
  std::vector<float> t;
  for (const SWall& w : kWalls) {
    const float a[3] = {w.x0, 0, w.z}, b[3] = {w.x0, kWallTop, w.z}, c[3] = {w.x1, kWallTop, w.z}, d[3] = {w.x1, 0, w.z};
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
    addQuad(walls, vector3df(w.x0, 0, w.z), vector3df(w.x0, kWallTop, w.z), vector3df(w.x1, kWallTop, w.z),
            vector3df(w.x1, 0, w.z), kWall);
  SSceneStaging staging;
  staging.Effect = &sampleSceneEffect();
  staging.Light = "garage_light";
  for (int slot = 1; slot <= 9; ++slot) {
    const vector3df at = newGaragePlace(slot);
    // The close-up looks at the car's front and its side from the aisle beside it, far
    // enough back that the whole car stands in the view, and aimed a little above the car so
    // that it stands in the lower part of the view, under the movie's name and price; no
    // wall stands between the camera and its car.
    const vector3df cam = at + newGarageCloseUpOffset(), aim = at + vector3df(0, 100, 0);
    const std::string name = "car" + std::to_string(slot) + "_node";
    staging.Places.push_back({name, {at.X, at.Y, at.Z}});
    staging.Cameras.push_back({name + "_cam", {cam.X, cam.Y, cam.Z}, {aim.X, aim.Y, aim.Z}});
  }
  // The eye stands by the side wall, before the first row. The walk's camera is made afresh
  // and aims at (0, 0, 100), the middle aisle, so the eye looks across the hall with place
  // 1 near on the left of its view, and a walk ahead passes clear of every place.
  staging.Places.push_back({"eyelevel_node", {800, 170, -450}});
  return pieceSceneBytes("NewGarage",
                         {{"collisionfloor_node", "", {floor}},
                          {"collisionwalls_node", "", {walls}},
                          {"garage_hall", "", {garageHall()}}},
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
