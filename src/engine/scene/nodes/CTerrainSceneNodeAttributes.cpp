// The terrain's saved settings and its clones: both reload the heightmap by name.
#include <cmath>
#include <cstring>

#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "kestrbase/file/DataFolder.h"
#include "os/Printer.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CTerrainSceneNode.h"

namespace strova {
namespace scene {

namespace {

const video::SColor kWhite(255, 255, 255, 255);

// A heightmap named by a scene file stays inside the data folder: no ".." component, and
// an absolute name only below the folder.
bool insideDataFolder(const char* name) {
  // Components are split at both '/' and '\\', and just a component of exactly two dots is
  // refused: "maps/../x" fails at its second component, while "a..b" passes because it is four
  // characters long. After a trailing separator p lands on the terminating zero and the loop ends.
  bool inside = true;
  for (const char* p = name; *p && inside;) {
    const char* end = p;
    while (*end && *end != '/' && *end != '\\') ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') inside = false;
    p = *end ? end + 1 : end;
  }
  if (inside && name[0] == '/') {
    const char* folder = GetDataFolder();
    inside = std::strncmp(name, folder, std::strlen(folder)) == 0;
  }
  if (!inside) os::Printer::log("Refused a file name outside the data folder", name, ELOG_ERROR);
  return inside;
}

}  // namespace

// Only the name of the heightmap is written, not its vertices. The three keys must stay the same
// as those deserializeAttributes reads.
void CTerrainSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  ISceneNode::serializeAttributes(out, options);
  out->addString("Heightmap", heightmapFile.c_str(), false);
  out->addFloat("TextureScale1", textureScale1, false);
  out->addFloat("TextureScale2", textureScale2, false);
}

void CTerrainSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  const core::stringc name = in->getString("Heightmap");
  float scale1 = in->getFloat("TextureScale1");
  float scale2 = in->getFloat("TextureScale2");
  // An empty name, or the name already in use, keeps the current terrain and skips the cost of a
  // reload.
  if (!name.empty() && name != heightmapFile && insideDataFolder(name.c_str())) {
    io::IReadFile* file = fileSystem ? fileSystem->createAndOpenFile(name.c_str()) : nullptr;
    if (file) {
      loadHeightMap(file, kWhite, 0);
      // The open file is owned here, so the reference is dropped once the load is over, whatever
      // its result.
      file->drop();
    } else {
      os::Printer::log("could not open heightmap", name.c_str(), ELOG_INFORMATION);
    }
  }
  // A texture scale of practically zero is replaced by 1, so a stored 0 gives 1 and a stored 0.5
  // stays.
  if (std::fabs(scale1) <= 1e-6f) scale1 = 1.0f;
  if (std::fabs(scale2) <= 1e-6f) scale2 = 1.0f;
  if (std::fabs(scale1 - textureScale1) > 1e-6f || std::fabs(scale2 - textureScale2) > 1e-6f)
    scaleTexture(scale1, scale2);
  ISceneNode::deserializeAttributes(in, options);
}

// Builds an unattached copy by reading the heightmap file again instead of copying vertices. If
// there is no file system, no name or no file, the copy comes back without that load. The caller
// receives the creation reference.
CTerrainSceneNode* CTerrainSceneNode::makeClone() {
  CTerrainSceneNode* copy = new CTerrainSceneNode(fileSystem, ID, renderBuffer->getVertexStreams()->getAttributeMask(),
                                                  4, ETPS_17, getPosition(), getRotation(), getScale());
  copy->cloneMembers(this);
  if (io::IReadFile* file = fileSystem && !heightmapFile.empty()
                                ? fileSystem->createAndOpenFile(heightmapFile.c_str())
                                : nullptr) {
    copy->load(SceneManager ? SceneManager->getVideoDriver() : nullptr, file, kWhite, 0);
    file->drop();
  }
  // Scale and materials follow the load, so that they apply to the buffers it made; the loop stops
  // at the shorter of the two buffer lists.
  copy->scaleTexture(textureScale1, textureScale2);
  const unsigned int count = mesh->getMeshBufferCount();
  for (unsigned int i = 0; i < count && i < copy->mesh->getMeshBufferCount(); ++i)
    if (mesh->getMeshBuffer(i) && copy->mesh->getMeshBuffer(i))
      copy->mesh->setMaterial(i, mesh->getMaterial(i), mesh->getMaterialVertexAttributeMap(i));
  return copy;
}

ISceneNode* CTerrainSceneNode::clone(ISceneNode* newParent) {
  ISceneNode* parent = newParent ? newParent : Parent;
  CTerrainSceneNode* copy = makeClone();
  if (parent) {
    parent->addChild(copy);
    // The parent now keeps the copy alive, so the creation reference is given up. Without a parent
    // it passes to the caller, who must drop it.
    copy->drop();
  }
  return copy;
}

ISceneNode* CTerrainSceneNode::clone() { return makeClone(); }

}  // namespace scene
}  // namespace strova
