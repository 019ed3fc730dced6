// A blob shadow laid flat under one car: an inner rectangle the size of the car and an
// outer border whose eight vertices slide away from the sun, drawn with "ShadowNeon-fx"
// (its "neonColor" tints it) in the shadow pass.
//
//   CarShadowSceneNode* shadow = new CarShadowSceneNode(width, length);
//   carNode->addChild(shadow); shadow->drop();
//   shadow->UpdateBuffers(car);   // once a frame, before drawing
//
// Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/CMatrix4.h"
#include "core/aabbox3d.h"
#include "core/vector4d.h"
#include "scene/ISceneNode.h"

class RaceCar;
namespace strova {
namespace video {
class CMaterial;
class CVertexStreams;
class IBuffer;
}  // namespace video
}  // namespace strova

class CarShadowSceneNode : public strova::scene::ISceneNode {
 public:
  CarShadowSceneNode(float width, float length);
  ~CarShadowSceneNode() override;

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const strova::core::aabbox3df& getBoundingBox() const override { return m_box; }

  void SetNeonColor(const strova::core::vector4d<float>& color);
  // The sun of the current scene in the car's node space moves the border.
  void UpdateBuffers(RaceCar* car);
  // The same for a sun position and the car node's absolute transformation.
  void UpdateBuffersFor(const strova::core::vector3df& sun, const strova::core::CMatrix4<float>& car);
  static float ClampVtx(float base, float shift, float innerLimit, float outerLimit);

  static const float m_vtxUV[12][2];
  static const uint16_t m_vtxIdx[42];

  float m_vertices[12][5];
  float m_basePositions[12][3];
  float m_width, m_length, m_outerWidth, m_outerLength;
  float m_innerLimitX, m_innerLimitZ, m_outerLimitX, m_outerLimitZ;
  boost::intrusive_ptr<strova::video::IBuffer> m_vertexBuffer;
  boost::intrusive_ptr<strova::video::CVertexStreams> m_vertexStreams;
  boost::intrusive_ptr<strova::video::IBuffer> m_indexBuffer;
  boost::intrusive_ptr<strova::video::CMaterial> m_material;
  float m_shiftX, m_shiftZ;
  strova::core::vector4d<float> m_neonColor;

 private:
  strova::core::aabbox3df m_box;
};
