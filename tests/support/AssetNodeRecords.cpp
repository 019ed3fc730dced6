/*
 * Turns plain description structs into the records of a binary scene file. One function walks the
 * description list by list: for each list that has entries it adds a record list under a fixed
 * offset of the root, fills the records in place and hangs variable-size blocks on them by
 * pointer. Nodes come last and bring their visual scene and scene instance with them. The byte
 * form wraps the same function round a writer of its own. Refs are used after further records have
 * been added, so they must stay valid while the writer grows.
 */
#include "AssetNodeRecords.h"

#include <algorithm>

namespace kestrtest {

namespace {

typedef BdaeWriter::Ref Ref;

// Writes consecutive 4-byte floats, so three values at 0x0c fill 0x0c to 0x17. The caller makes
// sure that the record has room for them.
void floats(BdaeWriter& w, Ref at, uint32_t offset, const float* values, int count) {
  for (int i = 0; i < count; ++i) w.f32(at, offset + 4 * i, values[i]);
}

}  // namespace

void writeAssetNodeRecords(BdaeWriter& w, const SAssetNodeRecords& r) {
  const Ref root = w.root();
  w.setVersion("0,0,0,779");
  w.u32(root, 0x0c, r.UpAxis);
  // An empty description list adds no record list, which leaves its root field as the writer made
  // it. The later lists follow the same rule.
  if (!r.Cameras.empty()) {
    const Ref first = w.addList(root, 0x3c, static_cast<uint32_t>(r.Cameras.size()), bdae::CameraSize);
    for (size_t i = 0; i < r.Cameras.size(); ++i) {
      const SCameraRecord& c = r.Cameras[i];
      const Ref at = first.at(static_cast<uint32_t>(i) * bdae::CameraSize);
      w.string(at, 0x00, c.Id.c_str());
      w.u32(at, 0x04, c.Orthographic ? 1 : 0);
      w.f32(at, 0x08, c.FieldOfView);
      w.f32(at, 0x0c, c.AspectRatio);
      w.f32(at, 0x10, c.Near);
      w.f32(at, 0x14, c.Far);
      w.string(at, 0x18, c.Target.c_str());
    }
  }
  if (!r.Lights.empty()) {
    const Ref first = w.addList(root, 0x44, static_cast<uint32_t>(r.Lights.size()), bdae::LightSize);
    for (size_t i = 0; i < r.Lights.size(); ++i) {
      const SLightRecord& l = r.Lights[i];
      const Ref at = first.at(static_cast<uint32_t>(i) * bdae::LightSize);
      w.string(at, 0x00, l.Id.c_str());
      w.u32(at, 0x08, l.Kind);
      for (int c = 0; c < 4; ++c) w.u8(at, 0x0c + c, l.Color[c]);
      w.f32(at, 0x10, l.Intensity);
      if (!l.Parameters.empty()) {
        const Ref block = w.addRecord(20);
        // The block holds five floats in 20 bytes, and the minimum keeps a longer list inside it:
        // seven parameters write the first five. With two, only the first 8 bytes are written.
        floats(w, block, 0, l.Parameters.data(), static_cast<int>(std::min<size_t>(5, l.Parameters.size())));
        w.pointer(at, 0x14, block);
      }
    }
  }
  if (!r.Coronas.empty()) {
    const Ref first = w.addList(root, 0x8c, static_cast<uint32_t>(r.Coronas.size()), bdae::CoronasSize);
    for (size_t i = 0; i < r.Coronas.size(); ++i) {
      const SCoronasRecord& c = r.Coronas[i];
      const Ref at = first.at(static_cast<uint32_t>(i) * bdae::CoronasSize);
      w.string(at, 0x00, c.Id.c_str());
      w.string(at, 0x04, c.Name.c_str());
      const float values[6] = {c.Width, c.Height, c.RotationSpeed, c.BaseAngle, c.First, c.Second};
      floats(w, at, 0x08, values, 6);
      w.u8(at, 0x20, c.Flag);
    }
  }
  if (!r.Forces.empty()) {
    const Ref first = w.addList(root, 0x84, static_cast<uint32_t>(r.Forces.size()), bdae::ForceSize);
    for (size_t i = 0; i < r.Forces.size(); ++i) {
      const SForceRecord& f = r.Forces[i];
      const Ref at = first.at(static_cast<uint32_t>(i) * bdae::ForceSize);
      w.string(at, 0x00, f.Id.c_str());
      w.u32(at, 0x08, f.Kind);
      // Leaving here also skips the pointer at 0x0c, so a force without words has a kind but no
      // block.
      if (f.Words.empty()) continue;
      const Ref block = w.addRecord(static_cast<uint32_t>(4 * f.Words.size()));
      for (size_t k = 0; k < f.Words.size(); ++k) {
        const uint32_t offset = static_cast<uint32_t>(4 * k);
        // The words are held as floats, so the integer one is cut toward zero: 2.0 is stored as
        // integer 2, and 1.9 as 1. A deflector, kind 2, keeps word 2 as a float.
        if (k == 2 && f.Kind < 2)
          w.s32(block, offset, static_cast<int32_t>(f.Words[k]));
        else
          w.f32(block, offset, f.Words[k]);
      }
      w.pointer(at, 0x0c, block);
    }
  }
  if (!r.Materials.empty()) {
    const Ref first = w.addList(root, 0x5c, static_cast<uint32_t>(r.Materials.size()), bdae::MaterialSize);
    for (size_t i = 0; i < r.Materials.size(); ++i) {
      const Ref at = first.at(static_cast<uint32_t>(i) * bdae::MaterialSize);
      w.string(at, 0x00, r.Materials[i].c_str());
      w.s32(at, 0x18, r.MaterialEffect);
    }
  }
  if (!r.Nodes.empty()) {
    const Ref scene = w.addList(root, 0x94, 1, bdae::VisualSceneSize);
    w.string(scene, 0x00, "scene");
    // The scene instance finds the visual scene by URL: "#scene" below has to match the id "scene"
    // written above. Both are added only when there are nodes.
    const Ref entry = w.addList(root, 0xb4, 1, 8);
    w.u32(entry, 0, 6);
    const Ref instance = w.addRecord(0x1c);
    w.string(instance, 0x04, "#scene");
    w.pointer(entry, 4, instance);
    const Ref first = w.addList(scene, 0x08, static_cast<uint32_t>(r.Nodes.size()), bdae::NodeSize);
    for (size_t i = 0; i < r.Nodes.size(); ++i) {
      const SNodeRecord& n = r.Nodes[i];
      const Ref at = first.at(static_cast<uint32_t>(i) * bdae::NodeSize);
      w.string(at, 0x00, n.Id.c_str());
      w.string(at, 0x04, n.Name.c_str());
      // Position, rotation and scale lie back to back: 12 bytes from 0x0c, 16 from 0x18 and 12
      // from 0x28, ending at 0x34 where the next field starts.
      floats(w, at, 0x0c, n.Position, 3);
      floats(w, at, 0x18, n.Rotation, 4);
      floats(w, at, 0x28, n.Scale, 3);
      w.u32(at, 0x34, 1);
      if (!n.Instances.empty()) {
        const Ref list = w.addList(at, 0x40, static_cast<uint32_t>(n.Instances.size()), 8);
        for (size_t k = 0; k < n.Instances.size(); ++k) {
          const SInstanceRecord& in = n.Instances[k];
          const Ref entry = list.at(static_cast<uint32_t>(k) * 8);
          w.u32(entry, 0, in.Kind);
          // The 8-byte list entry holds just the kind and a pointer. URL, materials, layer and
          // force names go into this separate record, which has the same size for each kind.
          const Ref instance = w.addRecord(0x1c);
          w.string(instance, 0x04, in.Url.c_str());
          if (!in.Materials.empty()) {
            const Ref materials = w.addList(instance, 0x0c, static_cast<uint32_t>(in.Materials.size()),
                                            bdae::InstanceMaterialSize);
            for (size_t m = 0; m < in.Materials.size(); ++m)
              w.s32(materials.at(static_cast<uint32_t>(m) * bdae::InstanceMaterialSize), 0x08, in.Materials[m]);
          }
          if (!in.ForceNames.empty()) w.stringList(instance, 0x18, in.ForceNames);
          w.s32(instance, 0x14, in.Layer);
          w.pointer(entry, 4, instance);
        }
      }
      if (n.Billboard) {
        // Two words and two float triples make up the 32 bytes: 4 + 4 + 12 + 12. Without Billboard
        // the node's pointer at 0x4c is not set.
        const Ref block = w.addRecord(32);
        w.u32(block, 0x00, n.Mode);
        w.u32(block, 0x04, n.Facing);
        floats(w, block, 0x08, n.Axis, 3);
        floats(w, block, 0x14, n.ReferenceAxis, 3);
        w.pointer(at, 0x4c, block);
      }
    }
  }
}

std::vector<unsigned char> assetNodeRecordBytes(const SAssetNodeRecords& records) {
  BdaeWriter w;
  writeAssetNodeRecords(w, records);
  return w.build();
}

}  // namespace kestrtest
