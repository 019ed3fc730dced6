// The registration half of the game's scene manager: construction, the two slices'
// culling test, the iterative registration walk, filing into the game's passes, sorting
// and emptying the lists.
#include "game/render/CustomSceneManager.h"

#include <utility>

#include "core/heapsort.h"
#include "game/render/TrailManager.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/driver/IVideoDriver.h"

using namespace strova;

// Prepares what a frame draws: the screen-quad geometry and the render lists. On a registering
// frame drawAll sets the camera position and cuts the two slices, then the lists are emptied and
// registerSceneNodes walks the tree. Nodes that isCulledCustom lets through register themselves,
// registerNodeForRendering files their entries, and sortLists puts the lists in drawing order. The
// slices and CameraPosition must be set before the walk, because culling reads the one and the
// transparent entries take the other.
int CustomSceneManager::RegisterFrame = 0;
// The three switches act on drawing alone: registration and sorting go on while one is off. The
// two road switches skip the whole of SolidList and TransparentList, whatever was filed there.
bool CustomSceneManager::EnableTrails = true;
bool CustomSceneManager::EnableSolidRoadNodes = true;
bool CustomSceneManager::EnableTransparentRoadNodes = true;

namespace {

const uint8_t ClearStencilValue = 127;
// A starting colour only: each quad or triangle draw writes its own colours into the arrays first.
const video::SColor HalfBlack(0, 0, 0, 128);

void setStream(video::CVertexStreams& streams, video::E_VERTEX_ATTRIBUTE attribute,
               const boost::intrusive_ptr<video::IBuffer>& buffer, unsigned int offset,
               video::E_VERTEX_ATTRIBUTE_VALUE_TYPE type, unsigned short components, unsigned short stride) {
  video::SVertexStream* s = streams.getStream(attribute);
  if (!s) return;
  s->Buffer = buffer;
  s->Offset = offset;
  s->ValueType = static_cast<unsigned short>(type);
  s->ComponentCount = components;
  s->Stride = stride;
}

template <typename T>
void numberEntries(core::vector<T>& list) {
  // Must run before an entry moves: Order records the registration place, which breaks ties and
  // which CEntryOrderMemo reads back after sorting.
  for (size_t i = 0; i < list.size(); ++i) list[i].Order = static_cast<uint32_t>(i);
}

}  // namespace

// A heap sort alone does not keep equal entries in their order; the numbers given first do.
void sortNodeEntries(core::vector<scene::SDefaultNodeEntry>& list) {
  numberEntries(list);
  core::heapsort(list.data(), static_cast<int>(list.size()));
}

void sortNodeEntries(core::vector<scene::STransparentNodeEntry>& list) {
  numberEntries(list);
  core::heapsort(list.data(), static_cast<int>(list.size()));
}

void CEntryOrderMemo::sort(core::vector<scene::SDefaultNodeEntry>& list) {
  numberEntries(list);
  const size_t n = list.size();
  // m_drawn is left alone here, so an older order is tried again once the list is back at its
  // former length.
  if (n < 2) return;
  // m_drawn was read from n sorted entries, so it holds each index from 0 to n - 1 once: no read
  // is out of range and no entry is moved twice. A list of another length goes straight to the
  // sort.
  if (m_drawn.size() == n) {
    m_scratch.reserve(n);
    // With m_drawn {2, 0, 1} the entries A, B, C become C, A, B and still carry Order 2, 0, 1.
    for (size_t i = 0; i < n; ++i) m_scratch.push_back(std::move(list[m_drawn[i]]));
    list.swap(m_scratch);
    m_scratch.clear();
    bool inOrder = true;
    for (size_t i = 1; i < n && inOrder; ++i) inOrder = list[i - 1] < list[i];
    // m_drawn already describes this arrangement. If the check fails, sorting the rearranged list
    // is still right, since ties go by Order and not by the present position.
    if (inOrder) return;
  }
  core::heapsort(list.data(), static_cast<int>(n));
  m_drawn.resize(n);
  // An entry filed fifth and drawn first gives m_drawn[0] = 4.
  for (size_t i = 0; i < n; ++i) m_drawn[i] = list[i].Order;
}

CustomSceneManager* GetCustomSceneManager() {
  scene::CSceneManager* manager = Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
  return dynamic_cast<CustomSceneManager*>(manager);
}

// The engine's constructor takes gui before meshCache, this one the other way round; keep the swap
// in the base call.
CustomSceneManager::CustomSceneManager(video::IVideoDriver* driver,
                                       const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                       gui::ICursorControl* cursorControl, scene::IMeshCache* meshCache,
                                       gui::IGUIEnvironment* gui)
    : CSceneManager(driver, fileSystem, cursorControl, gui, meshCache), m_lodSplit(0.0f), m_trailManager(nullptr) {
  if (driver) driver->setClearStencil(ClearStencilValue);
  m_trailManager = new TrailManager();

  const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    SClipVertex& v = m_clipQuadVertices[i];
    v.Position[0] = corners[i][0];
    v.Position[1] = corners[i][1];
    v.Position[2] = 0.0f;
    // Maps -1 to 0 and 1 to 1, so the corner (-1, 1) gets the texture coordinates (0, 1).
    v.TexCoord[0] = corners[i][0] < 0 ? 0.0f : 1.0f;
    v.TexCoord[1] = corners[i][1] < 0 ? 0.0f : 1.0f;
    v.Color = HalfBlack;
  }
  SFadeVertex blank = {{0, 0, 0}, {0, 0}, {0, 1, 0}, HalfBlack};
  for (SFadeVertex& v : m_fadeQuadVertices) v = blank;
  for (SFadeVertex& v : m_cornerTriangleVertices) v = blank;

  // The buffers point into these member arrays, so the arrays must stay in place as long as the
  // streams are drawn.
  m_clipQuadStreams = makeStreams(m_clipQuadVertices, 4, sizeof(SClipVertex), false);
  m_fadeQuadStreams = makeStreams(m_fadeQuadVertices, 4, sizeof(SFadeVertex), true);
  m_cornerTriangleStreams = makeStreams(m_cornerTriangleVertices, 3, sizeof(SFadeVertex), true);
}

// The trail manager is owned through a raw pointer and needs the explicit delete. The base
// destructor runs after this body, so all of this goes while the engine's part still exists.
CustomSceneManager::~CustomSceneManager() {
  m_cornerTriangleStreams.reset();
  m_fadeQuadStreams.reset();
  m_clipQuadStreams.reset();
  delete m_trailManager;
  m_trailManager = nullptr;
  m_fadeMaterial.reset();
  // The game's lists, pass 14 down to pass 9.
  m_flareList.clear();
  m_blendedOverlayList.clear();
  m_roadOverlayList.clear();
  m_farList.clear();
  m_shadowList.clear();
  m_levelBatchList.clear();
}

// Gives null without a driver, a buffer or streams; the drawing methods test for that and skip the
// draw.
boost::intrusive_ptr<video::CVertexStreams> CustomSceneManager::makeStreams(void* vertices, unsigned int count,
                                                                            unsigned int stride, bool normal) {
  if (!Driver) return nullptr;
  // A process buffer over the array itself: every draw reads what the array holds then.
  boost::intrusive_ptr<video::IBuffer> buffer =
      Driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS, count * stride, vertices, false);
  if (!buffer) return nullptr;
  unsigned int mask = 1u << video::EVA_POSITION | 1u << video::EVA_TEXCOORD0 | 1u << video::EVA_COLOR0;
  if (normal) mask |= 1u << video::EVA_NORMAL;
  boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::allocate(1, mask);
  if (!streams) return nullptr;
  const unsigned short s = static_cast<unsigned short>(stride);
  // Offsets follow the vertex structs: three position floats fill bytes 0 to 11, two texture
  // floats 12 to 19. The colour then sits at 20, or at 32 when three normal floats come between.
  // Changing a struct means changing these numbers.
  setStream(*streams, video::EVA_POSITION, buffer, 0, video::EVAVT_FLOAT, 3, s);
  setStream(*streams, video::EVA_TEXCOORD0, buffer, 12, video::EVAVT_FLOAT, 2, s);
  if (normal) {
    setStream(*streams, video::EVA_NORMAL, buffer, 20, video::EVAVT_FLOAT, 3, s);
    setStream(*streams, video::EVA_COLOR0, buffer, 32, video::EVAVT_UBYTE, 4, s);
  } else {
    setStream(*streams, video::EVA_COLOR0, buffer, 20, video::EVAVT_UBYTE, 4, s);
  }
  streams->setVertexCount(count);
  streams->updateStates(false);
  return streams;
}

// The pointer is to a member that buildSlices rewrites for each drawn frame, so its contents
// change under a caller that keeps it.
const scene::SViewFrustum* CustomSceneManager::getViewFrustum(int cullType) const {
  return cullType == CULL_FAR ? &m_farFrustum : &m_nearFrustum;
}

bool CustomSceneManager::isCulledCustom(const ISceneNode* node, int cullType) const {
  if (!CullingEnabled) return false;
  const scene::SViewFrustum& f = *getViewFrustum(cullType);
  const scene::E_CULLING_TYPE type = node->getAutomaticCulling();
  // Nodes with any other culling type are never culled.
  if (type != scene::ECT_BOX && type != scene::ECT_FRUSTUM_BOX && type != scene::ECT_FRUSTUM_BOX_3) return false;
  const core::aabbox3df& box = node->getTransformedBoundingBox();
  // The cheap test comes first: a box that misses the slice's bounding box needs no plane tests.
  if (!f.boxOverlaps(box)) return true;
  if (type == scene::ECT_BOX) return false;
  if (type == scene::ECT_FRUSTUM_BOX) {
    for (int i = 0; i < scene::SViewFrustum::VF_PLANE_COUNT; ++i)
      if (f.isOutsidePlane(box, i)) return true;
    return false;
  }
  // What is left is ECT_FRUSTUM_BOX_3, tested against three planes only; on the other sides the
  // bounding box test above is all that culls.
  return f.isOutsidePlane(box, scene::SViewFrustum::VF_LEFT_PLANE) ||
         f.isOutsidePlane(box, scene::SViewFrustum::VF_RIGHT_PLANE) ||
         f.isOutsidePlane(box, scene::SViewFrustum::VF_FAR_PLANE);
}

void CustomSceneManager::registerSceneNodes(ISceneNode* start) {
  if (!start) start = Root;
  // Pre-order through the sibling links, never leaving start's subtree. The walk waits on
  // the nodes' lines: while a node registers, those of the sibling after the next are asked
  // for, and the next sibling (asked for a node ago) asks for the lines its registration
  // reads beyond its own.
  ISceneNode* node = start;
  while (node) {
    if (const ISceneNode* next = node->SiblingLink.Next) {
      if (const ISceneNode* after = next->SiblingLink.Next) ISceneNode::prefetchWalkedLines(after);
      next->prefetchDrawnLines();
    }
    // Evaluated left to right: a hidden or culled node is not asked to register, and a false from
    // any of the three skips its whole subtree.
    const bool enter = node->isVisible() && !isCulledCustom(node, CULL_NEAR) && node->onRegisterSceneNode();
    if (enter && !node->getChildren().empty()) {
      node = node->getChildren().front();
      continue;
    }
    while (node != start && !node->SiblingLink.Next) node = node->getParent();
    // Back at start, the walk ends without visiting start's siblings. For S with children A and B,
    // and A1 below A, the order is S, A, A1, up to A, B, up to S, stop.
    if (node == start) break;
    node = node->SiblingLink.Next;
  }
}

bool CustomSceneManager::registerNodeForRendering(ISceneNode* node,
                                                  const boost::intrusive_ptr<video::CMaterial>& material,
                                                  void* renderData, scene::E_SCENE_NODE_RENDER_PASS pass,
                                                  const core::vector3df* position, int key) {
  // The cast lets the switch take passes 9 to 14, which the engine's enum does not name.
  switch (static_cast<int>(pass)) {
    case EGRP_LEVEL_BATCHES:
      m_levelBatchList.emplace_back(node, material, renderData, key);
      return true;
    case EGRP_SHADOWS:
      m_shadowList.emplace_back(node, material, renderData, key);
      return true;
    case EGRP_FAR:
      m_farList.emplace_back(node, material, renderData, key);
      return true;
    case EGRP_ROAD_OVERLAY:
      m_roadOverlayList.emplace_back(node, material, renderData, key);
      return true;
    case EGRP_BLENDED_OVERLAY:
      // While compiling, the entry becomes a default one, so the camera position and the position
      // argument are not used.
      if (CompileRegistration)
        m_roadOverlayList.emplace_back(node, material, renderData, key);
      else
        m_blendedOverlayList.emplace_back(node, CameraPosition, material, renderData, position, key);
      return true;
    case EGRP_FLARES:
      m_flareList.emplace_back(node, CameraPosition, material, renderData, position, key);
      return true;
    default:
      return CSceneManager::registerNodeForRendering(node, material, renderData, pass, position, key);
  }
}

void CustomSceneManager::clearGameLists() {
  m_levelBatchList.clear();
  m_shadowList.clear();
  m_farList.clear();
  m_roadOverlayList.clear();
  m_blendedOverlayList.clear();
  m_flareList.clear();
}

// Leaves RegisterFrame alone: the lists fill again at the next drawAll that registers.
void CustomSceneManager::ClearRenderList() {
  CameraList.clear();
  SkyBoxList.clear();
  LightList.clear();
  SolidList.clear();
  TransparentList.clear();
  clearGameLists();
}

// Each default list has its own memo, as a remembered order fits only the list it came from.
// CameraList and SkyBoxList are not sorted and draw in registration order.
void CustomSceneManager::sortLists() {
  m_farOrder.sort(m_farList);
  // drawLights cuts this list to the driver's light slots, so the sort decides which lights
  // survive.
  if (LightList.size() >= 2) core::heapsort(LightList.data(), static_cast<int>(LightList.size()));
  m_levelBatchOrder.sort(m_levelBatchList);
  m_shadowOrder.sort(m_shadowList);
  m_roadOverlayOrder.sort(m_roadOverlayList);
  if (m_blendedOverlayList.size() >= 2) sortNodeEntries(m_blendedOverlayList);
  m_solidOrder.sort(SolidList);
  if (TransparentList.size() >= 2) sortNodeEntries(TransparentList);
  if (m_flareList.size() >= 2) sortNodeEntries(m_flareList);
}
