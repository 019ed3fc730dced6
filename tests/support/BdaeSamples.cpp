/*
 * Writes one fixed scene through BdaeWriter, covering nodes, images, materials, geometry,
 * controllers, animations and events. writeSample allocates zero-filled records, sets fields at
 * byte offsets and links records by refs, which hold offsets and so stay good while the writer
 * grows. Some indices deliberately name nothing, and the options only decide where the bulk data
 * lies, what version text is set and what on-demand bytes follow. sampleBytes runs the same path
 * with a writer of its own and builds the file.
 */
#include "BdaeSamples.h"

namespace kestrtest {

namespace {

typedef BdaeWriter::Ref Ref;

// A sampler parameter value: values -> one pointer -> a word with the image reference.
void sampler(BdaeWriter& w, Ref param, uint32_t typeOffset, int32_t image) {
  // The type word's offset differs by record: new-params of an effect have it at 0x04, material
  // parameters at 0x08, after a name and a key. The values pointer is at 0x14 in both.
  w.u32(param, typeOffset, 12);
  Ref values = w.addRecord(4);
  Ref word = w.addRecord(4);
  w.s32(word, 0, image);
  w.pointer(values, 0, word);
  w.pointer(param, 0x14, values);
}

}  // namespace

// Can be followed by more writes to w before build, since the returned refs remain usable. Without
// segments the three segment refs keep their default value.
SBdaeSampleRefs writeSample(BdaeWriter& w, const SBdaeSample& s) {
  SBdaeSampleRefs refs;
  Ref root = w.root();
  w.setVersion(s.Version.c_str());
  // Scene.
  Ref scene = w.addList(root, 0x94, 1, bdae::VisualSceneSize);
  w.string(scene, 0x00, "scene");
  w.string(scene, 0x04, "Scene");
  Ref top = w.addList(scene, 0x08, 2, bdae::NodeSize);
  Ref other = top.at(bdae::NodeSize);
  w.string(top, 0x00, "root");
  const float trs[] = {1, 2, 3, 0, 0, 0, 1, 4, 5, 6};
  // Position, rotation and scale are ten floats in a row, 0x0c to 0x30, ending right before the
  // visible word at 0x34. The node "other" leaves all of these at zero, so it is not visible.
  for (int i = 0; i < 10; ++i) w.f32(top, 0x0c + 4 * i, trs[i]);
  w.u32(top, 0x34, 1);
  w.string(other, 0x00, "other");
  Ref child = w.addList(top, 0x38, 1, bdae::NodeSize);
  w.string(child, 0x00, "child");
  Ref grandchild = w.addList(child, 0x38, 1, bdae::NodeSize);
  w.string(grandchild, 0x00, "grandchild");
  Ref instance = w.addList(child, 0x40, 1, 8);
  w.u32(instance, 0, 3);
  Ref geometryInstance = w.addRecord(0x1c);
  w.string(geometryInstance, 0x04, "#geo0");
  w.pointer(instance, 4, geometryInstance);
  // Images.
  Ref images = w.addList(root, 0x4c, 2, bdae::ImageSize);
  w.string(images, 0x00, "img0");
  w.string(images, 0x08, "tex0.tga");
  w.string(images.at(20), 0x00, "img1");
  w.string(images.at(20), 0x08, "list");
  w.u32(images.at(20), 0x0c, 1);
  // Effect with a sampler new-param.
  Ref effect = w.addList(root, 0x54, 1, bdae::EffectSize);
  w.string(effect, 0x00, "fx0");
  Ref newParam = w.addList(effect, 0x10, 1, bdae::ParamSize);
  sampler(w, newParam, 0x04, 0);
  // Materials.
  Ref materials = w.addList(root, 0x5c, 4, bdae::MaterialSize);
  const char* ids[] = {"mat0", "mat1", "mat2", "mat3"};
  // There is one effect, so only index 0 finds a record; -1, 5 and -3 exercise the other cases.
  const int32_t effects[] = {0, -1, 5, -3};
  for (int i = 0; i < 4; ++i) {
    Ref m = materials.at(36 * i);
    w.string(m, 0x00, ids[i]);
    w.s32(m, 0x18, effects[i]);
  }
  Ref params0 = w.addList(materials, 0x10, 2, bdae::ParamSize);
  sampler(w, params0, 0x08, 1);
  w.string(params0.at(24), 0x00, "Diffuse");
  // The parameter's key and the animation channel's key name the same text.
  const Ref diffuseKey = w.addString("Diffuse");
  // Both users must share this one ref. Writing the key with string() would append a second copy
  // of the text at another offset, and the two keys would no longer be equal as references.
  w.pointer(params0.at(24), 0x04, diffuseKey);
  w.u32(params0.at(24), 0x08, 4);
  Ref params3 = w.addList(materials.at(36 * 3), 0x10, 1, bdae::ParamSize);
  // Only images 0 and 1 exist, so index 7 is out of range.
  sampler(w, params3, 0x08, 7);
  // Geometry: interleaved vertices and one primitive group.
  Ref geometry = w.addList(root, 0x64, 1, bdae::GeometrySize);
  w.string(geometry, 0x00, "geo0");
  Ref mesh = w.addRecord(0x18);
  w.pointer(geometry, 0x0c, mesh);
  w.u32(mesh, 0x00, 1);
  w.u32(mesh, 0x04, 2);
  Ref shared = w.addRecord(0x2c);
  w.pointer(mesh, 0x08, shared);
  Ref group = w.addList(mesh, 0x0c, 1, 56);
  Ref vertexData, indexData, skinData;
  // The fill loops below serve both layouts, because these refs name the first data byte whether
  // it lies in a plain record or in a segment.
  if (s.Segments) {
    refs.Segment0 = w.addSegment(1, 24);
    refs.Segment1 = w.addSegment(1, 12);
    refs.Segment2 = w.addSegment(2, 32);
    // A segment starts with its flags word, so the data begins at byte 4. The pointers from
    // records below still name the segment itself, as pointer() accepts only offset 0 there.
    vertexData = refs.Segment0.at(4);
    indexData = refs.Segment1.at(4);
    skinData = refs.Segment2.at(4);
    w.pointer(shared, 0x24, refs.Segment0);
    w.pointer(group, 0x2c, refs.Segment1);
    // Slots inside the segment region: a text of the records and a byte of segment 0.
    w.pointer(refs.Segment2, 16, w.addString("inside"));
    // Offsets in a segment count from the flags word, so byte 8 of segment 0 is vertex byte 4. The
    // slots at 16 and 20 lie clear of the skin words, which fill bytes 4 to 11.
    w.pointer(refs.Segment2, 20, refs.Segment0.at(8));
    w.setSeparateSegments(s.Segments == 2);
  } else {
    vertexData = w.addRecord(24);
    indexData = w.addRecord(12);
    skinData = w.addRecord(32);
    w.pointer(shared, 0x24, vertexData);
    w.pointer(group, 0x2c, indexData);
  }
  for (int i = 0; i < 24; ++i) w.u8(vertexData, i, static_cast<uint8_t>(i));
  for (int i = 0; i < 12; ++i) w.u8(indexData, i, static_cast<uint8_t>(100 + i));
  for (int i = 0; i < 8; i += 4) w.u32(skinData, i, 0xabcd0000u + i);
  // Controllers.
  Ref controllers = w.addList(root, 0x6c, 2, bdae::ControllerSize);
  w.string(controllers, 0x04, "skin0");
  Ref skin = w.addRecord(0x98);
  w.pointer(controllers, 0x08, skin);
  w.pointer(skin, 0x00, s.Segments ? refs.Segment2 : skinData);
  w.u32(controllers.at(12), 0x00, 1);
  w.string(controllers.at(12), 0x04, "morph0");
  Ref morph = w.addRecord(0x20);
  w.pointer(controllers.at(12), 0x08, morph);
  Ref targets = w.addList(morph, 0x10, 2, 4);
  w.u32(targets, 0, 0);
  // The scene has a single geometry, so target 0 is found and target 9 is not.
  w.u32(targets, 4, 9);
  Ref weights = w.addRecord(8);
  w.f32(weights, 0, 0.25f);
  w.f32(weights, 4, 0.75f);
  w.pointer(morph, 0x1c, weights);
  // Animations.
  Ref animations = w.addList(root, 0x24, 3, bdae::AnimationSize);
  struct {
    const char* Id;
    const char* Target;
    uint32_t Type;
    const char* Parameter;
  } const channels[] = {{"anim0", "root", 1, nullptr}, {"anim1", "root", 5, nullptr}, {"anim2", "mat0", 104, "Diffuse"}};
  for (int i = 0; i < 3; ++i) {
    Ref a = animations.at(32 * i);
    w.string(a, 0x00, channels[i].Id);
    Ref channel = w.addRecord(16);
    // string() ignores a null text, so the first two channels keep a zero parameter word and get
    // no slot for it.
    w.string(channel, 0x00, channels[i].Parameter);
    w.string(channel, 0x04, channels[i].Target);
    w.u32(channel, 0x08, channels[i].Type);
    if (channels[i].Type == 104) w.pointer(channel, 0x0c, diffuseKey);
    w.pointer(a, 0x10, channel);
  }
  // Light, animation segments, events, emitter.
  Ref light = w.addList(root, 0x44, 1, bdae::LightSize);
  w.string(light, 0x00, "light0");
  w.u32(light, 0x0c, 0xff8040ffu);
  Ref segments = w.addRecord(8);
  Ref entries = w.addList(segments, 0, 2, 24);
  // The first entry's start is left at the record's zero, which gives 0 to 1000; the second begins
  // where it ends.
  w.s32(entries, 4, 1000);
  w.s32(entries.at(24), 0, 1000);
  w.s32(entries.at(24), 4, 2000);
  w.pointer(root, 0x30, segments);
  w.pointer(root, 0x2c, w.addEvents(3, {0, 30, 60}, {{"start"}, {"mid", "mid2"}, {"end"}}));
  Ref emitter = w.addList(root, 0x74, 1, bdae::EmitterSize);
  w.string(emitter, 0x00, "em0");
  w.u32(emitter, 0x50, 2);
  Ref nodeRef = w.addRecord(8);
  w.string(nodeRef, 0x00, "#child");
  w.pointer(emitter, 0x54, nodeRef);
  w.setOnDemand(s.OnDemand);
  refs.Geometry = geometry;
  refs.Shared = shared;
  refs.Group = group;
  refs.Skin = skin;
  return refs;
}

std::vector<unsigned char> sampleBytes(const SBdaeSample& sample) {
  BdaeWriter w;
  writeSample(w, sample);
  return w.build();
}

}  // namespace kestrtest
