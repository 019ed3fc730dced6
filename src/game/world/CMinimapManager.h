// The race's minimap: the track's map picture turned with the player's heading in one
// screen quad (mask and map through the "Minimap-fx" effect of "Minimap.bdae"), and an
// icon for every car still in the race drawn by the same quad with a shrinking texture
// matrix.
//
//   CMinimapManager* minimap = CMinimapManager::ManageInstance(false);  // Game::GetMinimapManager
//   minimap->InitMinimap(trackIndex);    // the race's start: textures, effect, quad
//   minimap->m_isVisible = true;         // normal racing
//   minimap->RenderMinimap();            // the scene manager's frame
//   minimap->ReleaseMinimap();           // the race's end
//
// A track whose id is outside 1 to 12 has no row: m_trackRow stays -1 and nothing is
// drawn. Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/CMatrix4.h"
#include "platform/hub/Singleton.h"
#include "core/vector3d.h"

namespace strova {
namespace video {
class CMaterial;
class CVertexStreams;
class IBuffer;
class ITexture;
class IVideoDriver;
}  // namespace video
}  // namespace strova

struct sMinimapData {
  const char* m_fileFormat;
  float m_scale;
  float m_offsetX;
  float m_offsetZ;
};

enum { MINIMAP_TRACK_ROWS = 12, MINIMAP_MAX_CARS = 6 };
extern const sMinimapData A_MINIMAP_DATA[MINIMAP_TRACK_ROWS];

// The race's players as the minimap sees them: by default the current scene's race cars
// (scene/MinimapCars.cpp); tests install cars of their own with SetMinimapPlayers.
class MinimapCars {
 public:
  virtual ~MinimapCars() {}
  virtual bool Exists(int player);
  virtual int PlayerCount();
  // The physics body's position and its rotation about the vertical axis (radians).
  virtual strova::core::vector3df Position(int player);
  virtual float Heading(int player);
  virtual bool IsOutOfLives(int player);
};
MinimapCars& MinimapPlayers();
// Null puts the scene's cars back.
void SetMinimapPlayers(MinimapCars* cars);

class CMinimapManager : public Singleton<CMinimapManager> {
 public:
  typedef boost::intrusive_ptr<strova::video::ITexture> TexturePtr;
  struct Rect {
    float left, top, right, bottom;
  };

  CMinimapManager();
  ~CMinimapManager() override;

  void InitMinimap(int trackIndex);
  void ReleaseMinimap();
  void RenderMinimap();
  void ComputeMinimapCarPositions();
  void InitBuffers();
  void ResizeBuffers(const Rect& screen, const Rect& texture);

  // The map position of a world position, with row m_trackRow ((0, 0, 0) without one).
  strova::core::vector3df MapPosition(const strova::core::vector3df& world) const;
  // The texture matrix of the view (heading a, view centre (d, e)) and of one icon.
  static strova::core::CMatrix4<float> MapMatrix(float heading, float d, float e);
  static strova::core::CMatrix4<float> IconMatrix(float heading, const strova::core::vector3df& car, float d, float e);

  int m_trackRow;
  bool m_isVisible;
  TexturePtr m_mapTexture;
  TexturePtr m_maskTexture;
  TexturePtr m_carIcons[2];
  boost::intrusive_ptr<strova::video::CMaterial> m_material;
  strova::core::vector3df m_carMapPositions[MINIMAP_MAX_CARS];
  boost::intrusive_ptr<strova::video::CVertexStreams> m_streams;
  boost::intrusive_ptr<strova::video::IBuffer> m_vertexBuffer;
  float* m_vertices;
  Rect m_screenRect;
  uint8_t m_technique;
  uint16_t m_maskSamplerParam, m_difMatrixParam, m_diffuseSamplerParam;

 private:
  void DrawQuad(strova::video::IVideoDriver* driver);
};
