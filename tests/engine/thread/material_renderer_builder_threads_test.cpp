// Two threads building material renderers at the same time: each keeps its own
// construction in its thread object, and names chosen while both constructions are open
// never collide at registration.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/material/BuilderFixture.h"

using namespace strova;
using namespace strova::video;
using strova::video::test::BuilderFixture;

namespace {

// Both threads wait here until the other one has arrived too.
class Rendezvous {
 public:
  void meet() {
    std::unique_lock<std::mutex> lock(m_mutex);
    const int round = m_round;
    if (++m_waiting == 2) {
      m_waiting = 0;
      ++m_round;
      m_changed.notify_all();
      return;
    }
    m_changed.wait(lock, [&] { return m_round != round; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_waiting = 0;
  int m_round = 0;
};

class MaterialRendererBuilderThreads : public BuilderFixture {};

TEST_F(MaterialRendererBuilderThreads, ConstructionsOnTwoThreadsStayApart) {
  const int Rounds = 20;
  const char* const prefixes[2] = {"Left", "Right"};
  // Every text the threads use is interned here first: shared strings are not locked, so
  // the threads only look their own entries up.
  std::vector<core::SSharedString> names;
  boost::intrusive_ptr<IShader> shaders[2];
  for (int t = 0; t < 2; ++t) {
    const std::string p = prefixes[t];
    names.emplace_back((p + "Technique").c_str(), true);
    names.emplace_back((p + "Colour").c_str(), true);
    names.emplace_back((p + "Size").c_str(), true);
    shaders[t] = shader({{(p + "colour").c_str(), EPST_COLOR, ESPVT_FLOAT4, 255, 1}},
                        {{(p + "size").c_str(), EPST_CONSTANT, ESPVT_FLOAT, 255, static_cast<unsigned>(t + 1)}});
  }
  m_log.reset();  // nothing records from the threads

  Rendezvous rendezvous;
  std::vector<uint16_t> ids[2];
  auto build = [&](int t) {
    const std::string p = prefixes[t];
    const core::SSharedString colourName((p + "Colour").c_str(), true);
    const core::SSharedString sizeName((p + "Size").c_str(), true);
    for (int round = 0; round < Rounds; ++round) {
      // A failed step must not leave the other thread waiting: no ASSERT here.
      // Both open a construction under the same base name before either registers.
      EXPECT_TRUE(m_manager->beginMaterialRenderer("Car", false));
      rendezvous.meet();
      EXPECT_TRUE(m_manager->beginTechnique((p + "Technique").c_str(), true));
      EXPECT_TRUE(m_manager->addRenderPass(shaders[t], video::detail::renderpass::SRenderState()));
      const CMaterialRendererManager::STemporaryID technique = m_manager->endTechnique(false, 0);
      const CMaterialRendererManager::STemporaryID colour =
          m_manager->addParameterInternal(colourName, EPST_COLOR, ESPVT_UNKNOWN, 0xffffffff, true);
      const CMaterialRendererManager::STemporaryID size =
          m_manager->addParameterInternal(sizeName, EPST_UNKNOWN, ESPVT_UNKNOWN, 0xffffffff, true);
      EXPECT_TRUE(m_manager->bindParameter(colour, EPST_COLOR, technique, 0, 0, ESS_VERTEX));
      EXPECT_TRUE(m_manager->bindParameter(size, EPST_UNKNOWN, technique, 0, 0, ESS_FRAGMENT));
      rendezvous.meet();
      ids[t].push_back(m_manager->endMaterialRenderer());
      rendezvous.meet();
    }
  };
  std::thread left(build, 0), right(build, 1);
  left.join();
  right.join();

  std::set<uint16_t> distinctIds;
  std::set<std::string> distinctNames;
  for (int t = 0; t < 2; ++t) {
    ASSERT_EQ(ids[t].size(), static_cast<size_t>(Rounds));
    const std::string p = prefixes[t];
    for (uint16_t id : ids[t]) {
      ASSERT_NE(id, 0xffff);
      distinctIds.insert(id);
      const boost::intrusive_ptr<CMaterialRenderer>& r = renderer(id);
      ASSERT_TRUE(r);
      distinctNames.insert(r->Name);
      EXPECT_EQ(std::string(r->Name).compare(0, 3, "Car"), 0);
      ASSERT_EQ(r->TechniqueCount, 1);
      EXPECT_EQ(r->Techniques[0].Name.get(), p + "Technique");
      EXPECT_EQ(r->Techniques[0].Passes[0].Shader, shaders[t]);
      ASSERT_EQ(r->ParameterCount, 2);
      EXPECT_EQ(r->ParameterDefs[0].Name.get(), p + "Colour");
      EXPECT_EQ(r->ParameterDefs[1].Name.get(), p + "Size");
      EXPECT_EQ(r->ParameterDefs[1].ArraySize, static_cast<uint32_t>(t + 1));
      EXPECT_EQ(r->ParameterBlockSize, 16u + 4u * (t + 1));
    }
  }
  EXPECT_EQ(distinctIds.size(), static_cast<size_t>(2 * Rounds));
  EXPECT_EQ(distinctNames.size(), static_cast<size_t>(2 * Rounds));
  EXPECT_EQ(m_manager->getMaterialRenderers().size(), 2 * Rounds);
}

}  // namespace
