// The hub's frame: the game update (input, state stack, music) and the game render (Flash
// render targets, post effects, the 3D scene with the garage reflection, the current
// state, the debug text).
#include <cstdio>
#include <cstring>

#include "collada/database/ColladaNodeTypes.h"
#include "game/race/GS_Race.h"
#include "game/car/RaceCar.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/PostEffects.h"
#include "game/sound/SoundManager.h"
#include "platform/Application.h"
#include "platform/hub/DebugText.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/StateStack.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

namespace {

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

// The device's scene manager, null before the hub has a device.
strova::scene::CSceneManager* SceneManager() {
  return Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
}

// The frame from start (the whole scene when null). The game's manager also takes the
// depth and light flags; a plain engine manager draws without them.
void DrawScene(strova::scene::ISceneNode* start, bool keepDepth, bool registerAllLights) {
  if (CustomSceneManager* game = GetCustomSceneManager())
    game->drawAll(start, keepDepth, registerAllLights);
  else if (strova::scene::CSceneManager* manager = SceneManager())
    manager->drawAll(start);
}

// Every material pass of every collada mesh under the car gets this winding; a pass whose
// winding changes is marked dirty by its renderer.
void setFrontFace(strova::scene::ISceneNode* carNode, int winding) {
  static strova::core::vector<strova::scene::ISceneNode*> meshes;
  meshes.clear();
  if (carNode) carNode->getSceneNodesFromType(strova::collada::ESNT_COLLADA_MESH, meshes);
  for (strova::scene::ISceneNode* mesh : meshes) {
    for (unsigned int m = 0; m < mesh->getMaterialCount(); ++m) {
      const boost::intrusive_ptr<strova::video::CMaterial> material = mesh->getMaterial(m);
      strova::video::CMaterialRenderer* renderer = material ? material->Renderer.get() : nullptr;
      if (!renderer) continue;
      for (uint8_t t = 0; t < renderer->TechniqueCount; ++t) {
        for (uint8_t p = 0; p < renderer->getTechnique(t).PassCount; ++p) {
          strova::video::detail::renderpass::SRenderState state = renderer->getTechnique(t).Passes[p].RenderState;
          state.FrontFace = static_cast<uint32_t>(winding) & 1u;
          renderer->setRenderState(t, p, state);
        }
      }
    }
  }
}

// Mirrors every light of the scene in the floor plane (and back, when called again).
void invertLightsPos() {
  static strova::core::vector<strova::scene::ISceneNode*> lights;
  lights.clear();
  strova::scene::CSceneManager* manager = SceneManager();
  strova::scene::ISceneNode* root = manager ? manager->getRootSceneNode() : nullptr;
  if (root) root->getSceneNodesFromType(strova::scene::ESNT_LIGHT, lights);
  for (strova::scene::ISceneNode* light : lights) {
    strova::core::vector3df position = light->getPosition();
    position.Y = -position.Y;
    light->setPosition(position);
    light->updateAbsolutePosition(true);
  }
}

void notifyVisibilityChanged() {
  if (strova::scene::CSceneManager* manager = SceneManager()) manager->notifyVisibilityChanged();
}

// The garage reflection: the car's subtree drawn once more upside down below the floor.
void DrawMirroredCar(RaceCar* car) {
  strova::scene::ISceneNode* node = car->m_node;
  setFrontFace(node, 1);
  if (node) {
    node->setScale(strova::core::vector3df(1.0f, -1.0f, 1.0f));
    node->updateAbsolutePosition(true);
  }
  invertLightsPos();
  notifyVisibilityChanged();
  DrawScene(node, false, true);
  invertLightsPos();
  setFrontFace(node, 0);
  if (node) {
    node->setScale(strova::core::vector3df(1.0f, 1.0f, 1.0f));
    node->updateAbsolutePosition(true);
  }
  notifyVisibilityChanged();
}

bool IsNamed(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

void Draw3DScene() {
  BaseState* state = Game::GetCurrentState();
  const char* name = state ? state->GetName() : nullptr;
  if (IsNamed(name, "GS_MenuMain")) {
    RaceCar* car = state->m_pCurrentCar;
    if (!car) {
      DrawScene(nullptr, false, false);
      return;
    }
    if (Game::EnableMirroredCar && DeviceConfig::s_useGarageReflection) DrawMirroredCar(car);
    DrawScene(nullptr, true, false);
  } else if (IsNamed(name, "GS_Race")) {
    GS_Race* race = GS_Race::FromState(state);
    if (!race || !race->m_isLoading) DrawScene(nullptr, false, false);
  } else {
    DrawScene(nullptr, false, false);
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
  if (m_pPostEffects) m_pPostEffects->PreDraw();
  Draw3DScene();
  // The scene manager runs no post-effect pass of its own: the chain closes every frame.
  if (m_pPostEffects) m_pPostEffects->PostDraw();
  GetStateStack()->RenderStateStack();
  PrintScreenDraw();
  if (driver) driver->endScene();
}
