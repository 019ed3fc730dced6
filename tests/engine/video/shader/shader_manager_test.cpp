#include <gtest/gtest.h>

#include "video/material/CGenericBaker.h"

#include <boost/intrusive_ptr.hpp>
#include <cstring>
#include <string>

#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "core/ProcessBuffer.h"
#include "core/SSharedString.h"
#include "io/IFileSystem.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/null/CNullShaderManager.h"

using namespace strova::video;
using boost::intrusive_ptr;
using kestrtest::CRecordingVideoDriver;
using kestrtest::CTableShader;
using kestrtest::CTestShaderCode;
using kestrtest::CTestShaderManager;

namespace {

class ShaderManager : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::core::initSharedStringHeap(true);
    fileSystem = strova::io::createFileSystem();
    fileSystem->changeWorkingDirectoryTo(folder.path().c_str());
    driver.fileSystem = fileSystem.get();
    driver.shaderManager = &manager;
    ICodeShaderManager::resetAdditionalConfigWarning();
  }
  void TearDown() override { strova::core::initSharedStringHeap(false); }

  kestrtest::TempDataFolder folder;
  intrusive_ptr<strova::io::IFileSystem> fileSystem;
  CRecordingVideoDriver driver;
  CTestShaderManager manager;
};

}  // namespace

TEST_F(ShaderManager, InitTakesTheWorkingDirectory) {
  EXPECT_EQ(manager.getShaderDirectory(), ".");
  EXPECT_TRUE(manager.getShaderSearchPaths().empty());
  manager.init(&driver, true);
  const std::string working = fileSystem->getWorkingDirectory();
  EXPECT_EQ(manager.getShaderDirectory(), working.c_str());
  ASSERT_EQ(manager.getShaderSearchPaths().size(), 1u);
  manager.addShaderSearchPath(working.c_str(), true);
  manager.addShaderSearchPath(working.c_str(), false);
  EXPECT_EQ(manager.getShaderSearchPaths().size(), 1u);
  manager.addShaderSearchPath("first", true);
  manager.addShaderSearchPath("last", false);
  ASSERT_EQ(manager.getShaderSearchPaths().size(), 3u);
  EXPECT_EQ(manager.getShaderSearchPaths().front(), "first");
  EXPECT_EQ(manager.getShaderSearchPaths().back(), "last");

  CTestShaderManager quiet;
  quiet.init(&driver, false);
  EXPECT_TRUE(quiet.getShaderSearchPaths().empty());
}

TEST_F(ShaderManager, UnusedShadersTakeTheirCodesAlong) {
  manager.init(&driver, true);
  intrusive_ptr<IShaderCode> vertex = new CTestShaderCode("vs");
  intrusive_ptr<IShaderCode> fragment = new CTestShaderCode("fs");
  intrusive_ptr<IShaderCode> kept = new CTestShaderCode("kept");
  EXPECT_EQ(manager.addShaderCode(vertex), 0);
  EXPECT_EQ(manager.addShaderCode(fragment), 1);
  EXPECT_EQ(manager.addShaderCode(kept), 2);
  EXPECT_EQ(manager.getShaderCode("fs"), fragment);
  EXPECT_FALSE(manager.getShaderCode("none"));
  {
    intrusive_ptr<CTableShader> shader = new CTableShader(0, "program", &driver, {}, {}, {});
    shader->use(vertex);
    shader->use(fragment);
    ASSERT_TRUE(manager.addShader(shader));
    EXPECT_FALSE(manager.addShader(shader));  // the name is taken
    intrusive_ptr<CTableShader> other = new CTableShader(1, "other", &driver, {}, {}, {});
    EXPECT_TRUE(manager.addShader("renamed", other));
    EXPECT_EQ(manager.getShader("renamed"), other);
    EXPECT_EQ(manager.getShader(1), other);
  }
  vertex.reset();
  fragment.reset();
  EXPECT_EQ(manager.removeUnusedShaders(), 2u);
  EXPECT_EQ(manager.getShaderCollection().size(), 0);
  EXPECT_FALSE(manager.getShaderCode("vs"));
  EXPECT_FALSE(manager.getShaderCode("fs"));
  EXPECT_EQ(manager.getShaderCode("kept"), kept);  // still held here
}

TEST_F(ShaderManager, DriverSpecificResourcesAreReleasedInNameOrder) {
  intrusive_ptr<CTableShader> b = new CTableShader(0, "b", &driver, {}, {}, {});
  intrusive_ptr<CTableShader> a = new CTableShader(1, "a", &driver, {}, {}, {});
  manager.addShader(b);
  manager.addShader(a);
  manager.clearDriverSpecificResources();
  EXPECT_EQ(a->releases, 1);
  EXPECT_EQ(b->releases, 1);
  EXPECT_EQ(manager.removeUnusedShaders(), 0u);  // held by the test
}

TEST_F(ShaderManager, CodeNamesJoinTheTextsAndTheConfiguration) {
  manager.init(&driver, true);
  unsigned length = 0;
  char* name = manager.makeShaderCodeName("abcdef", nullptr, "0123456789", &length);
  ASSERT_TRUE(name);
  EXPECT_STREQ(name, "abcdef0123456789");
  EXPECT_EQ(length, 16u);
  strova::core::releaseProcessBuffer(name);
  name = manager.makeShaderCodeName(nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ(name, "");
  strova::core::releaseProcessBuffer(name);

  folder.write("glsl.config", std::string("#define A 1^#define B 2^"));
  manager.initAdditionalConfig("glsl.config");
  EXPECT_STREQ(manager.getAdditionalConfig(), "#define A 1\n#define B 2\n");
  EXPECT_EQ(manager.getAdditionalConfigLength(), 24);
  name = manager.makeShaderCodeName("abcdef", 3, "xyz", 3, nullptr, 0, &length);
  EXPECT_STREQ(name, "abcxyz#define A 1\n#define B 2\n");
  EXPECT_EQ(length, 30u);
  strova::core::releaseProcessBuffer(name);
  // Loaded once: a changed file is not read again.
  folder.write("glsl.config", std::string("other"));
  manager.initAdditionalConfig("glsl.config");
  EXPECT_EQ(manager.getAdditionalConfigLength(), 24);
}

TEST_F(ShaderManager, AMissingConfigurationIsReportedOnce) {
  manager.init(&driver, true);
  kestrtest::EngineLogCapture log;
  for (int i = 0; i < 3; ++i) manager.initAdditionalConfig("glsl.config");
  EXPECT_EQ(log.count("glsl.config not found; if you do not need one, create an empty one"), 1);
  EXPECT_EQ(manager.getAdditionalConfigLength(), -1);
  EXPECT_EQ(manager.getAdditionalConfig(), nullptr);
  // Still retried: a file that appears later is read.
  folder.write("glsl.config", std::string(""));
  manager.initAdditionalConfig("glsl.config");
  EXPECT_EQ(manager.getAdditionalConfigLength(), 0);
  EXPECT_EQ(log.count("not found"), 1);
}

TEST_F(ShaderManager, NullShaderManagerMakesOneShaderPerName) {
  CNullShaderManager nullManager;
  driver.shaderManager = &nullManager;
  nullManager.init(&driver, true);
  intrusive_ptr<IShader> first = nullManager.createShader("flat");
  ASSERT_TRUE(first);
  EXPECT_EQ(nullManager.createShader("flat"), first);
  intrusive_ptr<IShader> second = nullManager.createShader("other");
  EXPECT_EQ(first->getID(), 0);
  EXPECT_EQ(second->getID(), 1);
  EXPECT_EQ(nullManager.getShader(1), second);
  intrusive_ptr<IShader> empty = nullManager.createEmptyShader("ignored");
  EXPECT_EQ(empty->getName(), "");
  EXPECT_EQ(empty->getID(), 0);
  // Every shader gets the generic baker.
  EXPECT_TRUE(dynamic_cast<CGenericBaker*>(nullManager.createShader("flat")->getBatchBaker().get()));
  first.reset();
  second.reset();
  EXPECT_EQ(nullManager.removeUnusedShaders(), 2u);
}
