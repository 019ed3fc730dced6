// A mesh drawn over the road without depth testing, tinted by ColoredSceneNode's colour
// override: the player's car "ShadowPlane" part. Registered in the game's pass 12 when a
// buffer's material does not blend and in pass 13 when one does (both for a mixed mesh).
//
//   RoadEffectSceneNode* plane = new RoadEffectSceneNode(mesh, -1, position, rotation, scale);
//   plane->setDiffuseColor(0, 0, 0, 255);
//
// Depth testing is switched off in the materials' renderers only while this node draws and
// put back right after: the renderers are shared (every car's "ShadowPlane" uses the same
// one), and the other users draw later in the frame over the bodies they must not cover.
#pragma once

#include <vector>

#include "game/render/ColoredSceneNode.h"

class RoadEffectSceneNode : public ColoredSceneNode {
 public:
  RoadEffectSceneNode(const boost::intrusive_ptr<strova::scene::IMesh>& mesh, int id,
                      const strova::core::vector3df& position, const strova::core::quaternion& rotation,
                      const strova::core::vector3df& scale);
  bool onRegisterSceneNode() override;
  void render(void* renderData) override;

 private:
  std::vector<strova::video::CMaterial*> m_switched;  // kept between frames: no allocation a draw
};
