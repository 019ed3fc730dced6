// The engine GL fixture with the player's render handler over the device's driver: a
// temporary data folder holding the player's effects file becomes the working directory
// (given back afterwards), the resource file manager reads from it, and the handler is
// built from it. The screen clears to opaque black.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "collada/file/CResFileManager.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "io/IFileSystem.h"
#include "support/SwfcoreEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "swfcore/render/render_handler_strova.h"

namespace swfcore {
namespace test {

class HandlerGLFixture : public strova::video::test::GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(kestrtest::writeSwfcoreEffects(m_data.path()));
    char directory[4096];
    if (getcwd(directory, sizeof(directory))) m_savedDirectory = directory;
    ASSERT_TRUE(m_device->getFileSystem()->changeWorkingDirectoryTo(m_data.path().c_str()));
    m_files = strova::collada::createResFileManager(m_device);
    ASSERT_NE(nullptr, m_files);
    m_handler.reset(new render_handler_strova(driver()));
    driver()->setClearColor(strova::video::SColor(0, 0, 0, 255));
  }
  void TearDown() override {
    m_handler.reset();
    if (m_files) strova::collada::dropResFileManager(m_files);
    m_files = nullptr;
    if (!m_savedDirectory.empty() && chdir(m_savedDirectory.c_str()) != 0) ADD_FAILURE() << m_savedDirectory;
    GLDriverFixture::TearDown();
  }

  kestrtest::TempDataFolder m_data;
  std::string m_savedDirectory;
  strova::collada::CResFileManager* m_files = nullptr;
  std::unique_ptr<render_handler_strova> m_handler;
};

}  // namespace test
}  // namespace swfcore
