// Material renderers from asset effects with the null driver: numbered null shaders, reuse
// by name, additional effects, defaults and the checks on what a file may claim.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SceneFileFixture.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/database/CColladaFactory.h"
#include "collada/effects/ColladaMaterials.h"
#include "collada/effects/EffectRenderers.h"
#include "collada/effects/SEffectList.h"
#include "support/BdaeWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "video/EMaterialTypes.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRendererManager.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::BdaeWriter;

// One parameter of an effect: name, asset type, engine parameter type, element count
// (0: no dimensions), values.
struct SParamSpec {
  std::string Name;
  uint32_t AssetType;
  uint32_t ParameterType;
  uint32_t Elements;
  std::vector<float> Values;
};

struct SEffectSpec {
  std::string Name;
  // Each name becomes a technique with exactly one pass.
  std::vector<std::string> Techniques;
  std::vector<SParamSpec> Params;
  std::vector<uint32_t> BindIndices;  // fixed-function binds of the first pass (type 6)
};

// Writes a list of 24-byte records at the given offset of the effect. Dimensions and values do not
// lie in the record itself but in records of their own, reached through the pointers at 0x10 and
// 0x14.
void writeParams(BdaeWriter& w, BdaeWriter::Ref effect, uint32_t offset, const std::vector<SParamSpec>& params) {
  if (params.empty()) return;
  BdaeWriter::Ref first = w.addList(effect, offset, static_cast<uint32_t>(params.size()), 24);
  for (size_t i = 0; i < params.size(); ++i) {
    const SParamSpec& p = params[i];
    BdaeWriter::Ref r = first.at(static_cast<uint32_t>(24 * i));
    w.string(r, 0x00, p.Name.c_str());
    w.u32(r, 0x04, p.AssetType);
    w.u32(r, 0x08, p.ParameterType);
    // Elements = 4 writes a dimension count of 1 and a one-word record holding 4. With 0, both
    // fields stay unwritten.
    if (p.Elements) {
      w.u32(r, 0x0c, 1);
      BdaeWriter::Ref dims = w.addRecord(4);
      w.u32(dims, 0, p.Elements);
      w.pointer(r, 0x10, dims);
    }
    if (!p.Values.empty()) {
      BdaeWriter::Ref values = w.addRecord(static_cast<uint32_t>(4 * p.Values.size()));
      for (size_t k = 0; k < p.Values.size(); ++k) w.f32(values, static_cast<uint32_t>(4 * k), p.Values[k]);
      w.pointer(r, 0x14, values);
    }
  }
}

// Builds a file whose lists nest: effects of 116 bytes at 0x54 of the root, in each of them
// techniques of 12 bytes at 0x08, and in each technique one pass of 224 bytes. Every record is
// addressed as first.at(size * index), so the sizes given to addList and to at have to agree.
std::vector<unsigned char> effectsFile(const std::vector<SEffectSpec>& effects) {
  BdaeWriter w;
  w.setVersion("0,0,0,779");
  BdaeWriter::Ref first = w.addList(w.root(), 0x54, static_cast<uint32_t>(effects.size()), 116);
  for (size_t e = 0; e < effects.size(); ++e) {
    const SEffectSpec& spec = effects[e];
    BdaeWriter::Ref effect = first.at(static_cast<uint32_t>(116 * e));
    w.string(effect, 0x00, spec.Name.c_str());
    BdaeWriter::Ref technique = w.addList(effect, 0x08, static_cast<uint32_t>(spec.Techniques.size()), 12);
    for (size_t t = 0; t < spec.Techniques.size(); ++t) {
      BdaeWriter::Ref tr = technique.at(static_cast<uint32_t>(12 * t));
      w.string(tr, 0x00, spec.Techniques[t].c_str());
      BdaeWriter::Ref pass = w.addList(tr, 0x04, 1, 224);
      // Sets bits 12, 13, 22 and 23, which is 0x00c03000, in the word at 0x98 of the pass.
      w.u32(pass, 0x8c + 0x0c, 3u << 12 | 1u << 22 | 1u << 23);
      if (t == 0 && !spec.BindIndices.empty()) {
        BdaeWriter::Ref bind = w.addList(pass, 0xd8, static_cast<uint32_t>(spec.BindIndices.size()), 12);
        for (size_t b = 0; b < spec.BindIndices.size(); ++b) {
          w.u16(bind.at(static_cast<uint32_t>(12 * b)), 0x00, 6);
          w.u32(bind.at(static_cast<uint32_t>(12 * b)), 0x08, spec.BindIndices[b]);
        }
      }
    }
    writeParams(w, effect, 0x10, spec.Params);
  }
  return w.build();
}

class EffectRenderersTest : public SceneFileTest {
 protected:
  video::IVideoDriver* driver() const { return device->getVideoDriver(); }
  video::CMaterialRendererManager* renderers() const { return driver()->getMaterialRendererManager(); }
  boost::intrusive_ptr<video::CMaterialRenderer> build(const CColladaDatabase& db, const char* effect) {
    return db.constructEffect(driver(), effect, nullptr);
  }
};

TEST_F(EffectRenderersTest, TheNullDriverNumbersItsShadersInCreationOrder) {
  ASSERT_TRUE(kestrtest::writeDefaultEffects(data.path()));
  SProfileNullTraits::setNextShaderNumber(0);
  // Type 7 is asked for first, yet the loop expects number 6 for it: types 0 to 4 take 0 to 4,
  // type 5 takes none and type 6 takes 5. Numbers therefore follow the order of the types, not
  // that of the requests.
  EXPECT_NE(0xffff, renderers()->createMaterialRenderer(static_cast<video::E_MATERIAL_TYPE>(7)));
  int expected = 0;
  for (int type = 0; type < video::EMT_COUNT; ++type) {
    const uint16_t id = renderers()->createMaterialRenderer(static_cast<video::E_MATERIAL_TYPE>(type));
    // This type has no renderer and gives the id 0xffff. Skipping it without advancing expected
    // keeps the later numbers free of gaps.
    if (type == 5) {
      EXPECT_EQ(0xffff, id);
      continue;
    }
    ASSERT_NE(0xffff, id) << type;
    const boost::intrusive_ptr<video::CMaterialRenderer> r = renderers()->getMaterialRenderers().get(id);
    EXPECT_EQ(std::to_string(expected++), r->getTechnique(0).Passes[0].Shader->getName().c_str());
  }
  EXPECT_EQ(16, expected);
}

TEST_F(EffectRenderersTest, ShaderNumbersPastSixDigitsStayWhole) {
  data.write("fx.bdae", effectsFile({{"a", {"t"}, {}, {}}, {"b", {"t"}, {}, {}}}));
  CColladaDatabase db("fx.bdae");
  SProfileNullTraits::setNextShaderNumber(999999);
  const boost::intrusive_ptr<video::CMaterialRenderer> a = build(db, "a");
  const boost::intrusive_ptr<video::CMaterialRenderer> b = build(db, "b");
  ASSERT_TRUE(a && b);
  EXPECT_STREQ("999999", a->getTechnique(0).Passes[0].Shader->getName().c_str());
  EXPECT_STREQ("1000000", b->getTechnique(0).Passes[0].Shader->getName().c_str());
  // The smallest int is written as a difference because 2147483648 does not fit an int. With its
  // sign it takes eleven characters, the longest text an int can give.
  SProfileNullTraits::setNextShaderNumber(-2147483647 - 1);
  // Uses an effect name not built before: renderers are reused by name, so building "a" again
  // would return the earlier shader with its old number.
  data.write("fx2.bdae", effectsFile({{"c", {"t"}, {}, {}}}));
  CColladaDatabase db2("fx2.bdae");
  const boost::intrusive_ptr<video::CMaterialRenderer> c = build(db2, "c");
  ASSERT_TRUE(c);
  EXPECT_STREQ("-2147483648", c->getTechnique(0).Passes[0].Shader->getName().c_str());
}

// Gives a different name on each call, "a1" and then "a2" for effect "a", so no renderer built
// through it can be found again by name.
class CRenamingFactory : public CColladaFactory {
 public:
  core::stringc getEffectName(const CColladaDatabase&, const char* effect, const char*) override {
    return core::stringc(effect) + std::to_string(++Calls).c_str();
  }
  int Calls = 0;
};

class CAdditionalFactory : public CColladaFactory {
 public:
  void getAdditionalEffects(const CColladaDatabase&, const res::Record&, SEffectList& list) override {
    // Keeps the result of add in a member, since the hook returns nothing and the test can only
    // look at it after the build.
    Added = list.add(Text);
  }
  const char* Text = "#extra";
  bool Added = false;
};

TEST_F(EffectRenderersTest, RenderersAreSharedByTheFactorysEffectName) {
  data.write("fx.bdae", effectsFile({{"a", {"t"}, {}, {}}}));
  CColladaDatabase db("fx.bdae");
  EXPECT_EQ(build(db, "a"), build(db, "a"));
  // Declared before the handle that takes its address, so it is destroyed after that handle.
  CRenamingFactory renaming;
  CColladaDatabase renamed("fx.bdae", &renaming);
  const boost::intrusive_ptr<video::CMaterialRenderer> one = build(renamed, "a");
  const boost::intrusive_ptr<video::CMaterialRenderer> two = build(renamed, "a");
  ASSERT_TRUE(one && two);
  EXPECT_NE(one, two);
  EXPECT_STREQ("a1", one->Name);
  EXPECT_STREQ("a2", two->Name);
  // A null effect gives the pink wireframe renderer.
  logs.clear();
  EXPECT_TRUE(db.constructEffect(driver(), "missing", nullptr));
  EXPECT_EQ(1, logs.count("Effect could not be loaded, using pink wireframe.")) << logs.all();
}

// The extra effect repeats the technique "shared" and brings a new one, "more". The repeated one
// is dropped and the new one goes to the end, giving three techniques and not four, in the order
// shared, own, more.
TEST_F(EffectRenderersTest, AnAdditionalEffectAddsOnlyWhatIsNotPresent) {
  data.write("fx.bdae", effectsFile({{"main", {"shared", "own"}, {{"p", 4, 0, 0, {1.0f}}}, {}},
                                     {"extra", {"shared", "more"}, {{"p", 4, 0, 0, {2.0f}}, {"q", 4, 0, 0, {3.0f}}}, {}}}));
  CAdditionalFactory factory;
  CColladaDatabase db("fx.bdae", &factory);
  const boost::intrusive_ptr<video::CMaterialRenderer> r = build(db, "main");
  ASSERT_TRUE(r);
  EXPECT_TRUE(factory.Added);
  ASSERT_EQ(3, r->TechniqueCount);
  EXPECT_STREQ("shared", r->getTechnique(0).Name.get());
  EXPECT_STREQ("own", r->getTechnique(1).Name.get());
  EXPECT_STREQ("more", r->getTechnique(2).Name.get());
  // Null shaders have no uniforms: no parameter is bound, so none is kept.
  EXPECT_EQ(0, r->getParameterDefCount());
}

// The text before "#" names a file and the text after it an effect; without a file the list's own
// database is searched, and without an effect the whole file is added. The size goes from 1 to 2
// with "#b", then to 4 with the two effects of other.bdae.
TEST_F(EffectRenderersTest, TheEffectListFindsEffectsByFileAndName) {
  data.write("fx.bdae", effectsFile({{"a", {"t"}, {}, {}}, {"b", {"t"}, {}, {}}}));
  data.write("other.bdae", effectsFile({{"c", {"t"}, {}, {}}, {"d", {"t"}, {}, {}}}));
  CColladaDatabase db("fx.bdae");
  SEffectList list(db, db.getEffect("a"));
  EXPECT_TRUE(list.add("#b"));
  EXPECT_EQ(db.getEffect("b"), list.Last->Effect);
  EXPECT_TRUE(list.add("other.bdae"));
  EXPECT_EQ(4u, list.size());
  // Effect d is in the list already through the whole file, yet it is added again: the list does
  // not filter duplicates.
  EXPECT_TRUE(list.add("other.bdae#d"));
  EXPECT_EQ(5u, list.size());
  logs.clear();
  EXPECT_FALSE(list.add("#zz"));
  EXPECT_EQ(1, logs.count("effect not found in "));
  EXPECT_FALSE(list.add("none.bdae#a"));
  EXPECT_EQ(1, logs.count("effect file not file"));
  // Neither failed call left an entry behind, whether the effect or the file was not found.
  EXPECT_EQ(5u, list.size());
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
