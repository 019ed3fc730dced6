/*
 * Checks the registry of the texture manager: which names, ids and placeholders it hands out and
 * when it lets a texture go. The tests create textures through the manager, keep or drop their own
 * handles, and then compare lookups by name and id, counts and log lines. Handles matter
 * throughout, because a texture that something else holds is not removed, while one without a
 * handle stays registered until it is removed or swept. Exact ids and counts are expected, so the
 * tests rely on starting with an empty registry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TextureManagerFixture.h"
#include "video/texture/TextureText.h"
#include "video/texture/CTextureManager.h"

using namespace strova;
using namespace strova::video;
using strova::video::test::TextureManagerTest;

namespace {

const core::dimension2d<int> One(1, 1);

// For textures made directly by the driver. These are unknown to the manager until they are added
// to it, which several tests depend on.
STextureDesc rgbaDesc() {
  STextureDesc desc;
  desc.PixelFormat = EPF_R8G8B8A8;
  return desc;
}

}  // namespace

TEST_F(TextureManagerTest, TakenNamesGetSuffixesInTheirOrder) {
  std::vector<std::string> names;
  std::vector<boost::intrusive_ptr<ITexture>> held;
  // 80 textures cover the bare name, the three full rounds of 26 suffixes and the first name of
  // the fourth: 1 + 78 + 1.
  for (int i = 0; i < 80; ++i) {
    held.push_back(manager->addTexture(One, "t", EPF_R8G8B8A8, false));
    ASSERT_TRUE(held.back());
    names.push_back(held.back()->getName().c_str());
    // Ids follow the order of creation here because none has been freed.
    EXPECT_EQ(held.back()->getID(), i);
    EXPECT_EQ(manager->getTextureId(names.back().c_str()), i);
  }
  // The index is also the number of the suffix: 26 is the last single letter, 27 the first of two
  // letters, 53 the first of three and 79 the first of four.
  const std::pair<int, const char*> expected[] = {{0, "t"},     {1, "tA"},    {2, "tB"},    {26, "tZ"},
                                                  {27, "tAA"},  {52, "tAZ"},  {53, "tBAA"}, {78, "tBAZ"},
                                                  {79, "tBBAA"}};
  for (const auto& e : expected) EXPECT_EQ(names[e.first], e.second) << e.first;

  // With reuse the name's texture comes back, and that is said.
  EXPECT_EQ(manager->addTexture(One, "t", EPF_R8G8B8A8, true), held[0]);
  EXPECT_EQ(logs.count("adding texture t: name exists already"), 1);
  // The call with reuse registered nothing new.
  EXPECT_EQ(manager->getTextureCount(), 80);
}

// The k-th suffix of the order (k from 1): A..Z, then B..B A and a letter, one letter
// longer every 26 names.
std::string orderSuffix(int k) {
  // Takes k from 1 on. For k = 53 the length is 52 / 26 + 1 = 3 and the last letter is 'A', which
  // gives "BAA"; k = 79 gives "BBAA".
  const int length = (k - 1) / 26 + 1;
  const char last = char('A' + (k - 1) % 26);
  // One letter is a case of its own: length - 2 would be negative and turn into a huge size_t
  // below.
  if (length == 1) return std::string(1, last);
  return std::string(size_t(length - 2), 'B') + "A" + last;
}

TEST_F(TextureManagerTest, SuffixesNeverRunOutAndLongNamesGetThemToo) {
  // 1010 letters and 200 suffixes: the names grow past the 1016-byte name buffer.
  const std::string base(1010, 'n');
  std::vector<boost::intrusive_ptr<ITexture>> held;
  for (int k = 0; k <= 200; ++k) {
    held.push_back(manager->addTexture(One, base.c_str(), EPF_R8G8B8A8, false));
    ASSERT_TRUE(held.back()) << k;
    // The suffix reaches six letters at k = 131. The name is then 1016 characters long and no
    // longer fits the buffer together with its terminating zero.
    ASSERT_EQ(std::string(held.back()->getName().c_str()), k ? base + orderSuffix(k) : base) << k;
  }
  EXPECT_EQ(logs.count("Could not generate a unique name"), 0);
  EXPECT_EQ(manager->getTextureCount(), 201);
  // 199 / 26 + 1 = 8, so the longest name tried has 1018 characters.
  EXPECT_EQ(orderSuffix(200).size(), 8u);
}

// A name that leaves the registry (removed or renamed) is the next one given again; names
// taken by hand along the order are stepped over.
TEST_F(TextureManagerTest, FreedSuffixesAreGivenAgainInOrder) {
  std::vector<boost::intrusive_ptr<ITexture>> held;
  for (int i = 0; i < 30; ++i) held.push_back(manager->addTexture(One, "t", EPF_R8G8B8A8, false));
  // Entry 29 has suffix number 29, the third of the two-letter ones. The indices of held used
  // below follow the same rule.
  ASSERT_EQ(std::string(held[29]->getName().c_str()), "tAC");
  held.push_back(manager->addTexture(One, "tAD", EPF_R8G8B8A8, false));  // by hand
  held.push_back(manager->addTexture(One, "tAE", EPF_R8G8B8A8, true));
  // The name is copied before the temporary handle goes, so the texture stays registered with no
  // holder. The sweep at the end of the test counts on that.
  auto next = [&] { return std::string(manager->addTexture(One, "t", EPF_R8G8B8A8, false)->getName().c_str()); };
  EXPECT_EQ(next(), "tAF");
  // Names are freed here in the order E, C, AB, by removal as well as by renaming. They must come
  // back in suffix order, C, E, AB, and only then does the search go on to new ones.
  ASSERT_TRUE(manager->removeTexture(held[5]));  // "tE"
  ASSERT_TRUE(manager->renameTexture(held[3].get(), "other"));  // "tC"
  ASSERT_TRUE(manager->removeTexture(held[28]));  // "tAB"
  EXPECT_EQ(next(), "tC");
  EXPECT_EQ(next(), "tE");
  EXPECT_EQ(next(), "tAB");
  EXPECT_EQ(next(), "tAG");
  // Another base's names share the registry: "tA" steps over tAA..tAG, and the name it
  // gave, once free again, is the next of "t".
  auto nextOf = [&](const char* base) {
    return std::string(manager->addTexture(One, base, EPF_R8G8B8A8, false)->getName().c_str());
  };
  // The base "tA" is itself taken. Its suffixes A to G give names that the base "t" already used
  // up, so H is the first free one.
  EXPECT_EQ(nextOf("tA"), "tAH");
  // The handle is taken in order to pass it to removeTexture, which clears it; otherwise the
  // handle would itself keep the texture in use.
  boost::intrusive_ptr<ITexture> taken = manager->getTexture(manager->getTextureId("tAH"));
  ASSERT_TRUE(manager->removeTexture(taken));
  EXPECT_EQ(next(), "tAH");
  EXPECT_EQ(nextOf("tA"), "tAI");
  EXPECT_EQ(next(), "tAJ");
  // After a sweep of unused textures every search starts at "A" again.
  EXPECT_EQ(manager->removeUnused(), 8);  // the eight that next() and nextOf() made and nobody holds
  // "tA" and "tB" are still held, while the "tC" given out earlier was swept, so it is the first
  // gap.
  EXPECT_EQ(next(), "tC");
}

TEST_F(TextureManagerTest, DescriptionsCarryTheCreationFlagsAndTheListedFlag) {
  // With both bits set the system usage wins over the dynamic one.
  manager->setCreationFlags(CTextureManager::ETCF_USAGE_SYSTEM | CTextureManager::ETCF_USAGE_DYNAMIC);
  EXPECT_EQ(manager->addTexture(One, "system", EPF_R8G8B8A8, false)->getUsage(), EBU_SYSTEM);
  // The new flags replace the old ones: the system bit is gone without having been cleared.
  manager->setCreationFlags(CTextureManager::ETCF_USAGE_DYNAMIC);
  EXPECT_EQ(manager->addTexture(One, "dynamic", EPF_R8G8B8A8, false)->getUsage(), EBU_DYNAMIC);
  driver->setOption(IVideoDriver::EVDO_MIPMAPS, true);
  // The levels are 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
  EXPECT_EQ(manager->addTexture(core::dimension2d<int>(8, 4), "mips", EPF_R8G8B8A8, false)->getMipmapCount(), 4);

  STextureDesc desc;
  desc.PixelFormat = EPF_R5G6B5;
  desc.IsListed = true;
  boost::intrusive_ptr<ITexture> listed = manager->addTexture("listed", desc, false);
  ASSERT_EQ(manager->getListedTextures().size(), 1u);
  EXPECT_EQ(manager->getListedTextures()[0], listed.get());
  // Without a file the registered file format is that of the description, and the path is empty.
  EXPECT_EQ(manager->getTextureProperties(listed->getID())->FileFormat, EPF_R5G6B5);
  EXPECT_TRUE(manager->getTextureProperties(listed->getID())->Path.empty());

  // A texture that the driver refuses is not registered.
  EXPECT_FALSE(manager->addTexture(core::dimension2d<int>(0, 4), "none", EPF_R8G8B8A8, false));
  EXPECT_EQ(manager->getTextureId("none"), CTextureManager::InvalidId);
}

// Follows one texture with two outside holders until it can go, then shows that its id is used
// again and that textures without holders wait for a sweep.
TEST_F(TextureManagerTest, RemovalWaitsForTheLastOtherHolderAndReusesTheLowestId) {
  boost::intrusive_ptr<ITexture> a = manager->addTexture(One, "a", EPF_R8G8B8A8, false);
  boost::intrusive_ptr<ITexture> b = manager->addTexture(One, "b", EPF_R8G8B8A8, false);
  boost::intrusive_ptr<ITexture> c = manager->addTexture(One, "c", EPF_R8G8B8A8, false);
  boost::intrusive_ptr<ITexture> material = a;  // something else that uses the texture

  // The raw pointer overload leaves the caller's handles alone; a and material both hold the
  // texture, so it stays.
  EXPECT_FALSE(manager->removeTexture(a.get()));
  EXPECT_EQ(manager->getTextureId("a"), 0);
  EXPECT_FALSE(manager->removeTexture(a));  // the handle is cleared, the material still holds it
  EXPECT_FALSE(a);
  EXPECT_EQ(manager->getTextureId("a"), 0);
  // This was the last outside handle. Once it is cleared only the registry holds the texture, and
  // the removal goes through.
  EXPECT_TRUE(manager->removeTexture(material));
  EXPECT_EQ(manager->getTextureId("a"), CTextureManager::InvalidId);
  EXPECT_FALSE(manager->getTexture(0));

  // Id 0 was freed by the removal of "a" and is preferred to the next new id, 3. The returned
  // handle is dropped at once, which makes "d" one of those swept below.
  EXPECT_EQ(manager->addTexture(One, "d", EPF_R8G8B8A8, false)->getID(), 0);
  EXPECT_FALSE(manager->removeTexture(static_cast<ITexture*>(nullptr)));

  // A texture of a registered name that is not the registered one is not removed for it.
  boost::intrusive_ptr<ITexture> twin = driver->createTexture("b", rgbaDesc());
  // The name alone is not enough: the registry has another object under "b".
  EXPECT_FALSE(manager->removeTexture(twin.get()));
  // Dropping the last outside handle does not unregister a texture; that takes a removal or a
  // sweep.
  b.reset();
  EXPECT_NE(manager->getTextureId("b"), CTextureManager::InvalidId);
  EXPECT_EQ(manager->removeUnused(), 2);  // b and d; c is still held
  EXPECT_EQ(manager->getTextureCount(), 1);
}

TEST_F(TextureManagerTest, RenamingKeepsIdAndValueAndClearsThePath) {
  boost::intrusive_ptr<ITexture> a = manager->addTexture(One, "a", EPF_R8G8B8A8, false);
  boost::intrusive_ptr<ITexture> b = manager->addTexture(One, "b", EPF_R8G8B8A8, false);
  // The name belongs to another texture, so the call fails and leaves name and id as they were.
  EXPECT_FALSE(manager->renameTexture(a.get(), "b"));
  EXPECT_EQ(a->getName(), core::stringc("a"));
  EXPECT_EQ(manager->getTextureId("a"), 0);

  // A name long enough that the texture's name storage moves.
  const std::string longName(200, 'x');
  ASSERT_TRUE(manager->renameTexture(a.get(), longName.c_str()));
  EXPECT_EQ(a->getName(), core::stringc(longName.c_str()));
  EXPECT_EQ(a->getID(), 0);
  EXPECT_EQ(manager->getTextureId(longName.c_str()), 0);
  EXPECT_EQ(manager->getTextureId("a"), CTextureManager::InvalidId);
  // The registry keeps finding and ordering names after the rename.
  for (const char* name : {"c", "y", "z", "aa"}) manager->addTexture(One, name, EPF_R8G8B8A8, false);
  // Names are added on both sides of the long one, so a stale key would show as a failed lookup
  // here or as a wrong place in the order below.
  EXPECT_EQ(manager->getTextureId(longName.c_str()), 0);
  std::vector<std::string> order;
  for (CTextureManager::SIterator it = manager->begin(); it != manager->end(); ++it) order.push_back(it->first.get());
  // Iteration goes by name and not by id: the long name of x's stands between "c" and "y" although
  // its texture has id 0.
  EXPECT_EQ(order, (std::vector<std::string>{"aa", "b", "c", longName, "y", "z"}));

  // A texture made from a size has no file, and its missing path is written as "<null>".
  EXPECT_EQ(io::toString(a, driver), core::stringc(("<null>;" + longName).c_str()));
  ASSERT_TRUE(manager->renameTexture(a.get(), "short"));
  EXPECT_EQ(manager->getTextureId("short"), 0);
  a.reset();
  EXPECT_TRUE(manager->removeTexture(manager->getTexture(0).get()));
  // An unregistered texture is not renamed.
  boost::intrusive_ptr<ITexture> loose = driver->createTexture("loose", rgbaDesc());
  // Renaming works through the registry, so a texture that only the driver made keeps its name.
  EXPECT_FALSE(manager->renameTexture(loose.get(), "free"));
  EXPECT_EQ(loose->getName(), core::stringc("loose"));
}

TEST_F(TextureManagerTest, PlaceHoldersAreMadeSilentlyOnceAndFilled) {
  struct SCase {
    CTextureManager::E_PLACE_HOLDER kind;
    E_TEXTURE_TYPE type;
    const char* name;
    unsigned char texel[4];
  };
  const SCase cases[] = {
      {CTextureManager::EPH_NOT_FOUND, ETT_2D, "strova::texture-not-found-2d", {255, 0, 128, 255}},
      {CTextureManager::EPH_NOT_FOUND, ETT_CUBE_MAP, "strova::texture-not-found-cube-map", {255, 0, 128, 255}},
      {CTextureManager::EPH_BIND_FAILED, ETT_RECTANGLE, "strova::texture-bind-failed-rectangle", {55, 215, 55, 255}},
      {CTextureManager::EPH_BIND_FAILED, ETT_3D, "strova::texture-bind-failed-3d", {55, 215, 55, 255}},
  };
  // Clears what the set-up logged, so that the total below counts only what making the
  // placeholders says.
  logs.clear();
  for (const SCase& c : cases) {
    ITexture* placeHolder = manager->getPlaceHolder(c.kind, c.type);
    ASSERT_NE(placeHolder, nullptr) << c.name;
    EXPECT_EQ(placeHolder->getName(), core::stringc(c.name));
    EXPECT_EQ(placeHolder->getType(), c.type);
    EXPECT_EQ(placeHolder->getMinFilter(), ETFT_NEAREST);
    EXPECT_EQ(placeHolder->getMagFilter(), ETFT_NEAREST);
    const unsigned char* bytes = static_cast<const unsigned char*>(placeHolder->getClientData());
    ASSERT_NE(bytes, nullptr);
    // A cube map has several faces, and the offset finds level 0 in each; a face left unfilled
    // would fail here.
    for (uint8_t face = 0; face < placeHolder->getFaceCount(); ++face)
      EXPECT_EQ(std::memcmp(bytes + placeHolder->getClientOffset(face, 0), c.texel, 4), 0) << c.name << face;
    // The second request must return the same object instead of making another.
    EXPECT_EQ(manager->getPlaceHolder(c.kind, c.type), placeHolder);
  }
  EXPECT_EQ(logs.total(), 0);
  EXPECT_EQ(manager->getTextureCount(), 4);
  // No placeholder can be made for an unknown type, and the answer is null.
  EXPECT_EQ(manager->getPlaceHolder(CTextureManager::EPH_NOT_FOUND, ETT_UNKNOWN), nullptr);

  // Held by something else, a placeholder survives the clean-up; the others go.
  boost::intrusive_ptr<ITexture> used(manager->getPlaceHolder(CTextureManager::EPH_NOT_FOUND, ETT_2D));
  // Four were made and one is held by used, so three go.
  EXPECT_EQ(manager->removeUnused(), 3);
  // The survivor still fills its slot, as no new one was made in its place.
  EXPECT_EQ(manager->getPlaceHolder(CTextureManager::EPH_NOT_FOUND, ETT_2D), used.get());
  EXPECT_EQ(manager->getTextureId("strova::texture-not-found-cube-map"), CTextureManager::InvalidId);
}

TEST_F(TextureManagerTest, SettingAPlaceHolderRemovesTheOlderOne) {
  ITexture* older = manager->getPlaceHolder(CTextureManager::EPH_BIND_FAILED, ETT_2D);
  ASSERT_NE(older, nullptr);
  boost::intrusive_ptr<ITexture> mine = manager->addTexture(One, "mine", EPF_R8G8B8A8, false);
  // Only the kind is given; the slot's type comes from the texture, here 2D. The older placeholder
  // has no other holder and leaves the registry, so the pointer older must not be followed after
  // this call.
  manager->setPlaceHolder(CTextureManager::EPH_BIND_FAILED, mine);
  EXPECT_EQ(manager->getPlaceHolder(CTextureManager::EPH_BIND_FAILED, ETT_2D), mine.get());
  EXPECT_EQ(manager->getTextureId("strova::texture-bind-failed-2d"), CTextureManager::InvalidId);
  // A null texture of no given type changes nothing.
  manager->setPlaceHolder(CTextureManager::EPH_BIND_FAILED, nullptr);
  EXPECT_EQ(manager->getPlaceHolder(CTextureManager::EPH_BIND_FAILED, ETT_2D), mine.get());
  // Removing the texture empties its slot.
  EXPECT_TRUE(manager->removeTexture(mine));
  // With the slot empty, the request makes the standard placeholder again under its own name.
  ITexture* made = manager->getPlaceHolder(CTextureManager::EPH_BIND_FAILED, ETT_2D);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getName(), core::stringc("strova::texture-bind-failed-2d"));
}

TEST_F(TextureManagerTest, ContextLossUnbindsEveryBoundTexture) {
  boost::intrusive_ptr<ITexture> bound = manager->addTexture(One, "bound", EPF_R8G8B8A8, false);
  boost::intrusive_ptr<ITexture> idle = manager->addTexture(One, "idle", EPF_R8G8B8A8, false);
  bound->bind(false);
  ASSERT_TRUE(bound->isBound());
  manager->clearDriverSpecificResources();
  EXPECT_FALSE(bound->isBound());
  // The loss reaches only textures that are bound: one unbind for the first, none for the texture
  // that was never uploaded.
  EXPECT_EQ(upload(bound)->Unbinds, 1);
  EXPECT_EQ(upload(idle)->Unbinds, 0);
}

TEST_F(TextureManagerTest, TextureTextNamesTheRegisteredPath) {
  boost::intrusive_ptr<ITexture> loaded = driver->createTexture("car", rgbaDesc());
  // Registers a finished texture together with the path it is said to come from; the file itself
  // is not needed for the text.
  manager->addTexture(loaded, EPF_R8G8B8A8, "cars/car.png");
  EXPECT_EQ(io::toString(loaded, driver), core::stringc("cars/car.png;car"));
  // Both the texture and the driver are needed; without either the text is empty.
  EXPECT_EQ(io::toString(loaded, nullptr), core::stringc());
  EXPECT_EQ(io::toString(nullptr, driver), core::stringc());
  boost::intrusive_ptr<ITexture> made = manager->addTexture(One, "made", EPF_R8G8B8A8, false);
  EXPECT_EQ(io::toString(made, driver), core::stringc("<null>;made"));

  // The part after the semicolon finds the texture, even though the path before it is not the
  // registered one.
  EXPECT_EQ(io::fromString(core::stringc("elsewhere.png;car"), driver), loaded);
  // Text without a semicolon works as a bare name.
  EXPECT_EQ(io::fromString(core::stringc("made"), driver), made);
  EXPECT_FALSE(io::fromString(core::stringc(), driver));
  EXPECT_FALSE(io::fromString(core::stringc("made"), nullptr));
}
