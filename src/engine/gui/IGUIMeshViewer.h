// The mesh viewer: a sunken frame whose inside shows an animated mesh, drawn straight
// through the video driver into the element's own viewport, one frame every 20 ms.
//
//   IGUIMeshViewer* v = gui->addMeshViewer(rect(10, 10, 138, 138));
//   v->setMesh(animatedMesh);
//   v->setMaterial(material);   // none: the driver draws without a material
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "gui/IGUIElement.h"
#include "scene/mesh/IAnimatedMesh.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace gui {

class IGUIMeshViewer : public IGUIElement {
 public:
  IGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_MESH_VIEWER, environment, parent, id, rectangle) {}

  virtual void setMesh(const boost::intrusive_ptr<scene::IAnimatedMesh>& mesh) = 0;
  virtual boost::intrusive_ptr<scene::IAnimatedMesh> getMesh() const = 0;
  virtual void setMaterial(const boost::intrusive_ptr<video::CMaterial>& material) = 0;
  virtual boost::intrusive_ptr<video::CMaterial> getMaterial() const = 0;
};

}  // namespace gui
}  // namespace strova
