// Nodes, animations and rest values of a database handle.
#include <strings.h>

#include <cstring>
#include <vector>

#include "collada/database/CColladaDatabase.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"

namespace strova {
namespace collada {

namespace {

// A missing text on either side counts as no match, so strcmp does not get a null.
bool idIs(const res::Record& r, uint32_t offset, const char* id) {
  const char* text = r.string(offset).c_str();
  return text && id && std::strcmp(text, id) == 0;
}

// Channel types that match loosely in getAnimation (type, index).
int typeGroup(uint32_t type) {
  // Group 0 means an exact match. Asking for type 5 also accepts a channel of type 9, whatever its
  // index; type 6 has no group, so it needs the same type and the same index.
  if (type >= 1 && type <= 4) return 1;
  if (type == 5 || type == 9) return 2;
  if ((type >= 105 && type <= 109) || type == 256) return 3;
  return 0;
}

}  // namespace

// Depth first, children in order. The walk keeps its own stack (files may nest deep) and
// takes up no more nodes than the file can hold, so a file whose children lead back to an
// ancestor ends the search instead of looping.
res::Record CColladaDatabase::getNode(const char* id, const res::Record& start) const {
  if (!id || !start) return res::Record();
  res::File* file = start.file();
  // Upper bound for the number of nodes: the bytes of the file divided by the size of one record,
  // plus one. Bytes for 10 nodes give a limit of 11. The sum is made in 64 bits so that large
  // sizes do not wrap.
  const uint64_t limit = (static_cast<uint64_t>(file->ImageSize) + file->SegmentRegionSize) / rec::NodeSize + 1;
  uint64_t taken = 1;
  std::vector<res::Record> stack(1, start);
  while (!stack.empty()) {
    const res::Record node = stack.back();
    stack.pop_back();
    if (idIs(node, rec::node::Id, id)) return node;
    const res::vector children = node.list(rec::node::Children, rec::NodeSize);
    // Counted before they are pushed, so a looping or oversized child list is refused before the
    // stack grows by it.
    taken += static_cast<uint64_t>(children.size());
    if (taken > limit) {
      os::Printer::logf(ELOG_ERROR, "Scene file %s: node tree does not end", file->getName().c_str());
      return res::Record();
    }
    // Last to first, because the stack hands back its newest entry: A, B, C are pushed as C, B, A,
    // and A is visited next, with its subtree before B.
    for (int32_t i = children.size() - 1; i >= 0; --i) stack.push_back(children[i]);
  }
  return res::Record();
}

// Searches the first visual scene only. Each top-level node gets a walk with a node limit of its
// own, and the first match in list order wins.
res::Record CColladaDatabase::getNode(const char* id) const {
  const res::Record scene = getVisualScene(0);
  if (!scene) return res::Record();
  const res::vector nodes = scene.list(rec::visualscene::Nodes, rec::NodeSize);
  for (int32_t i = 0; i < nodes.size(); ++i) {
    const res::Record found = getNode(id, nodes[i]);
    if (found) return found;
  }
  return res::Record();
}

res::Record CColladaDatabase::getAnimation(const char* target, uint32_t type, uint8_t index) const {
  const res::vector animations = list(rec::root::Animations, rec::AnimationSize);
  const int group = typeGroup(type);
  for (int32_t i = 0; i < animations.size(); ++i) {
    const res::Record channel = animations[i].ref(rec::animation::Channel);
    if (!channel || !idIs(channel, rec::channel::Target, target)) continue;
    const uint32_t t = channel.u32(rec::channel::Type);
    // A grouped type ignores the index. In group 3 a channel of type 256 itself is passed over: a
    // request for 256 is answered by a channel of type 105 to 109.
    const bool match = group ? (typeGroup(t) == group && (group != 3 || t != 256))
                             : (t == type && channel.u8(rec::channel::Index) == index);
    if (match) return animations[i];
  }
  return res::Record();
}

res::Record CColladaDatabase::getAnimation(const char* target, uint32_t type, const char* parameter) const {
  const res::vector animations = list(rec::root::Animations, rec::AnimationSize);
  for (int32_t i = 0; i < animations.size(); ++i) {
    const res::Record channel = animations[i].ref(rec::animation::Channel);
    if (!channel || channel.u32(rec::channel::Type) != type) continue;
    const char* name = channel.string(rec::channel::Parameter).c_str();
    // The parameter compares without regard to case, the target with it. A null on either side
    // skips the channel.
    if (!name || !parameter || strcasecmp(name, parameter) != 0) continue;
    if (idIs(channel, rec::channel::Target, target)) return animations[i];
  }
  return res::Record();
}

// Searches the whole list again with the channel's own target, type and index, so the first loose
// match can be the very animation the channel belongs to.
res::Record CColladaDatabase::getBlendableAnimation(const res::Record& channel) const {
  if (!channel) return res::Record();
  return getAnimation(channel.string(rec::channel::Target).c_str(), channel.u32(rec::channel::Type),
                      channel.u8(rec::channel::Index));
}

res::Record CColladaDatabase::getBlendableAnimationOf(const res::Record& animation) const {
  return animation ? getBlendableAnimation(animation.ref(rec::animation::Channel)) : res::Record();
}

res::Record CColladaDatabase::getAnimationSegment(int time) const {
  const res::Record segments = getRoot().ref(rec::root::AnimationSegments);
  if (!segments) return res::Record();
  const res::vector entries = segments.list(0, rec::AnimationSegmentSize);
  // The ranges are half open: with segments 0 to 100 and 100 to 200, time 100 picks the second.
  for (int32_t i = 0; i < entries.size(); ++i)
    if (entries[i].s32(0) <= time && time < entries[i].s32(4)) return entries[i];
  // A time outside the ranges, even one before the first, gets the last segment.
  return entries.empty() ? res::Record() : entries[entries.size() - 1];
}

// Node properties are first turned into a field offset and a byte count and then read in one
// place; the other types look up their own record. On success out points into the loaded records,
// so the caller must not free it or use it after the file is unloaded.
bool CColladaDatabase::getDefaultValue(const char* target, uint32_t type, void** out, const void* key) const {
  if (!out) return false;
  *out = nullptr;
  uint32_t nodeField = 0, nodeBytes = 0;
  if (type >= 1 && type <= 4) {
    nodeField = rec::node::Position, nodeBytes = 12;
  } else if (type >= 5 && type <= 9) {
    nodeField = rec::node::Rotation, nodeBytes = 16;
  } else if (type == 10 || type == 11) {
    nodeField = rec::node::Scale, nodeBytes = 4;
  } else if (type == 12 || type == 13) {
    // Type 12 gives Scale + 4 and type 13 gives Scale + 8.
    nodeField = rec::node::Scale + 4 * (type - 11), nodeBytes = 4;
  } else if (type == 20) {
    nodeField = rec::node::Visible, nodeBytes = 4;
  }
  if (nodeBytes) {
    const res::Record node = getNode(target);
    *out = node.bytes(nodeField, nodeBytes);
    return *out != nullptr;
  }
  if (type == 14) {
    // The key's byte indexes the morph weights, one per target geometry.
    const res::Record controller = getController(target);
    const res::Record morph = controller.ref(rec::controller::Data);
    if (!morph || !key) return false;
    const uint8_t index = *static_cast<const uint8_t*>(key);
    const int32_t targets = morph.s32(rec::controller::MorphTargets);
    const res::Record weights = morph.ref(rec::controller::MorphWeights);
    // With 3 targets, index 2 reads the 4 bytes at offset 8 and index 3 is refused.
    if (index >= targets || !weights) return false;
    *out = weights.bytes(4u * index, 4);
    return *out != nullptr;
  }
  if (type == 16) {
    const res::Record light = getLight(target);
    *out = light.bytes(rec::light::Color, 4);
    return *out != nullptr;
  }
  if (type == 104) {
    const res::Record material = getMaterial(target);
    if (!material) {
      os::Printer::logf(ELOG_WARNING, "Material \"%s\" not found.", target ? target : "");
      return false;
    }
    uint32_t wanted = 0;
    if (key) std::memcpy(&wanted, key, 4);
    const res::vector params = material.list(rec::material::Params, rec::ParamSize);
    for (int32_t i = 0; i < params.size(); ++i)
      if (key && params[i].u32(rec::param::Key) == wanted)
        os::Printer::logf(ELOG_INFORMATION, "%s", "TODO - SetParam Default Values");
    return false;
  }
  return false;
}

bool CColladaDatabase::getDefaultValueOfChannel(const res::Record& channel, void** out) const {
  if (!channel) {
    if (out) *out = nullptr;
    return false;
  }
  // The address of the channel's index serves as the key. Four bytes are asked for because type
  // 104 copies four, while type 14 reads just the first.
  return getDefaultValue(channel.string(rec::channel::Target).c_str(), channel.u32(rec::channel::Type), out,
                         channel.bytes(rec::channel::Index, 4));
}

bool CColladaDatabase::getDefaultValueOfAnimation(const res::Record& animation, void** out) const {
  return getDefaultValueOfChannel(animation.ref(rec::animation::Channel), out);
}

}  // namespace collada
}  // namespace strova
