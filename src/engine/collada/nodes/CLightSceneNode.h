// A scene light set up from a light record of a scene file: its colour bytes scaled by
// intensity / 255, and by the record's kind an ambient, point, spot or directional light.
// The radius stays the largest float, so lights from a file are never culled.
//
//   CLightSceneNode* light = new CLightSceneNode(db, db.getLight("sun"));
//   light->getLight()->DiffuseColor;   // colour x intensity / 255
#pragma once

#include "collada/database/IObject.h"
#include "collada/file/ResRecord.h"
#include "scene/nodes/CLightSceneNode.h"

namespace strova {
namespace collada {

class CLightSceneNode : public scene::CLightSceneNode, public IObject {
 public:
  // Record kinds.
  enum E_KIND { EK_AMBIENT = 0, EK_POINT = 1, EK_SPOT = 2, EK_DIRECTIONAL = 3 };

  CLightSceneNode(const CColladaDatabase& database, const res::Record& light);

  const char* getUID() const override;
  const res::Record& getLightID() const { return LightRecord; }

 private:
  res::Record LightRecord;
};

}  // namespace collada
}  // namespace strova
