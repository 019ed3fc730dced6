// The container the race cars hang under: it draws nothing and is never culled; it only
// lets the scene manager go on to register the cars below it.
//
//   CarsSceneNode* cars = new CarsSceneNode();   // the track scene's road-effects step
//   root->addChild(cars); cars->drop();          // at the end of loading
#pragma once

#include "core/aabbox3d.h"
#include "scene/ISceneNode.h"

class CarsSceneNode : public strova::scene::ISceneNode {
 public:
  CarsSceneNode();
  ~CarsSceneNode() override;

  // Nothing of its own; true, so the children register.
  bool onRegisterSceneNode() override { return true; }
  void render(void*) override {}
  const strova::core::aabbox3df& getBoundingBox() const override { return m_boundingBox; }
  // "any_": a search for a specific type passes through to the cars.
  uint32_t getType() const override;

 private:
  strova::core::aabbox3df m_boundingBox;
};
