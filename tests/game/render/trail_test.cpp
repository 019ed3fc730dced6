// Trails without a driver: what emitters write into their rings and index lists along
// random poses (expected sides from glm), the edge cases of the ribbon, the manager's
// lists, and the mends (16-bit limits, detached emitters, arrays that cannot be had).
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/render/Trail.h"
#include "game/render/TrailManager.h"
#include "game/render/TrailSceneNode.h"
#include "support/EngineLogCapture.h"
#include "support/OracleJson.h"
#include "support/TempDataFolder.h"
#include "video/ITexture.h"

using strova::core::vector3df;
using strova::video::SColor;

namespace {

// Places the emitter by a glm pose: the engine and glm keep a 4 x 4 matrix in the same
// order (translation in elements 12 to 14).
void place(TrailSceneNode& node, const glm::mat4& pose) {
  strova::core::CMatrix4<float> m;
  std::memcpy(&m[0], glm::value_ptr(pose), sizeof(float) * 16);
  node.setAbsoluteTransformation(m);
}
void placeAt(TrailSceneNode& node, float x, float y, float z) {
  place(node, glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)));
}

glm::vec3 at(const STrailVertex& v) { return glm::vec3(v.Position[0], v.Position[1], v.Position[2]); }

class TrailTest : public ::testing::Test {
 public:
  // Puts back the static allocation hooks that one test replaces, so that no later test runs on
  // them. gtest calls this before it destroys the fixture's members, so blocks taken through a
  // replaced hook must be gone by then.
  void TearDown() override { Trail::ResetAllocatorForTests(); }
  // A trail of s segments with emitters (not drawn: no hub, no driver).
  Trail* trail(int s, unsigned width = 48, unsigned step = 24) {
    // The vector may move its unique_ptrs as it grows, but the trails themselves stay put, so the
    // raw pointer returned holds until `trails` is cleared.
    trails.emplace_back(new Trail(s, nullptr, width, step, false));
    return trails.back().get();
  }
  TrailSceneNode* emitter(Trail* t) {
    nodes.emplace_back(new TrailSceneNode());
    t->AddTrailSceneNode(nodes.back().get());
    return nodes.back().get();
  }
  // Destroyed after the emitters below, whose destructor leaves their trail.
  std::vector<std::unique_ptr<Trail>> trails;
  // Nodes are reference counted, so the owner gives up its reference with drop() instead of
  // deleting a node that something else may still hold.
  struct NodeDrop {
    void operator()(TrailSceneNode* n) const { n->drop(); }
  };
  std::vector<std::unique_ptr<TrailSceneNode, NodeDrop>> nodes;
};

// Two emitters of one trail walk at random. From the state before each Update() the test foretells
// whether a pair of vertices must be laid, then checks that pair against the glm pose and the six
// newest indices against the ring. With s = 5 each ring has 2 x (5 + 1) = 12 vertices and room for
// 6 x 5 = 30 indices.
TEST_F(TrailTest, RandomPosesWriteCrossSectionsAndQuadsInsideEachRing) {
  const int s = 5;
  Trail* t = trail(s, 40, 10);
  TrailSceneNode* a = emitter(t);
  TrailSceneNode* b = emitter(t);
  a->m_color = SColor(255, 255, 255, 255);
  b->m_color = SColor(255, 255, 255, 200);
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), stride(0.0f, 20.0f);
  TrailSceneNode* emitters[2] = {a, b};
  glm::vec3 where[2] = {glm::vec3(0), glm::vec3(500, 0, 0)};
  int laid[2] = {0, 0};
  for (int frame = 0; frame < 300; ++frame) {
    for (int k = 0; k < 2; ++k) {
      TrailSceneNode* e = emitters[k];
      where[k] += glm::vec3(unit(random), 0.2f * unit(random), unit(random)) * stride(random);
      // The added 2 keeps y between 1 and 3, so the vector never comes near zero length and
      // normalize() cannot yield NaN.
      const glm::vec3 axis = glm::normalize(glm::vec3(unit(random), unit(random), unit(random)) + glm::vec3(0, 2, 0));
      const glm::mat4 pose = glm::rotate(glm::translate(glm::mat4(1.0f), where[k]), 3.0f * unit(random), axis);
      place(*e, pose);
      // A full ring's cursor wraps at the start of the update.
      const int16_t cursorBefore = e->m_vertexCursor >= e->m_vertexCapacity ? 0 : e->m_vertexCursor;
      // v, the restart flag and the last position are read before Update(), which changes them
      // when it lays a pair.
      const float vBefore = e->m_v;
      const bool restart = e->m_restart;
      const glm::vec3 last(e->m_lastPosition.X, e->m_lastPosition.Y, e->m_lastPosition.Z);
      e->Update();
      // Squared lengths are compared, so the minimum step of 10 appears as 100. A restart lays its
      // pair however short the move.
      const bool expectLaid = restart || glm::dot(last - where[k], last - where[k]) >= 100.0f;
      ASSERT_EQ(e->m_vertexCursor == cursorBefore + 2, expectLaid) << "frame " << frame;
      if (!expectLaid) continue;
      ++laid[k];
      // The pair at centre +- half x (-X of the pose).
      const glm::vec3 side = -glm::vec3(pose[0]) * 20.0f;
      // After laying, the cursor stands just past the new pair and is at least 2, so this never
      // points before the ring.
      const STrailVertex* pair = e->m_vertices + (e->m_vertexCursor - 2);
      for (int c = 0; c < 3; ++c) {
        ASSERT_NEAR(at(pair[0])[c], where[k][c] + side[c], 1e-3f);
        ASSERT_NEAR(at(pair[1])[c], where[k][c] - side[c], 1e-3f);
      }
      ASSERT_FLOAT_EQ(pair[0].TexCoord[1], restart ? 0.0f : vBefore + 1.0f);
      ASSERT_EQ(pair[0].Normal[1], 1.0f);
      ASSERT_LE(e->m_indexCount, 6 * s);
      // The first pair after a restart has no predecessor to join, so there is no new quad to look
      // at.
      if (restart) continue;
      // The newest quad joins the new pair to the previous one, in the emitter's ring.
      const unsigned n = e->m_vertexCapacity, v = static_cast<unsigned>(e->m_vertexCursor - 2), base = e->m_firstVertex;
      const uint16_t* q = e->m_indices + (e->m_indexCursor - 6);
      // Adding n before subtracting keeps the unsigned values from going below zero, and the
      // modulo joins the ring's ends. With n = 12, base = 12 and v = 0 the previous pair is 11 and
      // 10, so the quad must read 12, 23, 22, 12, 13, 23; with v = 4 it reads 16, 15, 14, 16, 17,
      // 15.
      const unsigned expected[6] = {base + v, base + (n + v - 1) % n, base + (n + v - 2) % n,
                                    base + v, base + v + 1,          base + (n + v - 1) % n};
      for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(q[i], expected[i]) << "frame " << frame << " index " << i;
        ASSERT_GE(q[i], base);
        ASSERT_LT(q[i], base + n);
      }
    }
  }
  // Guards the loop itself: if hardly any pair were laid, the checks after the `continue` would
  // pass without having run.
  EXPECT_GT(laid[0], 50);
  EXPECT_GT(laid[1], 50);
  // Full; an update that lays nothing has already dropped the oldest quad.
  EXPECT_GE(a->m_indexCount, 6 * (s - 1));
}

TEST_F(TrailTest, NumpyReplaysTheRingAndIndicesAlongRandomPosesWithGaps) {
  const int s = 6;
  Trail* t = trail(s, 30, 12);
  TrailSceneNode* e = emitter(t);
  // With the step left alone, v grows by 1 per pair, as the test above expects; 0.5 makes the
  // outcome depend on this field.
  e->m_vStep = 0.5f;
  kestrtest::OracleJson json;
  json.begin("setup");
  json.integer("segments", s);
  json.number("width", 30);
  json.number("step", 12);
  json.number("vstep", 0.5);
  json.end();
  std::mt19937 random(77);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), stride(0.0f, 18.0f);
  glm::vec3 where(0);
  // Alpha is 0 in frames 9 to 17, 36 to 44 and so on, nine out of every 27. The walk goes on
  // meanwhile, so gaps open and close at changing places in the ring.
  for (int frame = 0; frame < 400; ++frame) {
    where += glm::vec3(unit(random), 0.3f * unit(random), unit(random)) * stride(random);
    const glm::vec3 axis = glm::normalize(glm::vec3(unit(random), unit(random), unit(random)) + glm::vec3(0, 1.5f, 0));
    const glm::mat4 pose = glm::rotate(glm::translate(glm::mat4(1.0f), where), 3.0f * unit(random), axis);
    place(*e, pose);
    // Runs of invisible frames make gaps.
    e->m_color = SColor(20, 20, 20, (frame / 9) % 3 == 1 ? 0 : 180);
    e->Update();
    json.begin("frames");
    json.numbers("pose", std::vector<double>(glm::value_ptr(pose), glm::value_ptr(pose) + 16));
    json.integer("alpha", static_cast<long>(e->m_color.getAlpha()));
    std::vector<double> positions, v;
    // The whole ring goes out, 2 x (6 + 1) = 14 vertices, whether or not a frame touched them,
    // while the index list below is cut at the count in use.
    for (int i = 0; i < e->m_vertexCapacity; ++i) {
      for (int c = 0; c < 3; ++c) positions.push_back(e->m_vertices[i].Position[c]);
      v.push_back(e->m_vertices[i].TexCoord[1]);
    }
    json.numbers("positions", positions);
    json.numbers("v", v);
    json.numbers("indices", std::vector<double>(e->m_indices, e->m_indices + e->m_indexCount));
    json.end();
  }
  kestrtest::TempDataFolder folder;
  folder.write("trail.json", json.json());
  // Nothing is compared on the C++ side; the command's result of 0 is the whole verdict.
  // KESTR_SOURCE_DIR has to be a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/render/trail_oracle.py '" +
                                  folder.file("trail.json") + "'"),
            0);
}

// Invisible steps must not use up the ring. The restart lays vertices 0 and 1, the step to z = 30
// lays 2 and 3, and the steps from 60 to 180 only move 2 and 3, so the cursor is still 4 after
// seven updates.
TEST_F(TrailTest, GapsCollapseIntoOneZeroAreaQuadWhoseFarEndFollows) {
  Trail* t = trail(8, 48, 24);
  TrailSceneNode* e = emitter(t);
  e->m_color = SColor(10, 10, 10, 0);
  placeAt(*e, 0, 0, 0);
  e->Update();  // restart
  for (int i = 1; i <= 6; ++i) {
    placeAt(*e, 0, 0, 30.0f * i);
    e->Update();
  }
  // The first step after the restart is a gap (alpha 0 now and before); every further one
  // extends it in place.
  EXPECT_EQ(e->m_indexCount, 6);
  EXPECT_EQ(e->m_vertexCursor, 4);
  const uint16_t* q = e->m_indices;
  // Both triangles name vertex 2 twice, so they cover no area and the gap cannot be seen.
  EXPECT_EQ(std::vector<uint16_t>(q, q + 6), (std::vector<uint16_t>{2, 3, 2, 2, 3, 2}));
  EXPECT_FLOAT_EQ(e->m_vertices[2].Position[2], 180.0f);
  // Visible again: a real quad from the gap's far end.
  e->m_color = SColor(10, 10, 10, 255);
  placeAt(*e, 0, 0, 210);
  e->Update();
  EXPECT_EQ(e->m_indexCount, 12);
  // The new quad starts at vertices 2 and 3, so the ribbon picks up at z = 180 and the hidden
  // stretch before it stays undrawn.
  EXPECT_EQ(std::vector<uint16_t>(q + 6, q + 12), (std::vector<uint16_t>{4, 3, 2, 4, 5, 3}));
}

// The Part's edge cases, one row each.
TEST_F(TrailTest, EdgeCases) {
  struct Case {
    const char* name;
    // Each row gets the fixture as a parameter, which is why the fixture's helpers are public: a
    // test class derived from it could not reach protected members through a TrailTest&.
    std::function<void(TrailTest&)> check;
  };
  const Case cases[] = {
      {"exactly the minimum step lays a cross-section, less does not",
       [](TrailTest& f) {
         TrailSceneNode* e = f.emitter(f.trail(4));
         placeAt(*e, 0, 0, 0);
         e->Update();
         placeAt(*e, 0, 0, 23.99f);
         e->Update();
         EXPECT_EQ(e->m_vertexCursor, 2);
         // The distance counts from the last pair laid, at 0, and not from the refused 23.99, so
         // slow movement still adds up to a step.
         placeAt(*e, 0, 0, 24);
         e->Update();
         EXPECT_EQ(e->m_vertexCursor, 4);
         EXPECT_EQ(e->m_indexCount, 6);
       }},
      {"a full ring replaces its oldest quad",
       [](TrailTest& f) {
         TrailSceneNode* e = f.emitter(f.trail(3));
         // A restart and three steps lay four pairs, which fill the ring's 8 vertices and 18
         // indices exactly.
         for (int i = 0; i <= 3; ++i) {
           placeAt(*e, 0, 0, 24.0f * i);
           e->Update();
         }
         EXPECT_EQ(e->m_indexCount, 18);
         // The second and third quads. The next step must drop the first quad and bring these 12
         // indices to the front unchanged.
         const std::vector<uint16_t> before(e->m_indices + 6, e->m_indices + 18);
         placeAt(*e, 0, 0, 96);
         e->Update();
         EXPECT_EQ(e->m_indexCount, 18);
         EXPECT_EQ(std::vector<uint16_t>(e->m_indices, e->m_indices + 12), before);
         EXPECT_EQ(e->m_vertexCursor, 2) << "wrapped to the ring's start";
         EXPECT_FLOAT_EQ(e->m_vertices[0].Position[2], 96.0f);
       }},
      {"with fade tail the first cross-section after a restart is transparent",
       [](TrailTest& f) {
         Trail* t = f.trail(4);
         t->m_fadeTail = true;
         TrailSceneNode* e = f.emitter(t);
         e->m_color = SColor(100, 110, 120, 255);
         placeAt(*e, 0, 0, 0);
         e->Update();
         EXPECT_EQ(e->m_vertices[0].Color.getAlpha(), 0u);
         EXPECT_EQ(e->m_vertices[1].Color.getAlpha(), 0u);
         // Only alpha is cleared; the colour channels stay, so the ribbon fades in from its tail
         // without a change of tint.
         EXPECT_EQ(e->m_vertices[0].Color.getRed(), 100u);
       }},
      {"soft head with one quad moves nothing; with more it pulls the previous pair",
       [](TrailTest& f) {
         Trail* t = f.trail(6, 48, 24);
         t->m_softHead = true;
         TrailSceneNode* e = f.emitter(t);
         e->m_color = SColor(1, 2, 3, 255);
         // Lays pairs at z = 0, 30 and 60, which start at vertices 0, 2 and 4. When the third is
         // laid just one quad exists, so the pair at 30 keeps its place.
         for (int i = 0; i <= 2; ++i) {
           placeAt(*e, 0, 0, 30.0f * i);
           e->Update();
         }
         EXPECT_FLOAT_EQ(e->m_vertices[2].Position[2], 30.0f) << "one quad kept: nothing moved";
         EXPECT_EQ(e->m_vertices[4].Color.getAlpha(), 255u);
         placeAt(*e, 0, 0, 120);
         e->Update();
         // The pair at 60 moves to 120 - min(60 / 2, 24) = 96; the new pair fades out.
         EXPECT_FLOAT_EQ(e->m_vertices[4].Position[2], 96.0f);
         EXPECT_EQ(e->m_vertices[4].Color.getAlpha(), 255u);
         EXPECT_EQ(e->m_vertices[6].Color.getAlpha(), 0u);
         // The last position follows the pulled pair, so the next step is measured from 96 and not
         // from the head at 120.
         EXPECT_FLOAT_EQ(e->m_lastPosition.Z, 96.0f);
       }},
      {"two emitters' rings lie 2 x (s + 1) apart",
       [](TrailTest& f) {
         Trail* t = f.trail(7);
         TrailSceneNode* a = f.emitter(t);
         TrailSceneNode* b = f.emitter(t);
         EXPECT_EQ(a->m_firstVertex, 0);
         EXPECT_EQ(b->m_firstVertex, 16);
         EXPECT_EQ(b->m_vertices, t->m_vertices + 16);
         // With s = 7 each emitter takes 2 x 8 = 16 vertices and 6 x 7 = 42 indices, and the
         // trail's counts cover both emitters.
         EXPECT_EQ(t->m_vertexCount, 32u);
         EXPECT_EQ(t->m_indexCount, 84u);
       }},
      {"one segment and a run of gaps keeps one quad (the count never wraps below zero)",
       [](TrailTest& f) {
         // With one segment the ring holds two pairs and a single quad. It is full after the
         // second update, so the later steps have to make do with that quad.
         TrailSceneNode* e = f.emitter(f.trail(1));
         e->m_color = SColor(0, 0, 0, 0);
         for (int i = 0; i < 5; ++i) {
           placeAt(*e, 0, 0, 30.0f * i);
           e->Update();
           EXPECT_LE(e->m_indexCount, 6) << "step " << i;
         }
         EXPECT_EQ(e->m_indexCount, 6);
       }},
      {"width follows alpha",
       [](TrailTest& f) {
         Trail* t = f.trail(4, 40, 24);
         t->m_widthFollowsAlpha = true;
         TrailSceneNode* e = f.emitter(t);
         // Alpha 51 is a fifth of 255, so the width of 40 shrinks to 8 and the pair lies 4 to
         // either side of the centre.
         e->m_color = SColor(0, 0, 0, 51);
         placeAt(*e, 0, 0, 0);
         e->Update();
         EXPECT_FLOAT_EQ(e->m_vertices[0].Position[0], -4.0f);
         EXPECT_FLOAT_EQ(e->m_vertices[1].Position[0], 4.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(*this);
    // Every row starts from empty lists. The emitters go first, so that each can leave a trail
    // that is still alive.
    nodes.clear();
    trails.clear();
  }
}

// Premultiplied channels are scaled by alpha / 255 and cut, so 51 x 128 / 255 = 25.6 becomes 25
// where rounding would give 26. The transparent flag puts alpha at 0 first: premultiplied white
// then ends as all zeros, while a plain colour keeps its channels.
TEST_F(TrailTest, EffectiveColourTruncatesThePremultipliedChannels) {
  struct Case {
    bool premultiplied, transparent;
    SColor colour, expected;
  } cases[] = {
      {false, false, SColor(200, 100, 51, 128), SColor(200, 100, 51, 128)},
      {false, true, SColor(200, 100, 51, 128), SColor(200, 100, 51, 0)},
      {true, false, SColor(200, 100, 51, 128), SColor(100, 50, 25, 128)},  // 100.39, 50.19, 25.6
      {true, false, SColor(255, 255, 255, 255), SColor(255, 255, 255, 255)},
      {true, true, SColor(255, 255, 255, 255), SColor(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    TrailSceneNode node;
    node.m_premultiplied = c.premultiplied;
    node.m_color = c.colour;
    EXPECT_EQ(node.GetEffectiveColor(c.transparent).color, c.expected.color) << std::hex << c.colour.color;
  }
}

TEST_F(TrailTest, TheManagerRemovesByKindAndSwapsOnlySkidTextures) {
  TrailManager manager;
  Trail* skid = manager.AddTrail(4, nullptr, 48, 24, TRAIL_TYPE_SKID, false);
  Trail* nitro = manager.AddTrail(4, nullptr, 60, 32, TRAIL_TYPE_NITRO, true);
  // A value that is neither kind gets nullptr, and the sizes checked below show that it entered
  // neither list.
  EXPECT_EQ(manager.AddTrail(4, nullptr, 1, 1, static_cast<TRAIL_TYPE>(2), false), nullptr);
  // Built outside the manager, so removing it must leave both lists as they are.
  Trail stranger(4, nullptr, 1, 1, false);
  manager.RemoveTrail(&stranger);
  EXPECT_EQ(manager.GetTrails(TRAIL_TYPE_SKID).size(), 1u);
  EXPECT_EQ(manager.GetTrails(TRAIL_TYPE_NITRO).size(), 1u);
  manager.RemoveTrail(skid);
  EXPECT_TRUE(manager.GetTrails(TRAIL_TYPE_SKID).empty());
  ASSERT_EQ(manager.GetTrails(TRAIL_TYPE_NITRO).size(), 1u);
  EXPECT_EQ(manager.GetTrails(TRAIL_TYPE_NITRO)[0], nitro);
  EXPECT_FLOAT_EQ(nitro->m_width, 60.0f);
}

TEST_F(TrailTest, SixteenBitLimitsRefuseTheSegmentCountOrTheEmitter) {
  // The capture has to exist before the trails do, because the first refusal is logged while the
  // trail is being made.
  kestrtest::EngineLogCapture logs;
  Trail* tooLong = trail(11000);  // 66,000 indices per emitter
  EXPECT_EQ(tooLong->m_segmentCount, 0);
  EXPECT_EQ(logs.count("16-bit index limit"), 1);
  // 1000 segments: ten emitters take 60,000 indices; an eleventh would pass 65,535.
  Trail* t = trail(1000);
  std::vector<TrailSceneNode*> added;
  for (int i = 0; i < 11; ++i) added.push_back(emitter(t));
  EXPECT_EQ(t->m_emitters.size(), 10u);
  // The refused node lives on in `nodes` without an owner, so it has no ring to write into.
  EXPECT_EQ(added[10]->m_owner, nullptr);
  EXPECT_EQ(logs.count("refused"), 1);
  // The others keep their rings and draw within 16 bits.
  EXPECT_EQ(added[9]->m_firstVertex, 9 * 2002);
  placeAt(*added[9], 0, 0, 0);
  added[9]->Update();
  EXPECT_EQ(added[9]->m_vertexCursor, 2);
}

// The tie is cut in three ways: the emitter is removed, the emitter is destroyed, or the trail is
// destroyed. An emitter's ring pointers lead into the trail's shared arrays, so both sides have to
// forget each other each time.
TEST_F(TrailTest, DetachedEmittersNeverWriteIntoFreedArrays) {
  Trail* t = trail(4);
  TrailSceneNode* kept = emitter(t);
  TrailSceneNode* removed = emitter(t);
  t->RemoveTrailSceneNode(removed);
  EXPECT_EQ(removed->m_owner, nullptr);
  EXPECT_EQ(removed->m_vertices, nullptr);
  placeAt(*removed, 0, 0, 0);
  removed->TrailSceneNodeReset();
  removed->Update();
  EXPECT_EQ(removed->m_vertexCursor, 0);
  EXPECT_EQ(kept->m_vertices, t->m_vertices) << "the other ring stays";

  // An emitter destroyed while listed leaves the list: updates never reach it.
  TrailSceneNode* gone = new TrailSceneNode();
  t->AddTrailSceneNode(gone);
  // This node is not in `nodes`, so the drop ends its only reference and destroys it. Its
  // destructor must take it off the trail's list, or the update below would touch freed memory.
  gone->drop();
  EXPECT_EQ(t->m_emitters.size(), 1u);
  t->Update();

  // The trail destroyed first: its emitters are left without ring or owner.
  trails.clear();
  // The trail went before its emitters here, the reverse of the fixture's usual order, and `t`
  // dangles from now on.
  EXPECT_EQ(kept->m_owner, nullptr);
  EXPECT_EQ(kept->m_indices, nullptr);
  placeAt(*kept, 0, 0, 100);
  kept->Update();  // would write into the freed vertex array
  kept->TrailSceneNodeReset();
  EXPECT_FALSE(kept->m_restart);
}

namespace {
// The hooks below are plain functions without an object, so the count and the limit live at
// namespace scope, and the test sets both before it makes a trail.
int s_allocations = 0;
int s_failFrom = 0;
// Call number s_failFrom and all later ones get nullptr; with 3, calls 1 and 2 still receive a
// block.
void* countedAllocate(unsigned size) { return ++s_allocations >= s_failFrom ? nullptr : std::malloc(size); }
void plainFree(void* block) { std::free(block); }
}  // namespace

TEST_F(TrailTest, ArraysThatCannotBeHadLeaveNoRingAndDrawNothing) {
  s_allocations = 0;
  s_failFrom = 3;  // the index list comes, the shared vertex array does not
  Trail::s_allocate = countedAllocate;
  Trail::s_free = plainFree;
  kestrtest::EngineLogCapture logs;
  Trail* t = trail(4);
  TrailSceneNode* e = emitter(t);
  EXPECT_EQ(logs.count("no memory"), 1);
  EXPECT_EQ(t->m_vertices, nullptr);
  EXPECT_EQ(e->m_vertices, nullptr);
  placeAt(*e, 0, 0, 0);
  e->Update();
  e->Update();
  EXPECT_EQ(e->m_vertexCursor, 0);
  // Must return without drawing, as there is neither a vertex array nor a hub to draw with.
  t->Render();
  // Frees the blocks while plainFree is still in place. Left to the fixture's destructor, they
  // would be released after TearDown() has reset the hooks, through a function that need not match
  // malloc().
  nodes.clear();
  trails.clear();
}

}  // namespace
