// The engine's built-in scene node kinds by type code or name: cube and sphere meshes,
// text, terrain, sky box, shadow volume (listed, never made), mesh, light, empty, dummy
// transformation, camera (made active; also with an orbiting or first-person animator),
// billboard, animated mesh and particle system. Names match only exactly.
//
// A node made under a parent belongs to the parent (the returned pointer is borrowed);
// without a parent the caller owns the creation reference.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"
#include <vector>

#include "scene/ISceneNodeFactory.h"

namespace strova {
namespace gui {
class ICursorControl;
}
namespace io {
class IFileSystem;
}
namespace scene {

class CSceneManager;

class CDefaultSceneNodeFactory : public ISceneNodeFactory {
 public:
  // The manager and the cursor control are borrowed; the file system is held.
  CDefaultSceneNodeFactory(CSceneManager* manager, gui::ICursorControl* cursorControl,
                           const boost::intrusive_ptr<io::IFileSystem>& fileSystem);
  ~CDefaultSceneNodeFactory() override;

  ISceneNode* addSceneNode(uint32_t type, ISceneNode* parent) override;
  ISceneNode* addSceneNode(const char* typeName, ISceneNode* parent) override;
  unsigned int getCreatableSceneNodeTypeCount() const override { return static_cast<unsigned>(SupportedTypes.size()); }
  uint32_t getCreateableSceneNodeType(unsigned int index) const override;
  const char* getCreateableSceneNodeTypeName(unsigned int index) const override;
  const char* getCreateableSceneNodeTypeName(E_SCENE_NODE_TYPE type) const override;

  // The code of the first type with exactly this name; "unkn" when none has it.
  uint32_t getTypeFromName(const char* name) const;

 private:
  struct SSceneNodeTypePair {
    uint32_t Type;
    core::stringc TypeName;
  };

  ISceneNode* createNode(uint32_t type);

  std::vector<SSceneNodeTypePair> SupportedTypes;
  CSceneManager* Manager;
  gui::ICursorControl* CursorControl;
  boost::intrusive_ptr<io::IFileSystem> FileSystem;
};

}  // namespace scene
}  // namespace strova
