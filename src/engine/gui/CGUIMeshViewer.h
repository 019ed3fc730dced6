// The mesh viewer element (type "meshViewer").
#pragma once

#include "gui/IGUIMeshViewer.h"

namespace strova {
namespace gui {

class CGUIMeshViewer : public IGUIMeshViewer {
 public:
  CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle);

  void setMesh(const boost::intrusive_ptr<scene::IAnimatedMesh>& mesh) override { Mesh = mesh; }
  boost::intrusive_ptr<scene::IAnimatedMesh> getMesh() const override { return Mesh; }
  void setMaterial(const boost::intrusive_ptr<video::CMaterial>& material) override { Material = material; }
  boost::intrusive_ptr<video::CMaterial> getMaterial() const override { return Material; }

  bool onEvent(const SEvent& event) override;
  void draw() override;

  // The frame drawn at the virtual time: one every 20 ms, looping; 0 without frames.
  static int frameAt(unsigned int timeMs, unsigned int frameCount);

 private:
  boost::intrusive_ptr<video::CMaterial> Material;
  boost::intrusive_ptr<scene::IAnimatedMesh> Mesh;
};

}  // namespace gui
}  // namespace strova
