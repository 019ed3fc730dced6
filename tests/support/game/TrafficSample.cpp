/*
 * Builds traffic cars in memory for tests: a box-shaped body scene, and a pack that joins it to
 * physics data. A model's size and colour become coloured quads in one collision buffer, which
 * pieceSceneBytes turns into the scene's bytes. The pack functions then add attributes, torque
 * curve and body in that order, matching the sub-file ids 0, 1 and 2 of TrafficPackLayout. The
 * overloads without a model use one built-in body.
 */
#include "TrafficSample.h"

#include <string>

#include "../PackFileWriter.h"
#include "CarPhysicsWriter.h"
#include "CollisionMeshes.h"
#include "SampleTrackGeometry.h"
#include "SampleTrackScene.h"

namespace kestrtest {

namespace {

using strova::core::vector3df;

const SampleTrafficModel kHatch = {"hatch.traffic", {235, 200, 40, 255}, 180, 150, 400, 140};

// Corners must run in order around the quad, since it is split along the p to r diagonal. Vertices
// are not shared between faces.
void face(SCollisionBuffer& b, const uint8_t* colour, const vector3df& p, const vector3df& q, const vector3df& r,
          const vector3df& s) {
  // Taken before the corners go in: with one quad stored, 12 floats give base 4 and indices 4, 5,
  // 6, 4, 6, 7.
  const uint16_t base = static_cast<uint16_t>(b.Positions.size() / 3);
  for (const vector3df* v : {&p, &q, &r, &s}) {
    b.Positions.insert(b.Positions.end(), {v->X, v->Y, v->Z});
    b.Colours.insert(b.Colours.end(), colour, colour + 4);
  }
  b.Indices.insert(b.Indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                     static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

}  // namespace

std::vector<SampleTrafficModel> sampleTrafficModels() {
  return {{"Forklift.traffic", {230, 120, 20, 255}, 140, 210, 300, 40},
          {"TrafficBarracuda.traffic", {40, 90, 200, 255}, 190, 130, 460, 130},
          {"TrafficCorola.traffic", {210, 210, 215, 255}, 175, 145, 420, 120},
          {"TrafficPlymouth.traffic", {150, 30, 40, 255}, 195, 140, 480, 110}};
}

std::vector<unsigned char> sampleTrafficBodyScene() { return sampleTrafficBodyScene(kHatch); }

// Cruise and collision box stay as sampleTrafficCar() gives them; only the model overload changes
// them.
std::vector<uint8_t> sampleTrafficPack() {
  const SCarPhysics car = sampleTrafficCar();
  PackFileWriter pack;
  pack.add(attributeBlockBytes(car));
  pack.add(torqueCurveBytes(car));
  const std::vector<unsigned char> body = sampleTrafficBodyScene();
  pack.add(std::vector<uint8_t>(body.begin(), body.end()));
  return pack.bytes();
}

std::vector<unsigned char> sampleTrafficBodyScene(const SampleTrafficModel& model) {
  SCollisionBuffer b;
  b.Material = "traffic_body";
  const uint8_t* colour = model.colour;
  // The origin is at the middle of the base: a width of 180 spans x from -90 to 90, while y starts
  // at 0.
  const float x = model.width / 2, y = model.height, z = model.length / 2;
  const vector3df c[8] = {{-x, 0, -z}, {x, 0, -z}, {x, y, -z}, {-x, y, -z},
                          {-x, 0, z},  {x, 0, z},  {x, y, z},  {-x, y, z}};
  // Each corner order makes the right-hand normal point out of the box. The underside has no face.
  face(b, colour, c[0], c[3], c[2], c[1]);  // back
  face(b, colour, c[4], c[5], c[6], c[7]);  // front
  face(b, colour, c[0], c[4], c[7], c[3]);  // left
  face(b, colour, c[1], c[2], c[6], c[5]);  // right
  face(b, colour, c[3], c[7], c[6], c[2]);  // roof
  SampleTrackGeometry::SPiece body{"traffic_body", "", {b}};
  const std::string file = model.file;
  // "Forklift.traffic" gives the scene name "traffic_Forklift"; a name without a dot is used
  // whole.
  return pieceSceneBytes("traffic_" + file.substr(0, file.find('.')), {body});
}

std::vector<uint8_t> sampleTrafficPack(const SampleTrafficModel& model) {
  SCarPhysics car = sampleTrafficCar();
  car.Raw[12] = model.cruise;
  // The collision box follows the body (the origin at its middle).
  car.Raw[15] = static_cast<int32_t>(model.length / 2 + 40);
  // Length enters halved, but width and height enter whole. The casts drop any fraction.
  car.Raw[16] = static_cast<int32_t>(model.width + 10);
  car.Raw[17] = static_cast<int32_t>(model.length / 2 + 35);
  car.Raw[18] = static_cast<int32_t>(model.height + 10);
  PackFileWriter pack;
  // The Raw values must be set before this call, which turns them into the pack's bytes.
  pack.add(attributeBlockBytes(car));
  pack.add(torqueCurveBytes(car));
  const std::vector<unsigned char> body = sampleTrafficBodyScene(model);
  pack.add(std::vector<uint8_t>(body.begin(), body.end()));
  return pack.bytes();
}

}  // namespace kestrtest
