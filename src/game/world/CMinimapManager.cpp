/*
 * Draws a map view that turns with player 0 and puts the car icons on it, all with one four-vertex
 * quad whose texture matrix changes from draw to draw. InitMinimap picks the track's table row,
 * loads the textures and the effect, and has InitBuffers build the quad; until that has worked,
 * RenderMinimap returns early. Each frame RenderMinimap turns world positions into map positions,
 * derives the view centre from player 0 and feeds both to MapMatrix and IconMatrix. The matrices
 * share that centre and heading, so their constants must be changed together.
 */
#include "game/world/CMinimapManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "game/career/TrackManager.h"
#include "platform/hub/Game.h"
#include "scene/nodes/buildShadowMatrix.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/driver/C2DDriver.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/texture/CTextureManager.h"

using strova::core::vector2d;
using strova::core::vector3df;
using strova::video::IVideoDriver;

// The row is the track id minus 1. The scale is the world length that one whole picture covers,
// and the offsets count hundreds of world units: -300 shifts by -30000, about a tenth of a 310000
// picture.
const sMinimapData A_MINIMAP_DATA[MINIMAP_TRACK_ROWS] = {
    {"minimap01_bahamas%s.tga", 310000, 0, 0},      {"minimap02_neworleans%s.tga", 310000, -300, 250},
    {"minimap03_innsbruck%s.tga", 310000, 0, 0},    {"minimap04_havana%s.tga", 310000, 0, 0},
    {"minimap05_losangeles%s.tga", 310000, 0, 0},   {"minimap06_capetown%s.tga", 310000, -250, 450},
    {"minimap07_iceland%s.tga", 310000, -30, 300},  {"minimap08_moscow%s.tga", 310000, 750, -300},
    {"minimap09_tokyo%s.tga", 410000, 125, 25},     {"minimap10_shanghai%s.tga", 440000, -75, 200},
    {"minimap11_monaco%s.tga", 310000, 0, 0},       {"minimap12_newyork%s.tga", 310000, 450, -350},
};

namespace {
MinimapCars s_sceneCars;
MinimapCars* s_cars = &s_sceneCars;
}  // namespace
MinimapCars& MinimapPlayers() { return *s_cars; }
// s_cars is never null, so MinimapPlayers can return a reference. The caller keeps ownership of
// its object and must keep it alive while it is installed.
void SetMinimapPlayers(MinimapCars* cars) { s_cars = cars ? cars : &s_sceneCars; }

namespace {

const unsigned kQuadMask = (1u << strova::video::EVA_POSITION) | (1u << strova::video::EVA_TEXCOORD0) |
                           (1u << strova::video::EVA_TEXCOORD1);
// Three position floats and two pairs of texture coordinates, in the order ResizeBuffers writes
// them.
const int kVertexFloats = 7;  // 28 bytes

IVideoDriver* driver() {
  strova::IDevice* device = GetGameDevice();
  return device ? device->getVideoDriver() : nullptr;
}

// Loaded with the caller's mip-map setting, clamped on both axes.
CMinimapManager::TexturePtr load(IVideoDriver* video, const char* name) {
  CMinimapManager::TexturePtr texture = video->getTextureManager()->getTexture(name, nullptr);
  // IconMatrix stretches the coordinates far beyond 0 to 1. Clamping fills the rest of the quad
  // with the icon's border texels, where repeating would tile the icon across the map.
  if (texture) {
    texture->setWrapS(strova::video::ETC_CLAMP);
    texture->setWrapT(strova::video::ETC_CLAMP);
  }
  return texture;
}

void removeTexture(IVideoDriver* video, CMinimapManager::TexturePtr& texture) {
  if (texture && video && video->getTextureManager()) video->getTextureManager()->removeTexture(texture);
  texture = nullptr;
}

}  // namespace

CMinimapManager::CMinimapManager()
    : m_trackRow(-1), m_isVisible(false), m_vertices(nullptr), m_screenRect{-12, 47, 93, 152}, m_technique(0),
      m_maskSamplerParam(0xffff), m_difMatrixParam(0xffff), m_diffuseSamplerParam(0xffff) {}

CMinimapManager::~CMinimapManager() {
  ReleaseMinimap();
  // InitBuffers leaves the buffer mapped so that ResizeBuffers can write at any time; the mapping
  // ends here or when the buffer is rebuilt.
  if (m_vertexBuffer && m_vertices) m_vertexBuffer->unmap();
}

void CMinimapManager::InitMinimap(int trackIndex) {
  ReleaseMinimap();
  IVideoDriver* video = driver();
  if (!video) return;
  const bool mipmaps = (video->getOptions() & IVideoDriver::EVDO_MIPMAPS) != 0;
  // The minimap's pictures load without mip-maps. The option belongs to the driver, so it is put
  // back after the last load.
  video->setOption(IVideoDriver::EVDO_MIPMAPS, false);
  if (!m_maskTexture) m_maskTexture = load(video, "minimapmask.tga");
  if (!m_mapTexture) {
    const int id = TrackManager::GetInstance()->GetTrackInfo(trackIndex, 0);
    // Only ids 1 to 12 have a row: any other track has no minimap.
    m_trackRow = id >= 1 && id <= MINIMAP_TRACK_ROWS ? id - 1 : -1;
    if (m_trackRow >= 0) {
      char name[64];
      std::snprintf(name, sizeof(name), A_MINIMAP_DATA[m_trackRow].m_fileFormat, "");
      m_mapTexture = load(video, name);
    }
  }
  // Icon 0 belongs to player 0 and icon 1 is shared by the other cars.
  for (int n = 1; n >= 0; --n) {
    if (m_carIcons[n]) continue;
    char name[32];
    std::snprintf(name, sizeof(name), "minimapcar%i%s.tga", n, "");
    m_carIcons[n] = load(video, name);
  }
  if (mipmaps) video->setOption(IVideoDriver::EVDO_MIPMAPS, true);
  {
    strova::collada::CColladaDatabase database("Minimap.bdae");
    // Without the file or its effect the material stays null and RenderMinimap draws nothing.
    if (database.getResFile()) {
      boost::intrusive_ptr<strova::video::CMaterialRenderer> renderer =
          database.constructEffect(video, "Minimap-fx", nullptr);
      if (renderer) {
        m_material = strova::video::CMaterial::allocate(renderer, "Minimap", 0);
        const uint8_t technique = renderer->getTechniqueID("Minimap");
        // 0xff is taken as "no such technique" and falls back to technique 0.
        m_technique = technique == 0xff ? 0 : technique;
        m_maskSamplerParam = renderer->getParameterID("mask-sampler");
        m_difMatrixParam = renderer->getParameterID("DifMatrix");
        m_diffuseSamplerParam = renderer->getParameterID("diffuse-sampler");
      }
    }
  }
  InitBuffers();
}

// The quad and its mapping survive a release. The null material is what stops RenderMinimap until
// the next InitMinimap.
void CMinimapManager::ReleaseMinimap() {
  IVideoDriver* video = driver();
  removeTexture(video, m_maskTexture);
  removeTexture(video, m_mapTexture);
  removeTexture(video, m_carIcons[0]);
  removeTexture(video, m_carIcons[1]);
  m_material = nullptr;
}

void CMinimapManager::InitBuffers() {
  IVideoDriver* video = driver();
  if (!video) return;
  if (m_vertexBuffer && m_vertices) m_vertexBuffer->unmap();
  // Cleared before the new buffer exists, so if creation fails ResizeBuffers returns instead of
  // writing through an old mapping.
  m_vertices = nullptr;
  // The buffer keeps a client copy of its own, written once through the mapping.
  float blank[4 * kVertexFloats] = {};
  m_vertexBuffer = video->createBuffer(strova::video::EBT_VERTEX, strova::video::EBU_STATIC, sizeof(blank), blank, false);
  m_streams = strova::video::CVertexStreams::allocate(kQuadMask);
  if (!m_vertexBuffer || !m_streams) return;
  m_vertexBuffer->copy();
  m_streams->setupStreams(m_vertexBuffer, kQuadMask);
  m_vertices = static_cast<float*>(m_vertexBuffer->map(strova::video::EBMA_WRITE));
  m_screenRect = Rect{-12, 47, 93, 152};
  ResizeBuffers(m_screenRect, Rect{0, 0, 1, 1});
}

void CMinimapManager::ResizeBuffers(const Rect& s, const Rect& t) {
  if (!m_vertices) return;
  // Strip order: the two triangles share the edge from right-top to left-bottom. Another order
  // would fold the quad.
  const float corners[4][4] = {{s.right, s.bottom, t.right, t.bottom},
                               {s.right, s.top, t.right, t.top},
                               {s.left, s.bottom, t.left, t.bottom},
                               {s.left, s.top, t.left, t.top}};
  for (int v = 0; v < 4; ++v) {
    float* out = m_vertices + v * kVertexFloats;
    // Both coordinate sets get the same pair.
    const float vertex[kVertexFloats] = {corners[v][0], corners[v][1], 0, corners[v][2], corners[v][3],
                                         corners[v][2], corners[v][3]};
    std::memcpy(out, vertex, sizeof(vertex));
  }
  if (m_streams) m_streams->setVertexCount(4);
}

// Map positions are fractions of the picture, with world Z as the second axis. In row 1 (offset
// -300, scale 310000) a world X of 61000 gives (61000 - 30000) / 310000 = 0.1.
vector3df CMinimapManager::MapPosition(const vector3df& world) const {
  if (m_trackRow < 0 || m_trackRow >= MINIMAP_TRACK_ROWS) return vector3df(0, 0, 0);
  const sMinimapData& row = A_MINIMAP_DATA[m_trackRow];
  return vector3df((world.X + 100.0f * row.m_offsetX) / row.m_scale, 0,
                   (world.Z + 100.0f * row.m_offsetZ) / row.m_scale);
}

void CMinimapManager::ComputeMinimapCarPositions() {
  MinimapCars& cars = MinimapPlayers();
  // Without player 0 there is no view centre, so the positions of the last frame stay.
  if (!cars.Exists(0)) return;
  const int count = cars.PlayerCount() < MINIMAP_MAX_CARS ? cars.PlayerCount() : MINIMAP_MAX_CARS;
  for (int i = 0; i < count; ++i)
    if (cars.Exists(i)) m_carMapPositions[i] = MapPosition(cars.Position(i));
}

// The quad shows 0.238 of the picture. Its centre reads 0.381 + 0.5 * 0.238 = 0.5 plus (d, e), so
// map position (0, 0) is the middle of the picture.
strova::core::CMatrix4<float> CMinimapManager::MapMatrix(float a, float d, float e) {
  return strova::scene::buildTextureTransform(3.1415927f - a, vector2d<float>(0.5f, 0.5f),
                                              vector2d<float>(d + 0.38095236f, e + 0.38095236f),
                                              vector2d<float>(0.23809525f, 0.23809525f));
}

strova::core::CMatrix4<float> CMinimapManager::IconMatrix(float a, const vector3df& car, float d, float e) {
  // The factor 28 is 4.2 * 6.667: the map is enlarged 1 / 0.238 = 4.2 times, and an icon is 1 /
  // 6.667 = 0.15 of the quad wide. The shift -2.833 is 0.5 - 0.5 * 6.667, which centres the icon.
  // Changing the zoom or the icon size means changing all of these.
  const float h = (car.X - d) * 28.0f, l = (car.Z - e) * 28.0f;
  const float c = std::cos(a), s = std::sin(a);
  return strova::scene::buildTextureTransform(
      0.0f, vector2d<float>(0.5f, 0.5f), vector2d<float>(h * c - l * s - 2.8333333f, l * c + h * s - 2.8333333f),
      vector2d<float>(6.6666665f, 6.6666665f));
}

void CMinimapManager::DrawQuad(IVideoDriver* video) {
  strova::video::CPrimitiveStream strip;
  strip.IndexType = strova::video::EIT_NONE;
  strip.PrimitiveType = strova::video::EPT_TRIANGLE_STRIP;
  strip.IndexCount = 4;
  strip.VertexStart = 0;
  strip.VertexEnd = 4;
  video->setMaterial(m_material, m_technique, nullptr);
  video->draw(m_streams, strip, nullptr, nullptr);
}

void CMinimapManager::RenderMinimap() {
  IVideoDriver* video = driver();
  if (!m_isVisible || !video || m_trackRow < 0 || !m_material || !m_streams) return;
  video->beginScene2D();
  const bool batching = (video->getOptions() & IVideoDriver::EVDO_BATCHING) != 0;
  video->setOption(IVideoDriver::EVDO_BATCHING, false);
  MinimapCars& cars = MinimapPlayers();
  const float a = cars.Exists(0) ? cars.Heading(0) : 0.0f;
  ComputeMinimapCarPositions();
  // Moves the view centre ahead of player 0 along the heading. The step 0.0714 * 4.2 is 0.3 of the
  // quad, so the player's icon stays at one spot off the centre and more of the map ahead is
  // visible.
  const float d = m_carMapPositions[0].X + std::sin(a) * 0.071428582f;
  const float e = m_carMapPositions[0].Z + std::cos(a) * 0.071428582f;
  m_material->Technique = m_technique;
  // Set once for the whole frame: the icon draws replace only the matrix and the diffuse texture,
  // so the same mask applies to them.
  m_material->setParameter(m_maskSamplerParam, 0u, m_maskTexture);
  m_material->setParameter(m_difMatrixParam, 0u, MapMatrix(a, d, e));
  m_material->setParameter(m_diffuseSamplerParam, 0u, m_mapTexture);
  DrawQuad(video);
  const int count = cars.PlayerCount() < MINIMAP_MAX_CARS ? cars.PlayerCount() : MINIMAP_MAX_CARS;
  // Counts down so that player 0's icon is drawn last, on top of the others.
  for (int i = count - 1; i >= 0; --i) {
    if (!cars.Exists(i) || cars.IsOutOfLives(i)) continue;
    m_material->setParameter(m_diffuseSamplerParam, 0u, m_carIcons[i == 0 ? 0 : 1]);
    m_material->setParameter(m_difMatrixParam, 0u, IconMatrix(a, m_carMapPositions[i], d, e));
    DrawQuad(video);
  }
  if (boost::intrusive_ptr<strova::video::CMaterial> flat =
          strova::video::C2DDriver::get2DMaterial(video, m_mapTexture, false)) {
    const uint16_t id = flat->Renderer->getParameterID("Texture Matrix");
    if (id != 0xffff) flat->setParameter(id, 0u, strova::core::CMatrix4<float>());
  }
  if (batching) video->setOption(IVideoDriver::EVDO_BATCHING, true);
  video->endScene2D();
}
