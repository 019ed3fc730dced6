// Materials from asset material records: an instance of a renderer with the record's
// values, textures, light references and technique choice.
//
//   boost::intrusive_ptr<video::CMaterial> m = createMaterial(db, driver, renderer, materialRecord, root);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "collada/file/ResRecord.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video
namespace collada {

class CColladaDatabase;
class CRootSceneNode;

// Null for a null renderer. Values whose names the renderer lacks are ignored, except a
// "technique" value, whose technique (when the renderer has it) becomes the material's.
boost::intrusive_ptr<video::CMaterial> createMaterial(const CColladaDatabase& database, video::IVideoDriver* driver,
                                                      const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                                                      const res::Record& material, CRootSceneNode* root);

}  // namespace collada
}  // namespace strova
