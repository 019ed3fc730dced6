// The weather: setting it, advancing drops and splashes each frame, respawning them with
// this module's own random generator, and drawing them.
#include "game/world/CWeatherManager.h"

#include <cmath>
#include <cstring>

#include "IDevice.h"
#include "game/sound/SoundManager.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameHeader.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "video/CVertexStreams.h"
#include "video/EMaterialTypes.h"
#include "video/EShaderParameterTypes.h"
#include "video/ITexture.h"
#include "video/driver/C2DDriver.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/texture/CTextureManager.h"

using strova::core::CMatrix4;
using strova::core::vector3df;
using strova::video::IVideoDriver;

namespace {

const unsigned DROP_STREAM_MASK = (1u << strova::video::EVA_POSITION) | (1u << strova::video::EVA_TEXCOORD0);
// World units per second: in a frame of 16 ms rain falls 33.92 units and snow 8.
const float RAIN_FALL_SPEED = 2120.0f, SNOW_FALL_SPEED = 500.0f;
const int RAIN_DROP_HALF_WIDTH = 3, SNOW_DROP_HALF_WIDTH = 25;
// Splash life lost per millisecond of frame.
const float SNOW_DECAL_RATE = 0.18181819f, RAIN_DECAL_RATE = 0.30321047f;
const int DECAL_SIZE = 32;
const int AMBIENCE_FADE_MS = 50;
// The texture coordinates of a drop's three corners: the triangle encloses the texture.
const float DROP_TEXCOORDS[3][2] = {{1.083f, 0.848f}, {-0.093f, 0.848f}, {0.495f, -0.098f}};

// A random fraction in [0, 1): one step of the generator.
float randomFraction() {
  StepGameHeaderSeed();
  return static_cast<float>(g_nRandomSeed >> 16) * 1.5259022e-05f;
}

// Runs a load with the driver's automatic mip-maps off.
boost::intrusive_ptr<strova::video::ITexture> loadWithoutMipmaps(IVideoDriver* driver, const char* file) {
  const bool mipmaps = (driver->getOptions() & IVideoDriver::EVDO_MIPMAPS) != 0;
  // The option is the driver's own, so the caller's setting is read first and put back after the
  // load.
  driver->setOption(IVideoDriver::EVDO_MIPMAPS, false);
  boost::intrusive_ptr<strova::video::ITexture> texture = driver->getTextureManager()->getTexture(file, nullptr);
  driver->setOption(IVideoDriver::EVDO_MIPMAPS, mipmaps);
  return texture;
}

void removeTexture(IVideoDriver* driver, boost::intrusive_ptr<strova::video::ITexture>& texture) {
  if (texture && driver && driver->getTextureManager()) driver->getTextureManager()->removeTexture(texture);
  texture = nullptr;
}

}  // namespace

// Restarts the sequence that randomFraction draws from when it places drops.
void CWeatherManager::SetRandomSeed(unsigned seed) { g_nRandomSeed = seed; }
unsigned CWeatherManager::GetRandomSeed() { return g_nRandomSeed; }

CWeatherManager::CWeatherManager()
    : m_isEnabled(false), m_dropCount(MAX_DROPS), m_windAngle(0), m_windSpeed(0), m_fallSpeed(RAIN_FALL_SPEED),
      m_activeWindAngle(0), m_activeWindSpeed(0), m_decalCount(MAX_DECALS), m_maxDecals(MAX_DECALS), m_type(0),
      m_dropHalfWidth(RAIN_DROP_HALF_WIDTH), m_device(nullptr) {
  std::memset(static_cast<void*>(m_decals), 0, sizeof(m_decals));
  // Zeroed drops and splashes have no life left, so the first UpdateWeather respawns each one it
  // visits; no separate spawn step is needed.
  std::memset(static_cast<void*>(m_drops), 0, sizeof(m_drops));
  std::memset(static_cast<void*>(m_dropVertices), 0, sizeof(m_dropVertices));
  for (int i = 0; i < 3 * MAX_DROPS; ++i) {
    // Texture coordinates are written only here; UpdateWeather changes nothing but positions.
    // Corner 2 is the tip of the drop, corners 0 and 1 its base.
    m_dropVertices[i].m_texCoord[0] = DROP_TEXCOORDS[i % 3][0];
    m_dropVertices[i].m_texCoord[1] = DROP_TEXCOORDS[i % 3][1];
  }
  m_dropPrimitives.IndexType = strova::video::EIT_NONE;
  m_dropPrimitives.PrimitiveType = strova::video::EPT_TRIANGLES;
  // There may be no driver yet. InitWeather and Render call CreateDropStreams again, which does
  // nothing once the streams exist.
  if (IVideoDriver* driver = Driver()) CreateDropStreams(driver);
}

CWeatherManager::~CWeatherManager() {
  IVideoDriver* driver = Driver();
  removeTexture(driver, m_rainDropTexture);
  removeTexture(driver, m_snowDecalTexture);
  removeTexture(driver, m_rainDecalTexture);
  m_dropStreams = nullptr;
  m_dropMaterial = nullptr;
}

strova::IDevice* CWeatherManager::Device() const { return m_device ? m_device : GetGameDevice(); }

IVideoDriver* CWeatherManager::Driver() const {
  strova::IDevice* device = Device();
  return device ? device->getVideoDriver() : nullptr;
}

void CWeatherManager::CreateDropStreams(IVideoDriver* driver) {
  if (m_dropStreams) return;
  // The buffer keeps a client copy of its own, refilled from the drop vertices each frame.
  boost::intrusive_ptr<strova::video::IBuffer> buffer = driver->createBuffer(
      strova::video::EBT_VERTEX, strova::video::EBU_DYNAMIC, sizeof(m_dropVertices), m_dropVertices, false);
  boost::intrusive_ptr<strova::video::CVertexStreams> streams = strova::video::CVertexStreams::allocate(DROP_STREAM_MASK);
  if (!buffer || !streams) return;
  buffer->copy();
  streams->setupStreams(buffer, DROP_STREAM_MASK);
  // Assigned last, so a failure on the way leaves the member null and the next call tries again.
  m_dropStreams = streams;
}

void CWeatherManager::InitWeather() {
  IVideoDriver* driver = Driver();
  if (!driver) return;
  CreateDropStreams(driver);
  // Each resource is loaded only while its pointer is null, so calling InitWeather again fills in
  // what is absent and keeps the rest.
  if (!m_rainDropTexture) m_rainDropTexture = loadWithoutMipmaps(driver, "RainDropEffect.tga");
  if (!m_snowDecalTexture) m_snowDecalTexture = loadWithoutMipmaps(driver, "SnowEffect.tga");
  if (!m_rainDecalTexture) m_rainDecalTexture = loadWithoutMipmaps(driver, "RainEffect.tga");
  if (!m_dropMaterial) {
    m_dropMaterial = driver->getMaterialRendererManager()->createMaterialInstance(strova::video::EMT_UNLIT_TEXTURED_BLEND);
    if (m_dropMaterial && m_rainDropTexture) {
      const uint16_t id = m_dropMaterial->Renderer->getParameterID(strova::video::EPST_TEXTURE, 0);
      if (id != 0xffff) m_dropMaterial->setParameter(id, 0u, m_rainDropTexture);
    }
  }
}

void CWeatherManager::SetWeatherType(int type, int decals, int drops, float windAngleDegrees, int windSpeed) {
  m_type = type;
  SoundManager* sound = Game::GetSoundManager();
  int ambience;
  switch (type) {
    case WEATHER_NONE:
      sound->Stop(AMB_RAIN, AMBIENCE_FADE_MS, -1);
      sound->Stop(AMB_SNOW, AMBIENCE_FADE_MS, -1);
      Disable();
      return;
    case WEATHER_RAIN:
      // The other weather's loop has to be stopped by name, since Play2D replaces only the kept
      // emitter of the same sound.
      sound->Stop(AMB_SNOW, AMBIENCE_FADE_MS, -1);
      m_fallSpeed = RAIN_FALL_SPEED;
      m_dropHalfWidth = RAIN_DROP_HALF_WIDTH;
      ambience = AMB_RAIN;
      break;
    case WEATHER_SNOW:
      sound->Stop(AMB_RAIN, AMBIENCE_FADE_MS, -1);
      m_fallSpeed = SNOW_FALL_SPEED;
      m_dropHalfWidth = SNOW_DROP_HALF_WIDTH;
      ambience = AMB_SNOW;
      break;
    default: return;
  }
  m_windSpeed = windSpeed;
  // The caps match the fixed arrays that UpdateWeather indexes with these counts.
  m_dropCount = drops < MAX_DROPS ? drops : MAX_DROPS;
  m_maxDecals = decals < MAX_DECALS ? decals : MAX_DECALS;
  // Degrees in, radians stored: 90 becomes about 1.571.
  m_windAngle = windAngleDegrees * 3.1415927f / 180.0f;
  Enable();
  // Looping uses the sound's one kept emitter, so setting the same weather twice does not stack a
  // second loop.
  sound->Play2D(ambience, true, 0, false);
}

void CWeatherManager::UpdateWeather(int dt, float speed) {
  if (!m_isEnabled || dt == 0) return;
  const float s = speed < -20.0f ? -20.0f : (speed > 300.0f ? 300.0f : speed);
  // RespawnDrop reads these copies, so new wind reaches a drop when it next respawns; drops
  // already falling keep their old drift.
  m_activeWindAngle = m_windAngle;
  m_activeWindSpeed = m_windSpeed;
  // The number of splashes grows with speed: none at -20 or below, half of m_maxDecals at 140 and
  // all of them at 300 or above. The clamp above keeps the count between 0 and the maximum.
  m_decalCount = static_cast<int>(static_cast<float>(m_maxDecals) * (s + 20.0f) / 320.0f);

  // The spawn frame: right, up and back (from the target to the camera) at the camera.
  vector3df eye, f(0, 0, 1), up(0, 1, 0);
  strova::IDevice* device = Device();
  strova::scene::CSceneManager* scene = device ? device->getSceneManager() : nullptr;
  // Without a device, scene or camera the defaults stand, and the frame sits at the origin with
  // its back axis along +Z.
  if (strova::scene::ICameraSceneNode* camera = scene ? scene->getActiveCamera() : nullptr) {
    eye = camera->getAbsolutePosition();
    f = eye - camera->getTarget();
    up = camera->getUpVector();
  }
  f.normalize();
  vector3df right = f.crossProduct(up);
  right.normalize();
  const vector3df second = right.crossProduct(f);
  CMatrix4<float> spawn;
  const float axes[3][3] = {{right.X, right.Y, right.Z}, {second.X, second.Y, second.Z}, {f.X, f.Y, f.Z}};
  // The axes go into the matrix's first three rows and the eye into its translation, so a local
  // point becomes eye + x * right + y * second + z * f.
  for (int a = 0; a < 3; ++a)
    for (int k = 0; k < 3; ++k) spawn[4 * a + k] = axes[a][k];
  spawn.setTranslation(eye);

  const float fall = m_fallSpeed * static_cast<float>(dt) / 1000.0f;
  const float h = static_cast<float>(m_dropHalfWidth);
  for (int i = 0; i < m_dropCount; ++i) {
    sWeatherDrop& drop = m_drops[i];
    sWeatherVertex* v = &m_dropVertices[3 * i];
    // Coordinate by coordinate: a whole-vector copy through the stack stalls on every drop.
    const float px = drop.m_position.X, py = drop.m_position.Y, pz = drop.m_position.Z;
    // The tip stays 40 units above the old position while the base moves to the new one, so the
    // triangle is a streak as long as the frame's fall plus 40: 73.92 units for rain at 16 ms.
    v[2].m_position[0] = px;
    v[2].m_position[1] = py + 40.0f;
    v[2].m_position[2] = pz;
    // Only the fall depends on dt; the drift is a fixed step per update.
    const float nx = px + drop.m_driftX, ny = py - fall, nz = pz + drop.m_driftZ;
    // The direction (-f.Z, f.X) is level and at right angles to the view, so the base spreads
    // across the screen. It narrows as the camera looks more steeply up or down.
    v[0].m_position[0] = nx + h * -f.Z;
    v[0].m_position[1] = ny;
    v[0].m_position[2] = nz + h * f.X;
    v[1].m_position[0] = nx - h * -f.Z;
    v[1].m_position[1] = ny;
    v[1].m_position[2] = nz - h * f.X;
    drop.m_position.X = nx;
    drop.m_position.Y = ny;
    drop.m_position.Z = nz;
    // The strict comparison keeps the unsigned life from reaching zero or wrapping: 16 ms left in
    // a 16 ms frame means a respawn. This frame's corners are already written, so the new place
    // shows from the next update on.
    if (dt < static_cast<int>(drop.m_life))
      drop.m_life = static_cast<uint16_t>(drop.m_life - dt);
    else
      RespawnDrop(i, spawn);
  }

  const float rate = m_type == WEATHER_SNOW ? SNOW_DECAL_RATE : RAIN_DECAL_RATE;
  // Cut to a whole number: 16 ms takes 4 from a rain splash (4.85) and 2 from a snow splash (2.9).
  const int g = static_cast<int>(static_cast<float>(dt) * rate);
  // Splashes beyond the current count are neither aged nor drawn; they carry on with the life they
  // had when speed raises the count again.
  for (int i = 0; i < m_decalCount; ++i) {
    if (g < m_decals[i].m_life)
      m_decals[i].m_life = static_cast<int16_t>(m_decals[i].m_life - g);
    else
      RespawnDecal(i);
  }
}

void CWeatherManager::RespawnDrop(int i, const CMatrix4<float>& spawn) {
  // One statement per draw fixes their order. As arguments of one call they could be evaluated in
  // any order, and the same seed would then give different places.
  const float r1 = randomFraction();
  const float r2 = randomFraction();
  const float r3 = randomFraction();
  // A box fixed to the camera: 2000 units to either side, 200 to 800 up and 100 to 3000 in front.
  // Z is negative because the third axis points from the target back to the camera.
  const vector3df local(r1 * 4000.0f - 2000.0f, 200.0f + r2 * 600.0f, r3 * 2900.0f - 3000.0f);
  sWeatherDrop& drop = m_drops[i];
  // In milliseconds, like dt. At 1200 ms rain falls 2544 units and snow 600 before the drop is
  // placed again.
  drop.m_life = static_cast<uint16_t>(getRand(1200, 2000));
  spawn.transformVect(drop.m_position, local);
  // Wind speed 10 at 45 degrees gives 7.07 on each axis, stored as 7. The fields are 8 bits wide,
  // so the wind speed must stay within -128 to 127.
  drop.m_driftX = static_cast<int8_t>(static_cast<int>(static_cast<float>(m_activeWindSpeed) * std::cos(m_activeWindAngle)));
  drop.m_driftZ = static_cast<int8_t>(static_cast<int>(static_cast<float>(m_activeWindSpeed) * std::sin(m_activeWindAngle)));
}

void CWeatherManager::RespawnDecal(int i) {
  // With no driver or no render target both sizes stay 0 and the splash lands in the top left
  // corner.
  int width = 0, height = 0;
  if (IVideoDriver* driver = Driver()) {
    if (const strova::video::IRenderTarget* target = driver->getCurrentRenderTarget()) {
      width = target->getSize().Width;
      height = target->getSize().Height;
    }
  }
  sWeatherDecal& decal = m_decals[i];
  decal.m_x = static_cast<int16_t>(getRand(0, width));
  decal.m_y = static_cast<int16_t>(getRand(0, height));
  // Picks one of the pictures that lie side by side in the strip; Render2DDecals turns the number
  // into a pixel offset.
  decal.m_frame = static_cast<uint8_t>(getRand(0, 3));
  // Life doubles as the alpha value in Render2DDecals, which keeps only its low byte, so the
  // ranges end at 255 or below.
  decal.m_life = static_cast<int16_t>(m_type == WEATHER_SNOW ? getRand(150, 200) : getRand(150, 255));
}

void CWeatherManager::Render() {
  IVideoDriver* driver = Driver();
  if (!m_isEnabled || m_dropCount <= 0 || !driver) return;
  CreateDropStreams(driver);
  if (!m_dropStreams) return;
  // Only the active drops are copied, three vertices each: 100 drops make 300 vertices. The vertex
  // count and the primitive range below must agree with this.
  const unsigned bytes = static_cast<unsigned>(m_dropCount) * 3u * sizeof(sWeatherVertex);
  strova::video::IBuffer* buffer = m_dropStreams->getStreams()->Buffer.get();
  if (void* data = buffer->map(strova::video::EBMA_WRITE)) {
    std::memcpy(data, m_dropVertices, bytes);
    buffer->unmap();
  }
  const unsigned vertices = 3u * static_cast<unsigned>(m_dropCount);
  m_dropStreams->setVertexCount(vertices);
  m_dropPrimitives.IndexCount = vertices;
  m_dropPrimitives.VertexStart = 0;
  m_dropPrimitives.VertexEnd = vertices;

  const bool batching = (driver->getOptions() & IVideoDriver::EVDO_BATCHING) != 0;
  driver->setOption(IVideoDriver::EVDO_BATCHING, false);
  // UpdateWeather already wrote the corners in world space, so no further world transform may be
  // applied.
  driver->setTransform(strova::video::ETS_WORLD, CMatrix4<float>());
  driver->setMaterial(m_dropMaterial, m_dropMaterial ? m_dropMaterial->getTechnique() : 255, nullptr);
  driver->draw(m_dropStreams, m_dropPrimitives, nullptr, nullptr);
  driver->setOption(IVideoDriver::EVDO_BATCHING, batching);
}

void CWeatherManager::Render2DDecals() {
  IVideoDriver* driver = Driver();
  if (!m_isEnabled || !driver) return;
  const boost::intrusive_ptr<strova::video::ITexture>& strip =
      m_type == WEATHER_SNOW ? m_snowDecalTexture : m_rainDecalTexture;
  // A missing strip draws nothing visible.
  if (!strip) return;
  // m_decalCount comes from the last UpdateWeather, so the splashes thin out as speed drops.
  for (int i = 0; i < m_decalCount; ++i) {
    const sWeatherDecal& decal = m_decals[i];
    // Frames are 32 pixels wide: frame 2 covers x from 64 to 96.
    const int x0 = DECAL_SIZE * decal.m_frame;
    driver->beginScene2D();
    const bool batching = (driver->getOptions() & IVideoDriver::EVDO_BATCHING) != 0;
    driver->setOption(IVideoDriver::EVDO_BATCHING, false);
    driver->setTransform(strova::video::ETS_WORLD, CMatrix4<float>());
    // The alpha is the life that is left, so a splash fades out as UpdateWeather counts it down.
    strova::video::C2DDriver::draw2DImage(driver, strip, strova::core::position2d<int>(decal.m_x, decal.m_y),
                                          strova::core::rect<int>(x0, 0, x0 + DECAL_SIZE, DECAL_SIZE), nullptr,
                                          strova::video::SColor(255, 255, 255, decal.m_life & 0xff), false);
    driver->setOption(IVideoDriver::EVDO_BATCHING, batching);
    driver->endScene2D();
  }
}
