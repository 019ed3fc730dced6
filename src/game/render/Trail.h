// One ribbon family: a texture and material, one vertex array holding every emitter's
// ring back to back, one index array gathered each frame from the visible emitters, and
// one draw call. The buffers point at the two arrays, so nothing is allocated per frame:
// the arrays are rebuilt only when emitters are added (CalculateTrailBuffers).
//
//   Trail* skid = manager.AddTrail(24, texture, 48, 24, TRAIL_TYPE(0), false);
//   skid->m_fadeTail = true;               // before adding emitters: they copy the flags
//   skid->AddTrailSceneNode(emitter);      // emitter k's ring starts at k x 2 x (s + 1)
//   skid->Update(); skid->Render();        // through the manager, once a frame
//
// Vertex and index numbers are 16 bits: a segment count whose 6 x s indices pass 65,535
// is refused (the trail keeps none), and so is an emitter that would take the trail past
// 65,536 vertices or 65,535 indices; each with a log line. Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "core/SAllocator.h"
#include "game/render/TrailSceneNode.h"

namespace strova {
namespace video {
class CMaterial;
class CVertexStreams;
class IBuffer;
class ITexture;
}  // namespace video
}  // namespace strova

class Trail {
 public:
  // The material: the additive effect of "CustomEffects.bdae" or the built-in "Unlit
  // Textured Blend No Depth", with the texture and face culling off.
  Trail(int segmentCount, const boost::intrusive_ptr<strova::video::ITexture>& texture, unsigned width,
        unsigned minStep, bool additive);
  // Detaches every emitter (they keep no ring) and frees the arrays.
  ~Trail();
  Trail(const Trail&) = delete;
  Trail& operator=(const Trail&) = delete;

  // Prepares the emitter, appends it and rebuilds the buffers (every ring restarts empty).
  void AddTrailSceneNode(TrailSceneNode* node);
  // Frees the emitter's index list and takes it out; the others keep their rings.
  void RemoveTrailSceneNode(TrailSceneNode* node);
  void CalculateTrailBuffers();
  void TrailReset();
  // Every emitter's update, visible or not.
  void Update();
  // The visible emitters' quads in one draw.
  void Render();
  // The material's first Texture parameter.
  void SetTexture(const boost::intrusive_ptr<strova::video::ITexture>& texture);

  // Tests: where the arrays come from (CustomAlloc by default) and where they go.
  static void* (*s_allocate)(unsigned size);
  static void (*s_free)(void* block);
  static void ResetAllocatorForTests();

  strova::core::vector<TrailSceneNode*> m_emitters;
  int m_segmentCount;
  boost::intrusive_ptr<strova::video::CMaterial> m_material;
  float m_width;
  float m_minStep;
  STrailVertex* m_vertices;
  uint16_t* m_indices;
  uint32_t m_vertexCount;
  uint32_t m_indexCount;
  boost::intrusive_ptr<strova::video::CVertexStreams> m_streams;
  boost::intrusive_ptr<strova::video::IBuffer> m_vertexBuffer;
  boost::intrusive_ptr<strova::video::IBuffer> m_indexBuffer;
  bool m_fadeTail;
  bool m_softHead;
  bool m_widthFollowsAlpha;
  bool m_additive;

 private:
  void makeMaterial(const boost::intrusive_ptr<strova::video::ITexture>& texture);
  bool allocateArrays(uint32_t vertexCount, uint32_t indexCount);
  void freeArrays();
  void pointBuffers();
  // The emitter's ring and index list released; it keeps its settings.
  void detach(TrailSceneNode* node);
};
