// The 3D planes: render-target slots of the screen nodes of the menu's scene, kept across
// menu changes while a node stays in use and rebuilt after a context loss. A released node
// gets back the texture its scene gave it, so a screen no movie draws on looks switched off.
#include <cstring>

#include "game/render/SceneHelper.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/RayCastManager.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "swfcore/render/bitmap_info_ogl.h"
#include "video/IRenderTarget.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

namespace {

const char kSharedTextureName[] = "MenuRenderTarget";
// The one screen whose texture is named after its node.
const char kNamedScreen[] = "MenuFlash_Screen_node03";

}  // namespace

void T_SWFManager::On3DLoad() { SWFSet3DRenderTargets(); }

void T_SWFManager::ReleaseTarget(RenderTargetSlot& slot) {
  if (slot.node) {
    SceneHelper::AssignTextureToNodeMesh(slot.node, slot.sceneTexture);
    if (RayCastManager* rays = RayCastManager::PeekInstance()) {
      rays->UnregisterNodeForRaycasting(slot.node);
    } else {
      slot.node->setTriangleSelector(nullptr);
    }
    slot.node->drop();
    slot.node = nullptr;
  }
  slot.target = nullptr;
  slot.texture = nullptr;
  slot.sceneTexture = nullptr;
}

void T_SWFManager::SWFRelease3DRenderTargets(bool all) {
  const sFlashConfig& config = CurrentConfig();
  for (RenderTargetSlot& slot : m_targets) {
    bool shown = false;
    for (int plane = 0; plane < PLANE_COUNT && !all && slot.node && !shown; ++plane) {
      const char* name = config.GetFlashMeshName(plane);
      shown = name && std::strcmp(slot.node->getName(), name) == 0;
    }
    if (!shown) ReleaseTarget(slot);
  }
  for (int& target : m_planeTargets) target = -1;
}

int T_SWFManager::BindTarget(strova::scene::ISceneNode* node, FlashFXHandler* movie) {
  for (int slot = 0; slot < TARGET_COUNT; ++slot)
    if (m_targets[slot].node == node) return slot;
  int slot = 0;
  while (slot < TARGET_COUNT && m_targets[slot].node) ++slot;
  if (slot == TARGET_COUNT) return -1;
  RenderTargetSlot& target = m_targets[slot];
  node->grab();
  target.node = node;
  target.sceneTexture = SceneHelper::GetNodeTexture(SceneHelper::GetMeshFromNode(node));
  const char* name = std::strcmp(node->getName(), kNamedScreen) == 0 ? node->getName() : kSharedTextureName;
  target.texture = SceneHelper::GetGenericTexture(movie->GetW(), movie->GetH(), name);
  // Masks draw into depth and stencil: the target has both beside its colour texture.
  target.target = swfcore::bitmap_info_ogl::create_render_target(GetGameDriver(), target.texture);
  Game::GetRayCastMgr()->RegisterNodeForRaycasting(node);
  SceneHelper::AssignTextureToNodeMesh(node, target.texture);
  return slot;
}

void T_SWFManager::SWFSet3DRenderTargets() {
  SWFRelease3DRenderTargets(false);
  strova::scene::CSceneManager* scene = SceneHelper::SceneManager();
  if (!scene) return;
  const sFlashConfig& config = CurrentConfig();
  for (int plane = 0; plane < PLANE_COUNT; ++plane) {
    const char* name = config.GetFlashMeshName(plane);
    strova::scene::ISceneNode* node = name ? scene->getSceneNodeFromName(name, scene->getRootSceneNode()) : nullptr;
    FlashFXHandler* movie = node ? GetFxByPlane(plane) : nullptr;
    if (movie) m_planeTargets[plane] = BindTarget(node, movie);
  }
}
