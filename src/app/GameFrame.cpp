// The hub's frame: the game update (input, state stack, music) and the game render (Flash
// render targets, post effects, the 3D scene with the garage reflection, the current
// state, the debug text).
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/race/GS_Race.h"
#include "game/car/RaceCar.h"
#include "game/sound/SoundManager.h"
#include "platform/Application.h"
#include "platform/hub/DebugText.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "platform/state/BaseState.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/StateStack.h"
#include "video/driver/IVideoDriver.h"

namespace {

// A scene node's four-character type code, first character in the low byte.
constexpr uint32_t NodeType(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<unsigned char>(a)) | static_cast<uint32_t>(static_cast<unsigned char>(b)) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(c)) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(d)) << 24;
}
const uint32_t kColladaMeshNode = NodeType('d', 'a', 'e', 'm');
const uint32_t kLightNode = NodeType('l', 'g', 'h', 't');

const unsigned int kDriverOptionBatching = 256;

// The overlay's colour for a frame's load (primitives + 200 per draw call).
ePrintColor LoadColour(unsigned int load) {
  if (load <= 11999) return PRINT_COLOR_GREEN;
  if (load <= 19999) return PRINT_COLOR_CYAN;
  return PRINT_COLOR_BLUE;
}

void PrintFrameStatistics() {
  strova::video::IVideoDriver* driver = GetGameDriver();
  const int fps = driver ? driver->getFPS() : 0;
  const unsigned int drawCalls = driver ? driver->getDrawCallCount() : 0;
  const unsigned int primitives = driver ? driver->getPrimitiveCountDrawn(0) : 0;
  char line[96];
  std::snprintf(line, sizeof(line), "FPS: %d | DrawCalls3D: %d | Tris: %d", fps, static_cast<int>(drawCalls),
                static_cast<int>(primitives));
  PrintScreen(line, 10, 10, LoadColour(primitives + 200 * drawCalls));
}

// Every material pass of every collada mesh under the car gets this winding.
void setFrontFace(void* carNode, int winding) {
  static std::vector<void*> meshes;
  meshes.clear();
  seam::Nodes().getSceneNodesFromType(kColladaMeshNode, meshes, carNode);
  for (void* mesh : meshes) seam::Nodes().SetPassesFrontFace(mesh, winding);
}

// Mirrors every light of the scene in the floor plane (and back, when called again).
void invertLightsPos() {
  static std::vector<void*> lights;
  lights.clear();
  seam::Nodes().getSceneNodesFromType(kLightNode, lights, seam::SceneMgr().getRootSceneNode());
  for (void* light : lights) {
    seam::Nodes().InvertPositionY(light);
    seam::Nodes().updateAbsolutePosition(light);
  }
}

// The garage reflection: the car's subtree drawn once more upside down below the floor.
void DrawMirroredCar(RaceCar* car) {
  void* node = car->m_node;
  seam::SceneNodes& nodes = seam::Nodes();
  seam::SceneManager& scene = seam::SceneMgr();
  setFrontFace(node, 1);
  nodes.setScale(node, 1.0f, -1.0f, 1.0f);
  nodes.updateAbsolutePosition(node);
  invertLightsPos();
  scene.setVisibilityChanged();
  scene.drawAll(node, false, true);
  invertLightsPos();
  setFrontFace(node, 0);
  nodes.setScale(node, 1.0f, 1.0f, 1.0f);
  nodes.updateAbsolutePosition(node);
  scene.setVisibilityChanged();
}

bool IsNamed(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

void Draw3DScene() {
  BaseState* state = Game::GetCurrentState();
  const char* name = state ? state->GetName() : nullptr;
  seam::SceneManager& scene = seam::SceneMgr();
  if (IsNamed(name, "GS_MenuMain")) {
    RaceCar* car = state->m_pCurrentCar;
    if (!car) {
      scene.drawAll(nullptr, false, false);
      return;
    }
    if (Game::EnableMirroredCar && DeviceConfig::s_useGarageReflection) DrawMirroredCar(car);
    scene.drawAll(nullptr, true, false);
  } else if (IsNamed(name, "GS_Race")) {
    GS_Race* race = GS_Race::FromState(state);
    if (!race || !race->m_isLoading) scene.drawAll(nullptr, false, false);
  } else {
    scene.drawAll(nullptr, false, false);
  }
}

}  // namespace

bool Game::GameUpdate(int dt) {
  s_nTrueDT = dt;
  m_gameTime += dt;
  if (m_showFPS) PrintFrameStatistics();
  ProcessMouseEvents();
  ProcessGamePads();
  Application* app = Application::s_pInstance;
  const bool result = GetStateStack()->UpdateStateStack(app && app->m_pendingRacePauseMenu ? 0 : dt);
  if (SoundManager* sound = SoundManager::PeekInstance()) sound->RandomMusicUpdate();
  return result;
}

void Game::GameRender() {
  strova::video::IVideoDriver* driver = GetGameDriver();
  if (driver) {
    driver->beginScene();
    driver->setOption(kDriverOptionBatching, true);
  }
  FlashMovies::Current().SWFRender(true);
  if (m_pPostEffects) seam::PostFX().PreDraw(m_pPostEffects);
  Draw3DScene();
  if (m_pPostEffects && !seam::SceneMgr().PostEffectPassDone()) seam::PostFX().PostDraw(m_pPostEffects);
  GetStateStack()->RenderStateStack();
  PrintScreenDraw();
  if (driver) driver->endScene();
}
