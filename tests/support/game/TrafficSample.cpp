#include "TrafficSample.h"

#include "../PackFileWriter.h"
#include "CarPhysicsWriter.h"
#include "CollisionMeshes.h"
#include "SampleTrackGeometry.h"
#include "SampleTrackScene.h"

namespace kestrtest {

namespace {

using strova::core::vector3df;

const uint8_t kBody[4] = {235, 200, 40, 255};

void face(SCollisionBuffer& b, const vector3df& p, const vector3df& q, const vector3df& r, const vector3df& s) {
  const uint16_t base = static_cast<uint16_t>(b.Positions.size() / 3);
  for (const vector3df* v : {&p, &q, &r, &s}) {
    b.Positions.insert(b.Positions.end(), {v->X, v->Y, v->Z});
    b.Colours.insert(b.Colours.end(), kBody, kBody + 4);
  }
  b.Indices.insert(b.Indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                     static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

}  // namespace

std::vector<unsigned char> sampleTrafficBodyScene() {
  SCollisionBuffer b;
  b.Material = "traffic_body";
  const float x = 90, y = 150, z = 200;
  const vector3df c[8] = {{-x, 0, -z}, {x, 0, -z}, {x, y, -z}, {-x, y, -z},
                          {-x, 0, z},  {x, 0, z},  {x, y, z},  {-x, y, z}};
  face(b, c[0], c[3], c[2], c[1]);  // back
  face(b, c[4], c[5], c[6], c[7]);  // front
  face(b, c[0], c[4], c[7], c[3]);  // left
  face(b, c[1], c[2], c[6], c[5]);  // right
  face(b, c[3], c[7], c[6], c[2]);  // roof
  SampleTrackGeometry::SPiece body{"traffic_body", "", {b}};
  return pieceSceneBytes("traffic_hatch", {body});
}

std::vector<uint8_t> sampleTrafficPack() {
  const SCarPhysics car = sampleTrafficCar();
  PackFileWriter pack;
  pack.add(attributeBlockBytes(car));
  pack.add(torqueCurveBytes(car));
  const std::vector<unsigned char> body = sampleTrafficBodyScene();
  pack.add(std::vector<uint8_t>(body.begin(), body.end()));
  return pack.bytes();
}

}  // namespace kestrtest
