// Rain and snow around the camera: up to 500 falling drops (thin world-space triangles
// that stream down and drift with the wind, reborn in a box in front of the camera when
// their life ends) drawn in one call, up to 15 splashes drawn on the screen (more the
// faster the player drives), and the looping rain or snow ambience.
//
//   CWeatherManager* weather = Game::GetWeatherManager();
//   weather->InitWeather();                          // the hub, at start: textures, material
//   weather->SetWeatherType(1, 15, 500, 90, 3);      // the track loading: rain
//   weather->UpdateWeather(dtMs, playerSpeed);       // the race frame
//   weather->Render();                               // the scene manager, after the scene
//   weather->Render2DDecals();                       //   ... and after the minimap
//   weather->SetWeatherType(0, 0, 0, 0, 0);          // leaving the race
//
// The drops and splashes live in fixed arrays; nothing is allocated after construction.
// Drops and splashes keep their state while the weather is off. Respawns draw from this
// module's own random generator (SetRandomSeed for tests). Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "core/CMatrix4.h"
#include "core/vector3d.h"
#include "platform/hub/Singleton.h"
#include "video/CPrimitiveStream.h"

namespace strova {
class IDevice;
namespace video {
class CMaterial;
class CVertexStreams;
class ITexture;
class IVideoDriver;
}  // namespace video
}  // namespace strova

struct sWeatherDrop {
  strova::core::vector3df m_position;
  uint16_t m_life;  // ms left
  int8_t m_driftX;  // world units per frame
  int8_t m_driftZ;
};

struct sWeatherDecal {
  int16_t m_x;  // screen pixels
  int16_t m_y;
  int16_t m_life;  // counts down; its low byte is the splash's alpha
  uint8_t m_frame;  // picture 0 to 3 of the strip
};

struct sWeatherVertex {
  float m_position[3];
  float m_texCoord[2];
};

class CWeatherManager : public Singleton<CWeatherManager> {
 public:
  enum { WEATHER_NONE = 0, WEATHER_RAIN = 1, WEATHER_SNOW = 2 };
  static constexpr int MAX_DROPS = 500;
  static constexpr int MAX_DECALS = 15;
  // The ambience rows of the sound table.
  static constexpr int AMB_RAIN = 84;
  static constexpr int AMB_SNOW = 86;

  CWeatherManager();
  ~CWeatherManager() override;
  CWeatherManager(const CWeatherManager&) = delete;
  CWeatherManager& operator=(const CWeatherManager&) = delete;

  void InitWeather();
  void SetWeatherType(int type, int decals, int drops, float windAngleDegrees, int windSpeed);
  void UpdateWeather(int dt, float speed);
  void Render();
  void Render2DDecals();
  void Enable() { m_isEnabled = true; }
  void Disable() { m_isEnabled = false; }

  // The device drawn with and whose camera the drops face; the hub's unless set.
  void SetDevice(strova::IDevice* device) { m_device = device; }
  // This module's random state.
  static void SetRandomSeed(unsigned seed);
  static unsigned GetRandomSeed();

  boost::intrusive_ptr<strova::video::ITexture> m_rainDropTexture;
  boost::intrusive_ptr<strova::video::ITexture> m_snowDecalTexture;
  boost::intrusive_ptr<strova::video::ITexture> m_rainDecalTexture;
  boost::intrusive_ptr<strova::video::CMaterial> m_dropMaterial;
  boost::intrusive_ptr<strova::video::CVertexStreams> m_dropStreams;
  strova::video::CPrimitiveStream m_dropPrimitives;
  bool m_isEnabled;
  int m_dropCount;
  float m_windAngle;
  int m_windSpeed;
  float m_fallSpeed;
  float m_activeWindAngle;
  int m_activeWindSpeed;
  int m_decalCount;
  int m_maxDecals;
  sWeatherDecal m_decals[MAX_DECALS];
  sWeatherDrop m_drops[MAX_DROPS];
  sWeatherVertex m_dropVertices[3 * MAX_DROPS];
  int m_type;
  int m_dropHalfWidth;

 private:
  strova::IDevice* Device() const;
  strova::video::IVideoDriver* Driver() const;
  void CreateDropStreams(strova::video::IVideoDriver* driver);
  void RespawnDrop(int i, const strova::core::CMatrix4<float>& spawn);
  void RespawnDecal(int i);

  strova::IDevice* m_device;
};
