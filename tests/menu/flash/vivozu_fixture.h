// A movie written by the menu movie author, saved into a temporary data folder and loaded
// through VivozuVE with the game's file callbacks over the null device's file system. The
// player library is initialised for each test and finalised after it. A recording listener
// notes every event ("type:name") and can consume or refuse events; "setGameData" calls of
// the movie's handlers are noted as "movie:<title>:<button>".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IDevice.h"
#include "base/file_callbacks.h"
#include "base/bx_log.h"
#include "createDevice.h"
#include "io/IFileSystem.h"
#include "menu/flash/FlashPlayerHooks.h"
#include "menu/flash/VivozuVE.h"
#include "support/MenuMovieWriter.h"
#include "support/TempDataFolder.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/player_hooks.h"
#include "swfcore/text/edit_text_character.h"
#include "video/driver/IVideoDriver.h"

namespace vivozutest {

inline std::vector<std::string>& log() {
  static std::vector<std::string> s_lines;
  return s_lines;
}

// What happened, in order: listener events and the movie's reports.
inline std::vector<std::string>& seen() {
  static std::vector<std::string> s_seen;
  return s_seen;
}

inline const char* kTypeNames[] = {"focus_in", "focus_out", "clicked",      "key",      "press",    "move",
                                   "release",  "release_outside", "roll_over", "roll_out", "drag_over", "drag_out"};

inline void RecordGameData(const swfcore::fn_call& fn) {
  std::string line = "movie:";
  swfcore::bx_string text;
  if (fn.nargs > 0) line += fn.arg(0).to_string(&text).c_str();
  if (fn.nargs > 1 && fn.arg(1).to_object()) {
    swfcore::as_value name;
    fn.arg(1).to_object()->get_member(swfcore::bx_stringi("buttonClick"), &name);
    swfcore::bx_string nameText;
    line += std::string(":") + name.to_string(&nameText).c_str();
  }
  seen().push_back(line);
}

class RecordingListener : public VivozuVE::EventListener {
 public:
  void OnEvent(VivozuVE::Event& event) override {
    seen().push_back(std::string(kTypeNames[event.type]) + ":" + (event.name ? event.name : ""));
    events.push_back(event);
    if (consume && consume(event)) event.consumed = true;
    if (onEvent) onEvent(event);
  }
  void OnFSCommand(const char* command, const char* argument) override {
    seen().push_back(std::string("fscommand:") + (command ? command : "") + ":" + (argument ? argument : ""));
  }
  bool CanHandleEvent(VivozuVE::Event& event) override {
    asked.push_back(std::string(kTypeNames[event.type]) + ":" + (event.name ? event.name : ""));
    return refuse ? !refuse(event) : true;
  }

  std::vector<VivozuVE::Event> events;
  std::vector<std::string> asked;
  std::function<bool(VivozuVE::Event&)> consume;
  std::function<bool(VivozuVE::Event&)> refuse;
  std::function<void(VivozuVE::Event&)> onEvent;
};

inline void CaptureLog(bool, const char* text) {
  std::string line(text ? text : "");
  if (!line.empty() && line.back() == '\n') line.pop_back();
  log().push_back(line);
}

class VivozuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320), 16, false,
                                    true, false, nullptr);
    ASSERT_NE(m_device, nullptr);
    SetFlashFileSystem(m_device->getFileSystem());
    RegisterFlashFileCallbacks();
    VivozuVE::InitializationParameters params;
    params.videoDriver = driverForPlayer();
    VivozuVE::Initialize(params);
    swfcore::register_as_native_function("setGameData", &RecordGameData);
    swfcore::register_log_callback(&CaptureLog);
    log().clear();
    seen().clear();
    m_movie.reset(new VivozuVE);
    m_movie->SetEventListener(&m_listener);
  }
  void TearDown() override {
    m_movie.reset();
    VivozuVE::Finalize();
    swfcore::register_log_callback(nullptr);
    swfcore::register_file_callbacks(nullptr);
    swfcore::reset_player_hooks();
    SetFlashFileSystem(nullptr);
    if (m_device) m_device->drop();
    m_device = nullptr;
  }

  // The null device's driver; drawing tests give the GL one.
  virtual strova::video::IVideoDriver* driverForPlayer() { return m_device->getVideoDriver(); }

  // Writes the movie as name into the data folder and loads it.
  bool load(kestrtest::MenuMovieWriter& writer, const std::string& name = "menu.swf") {
    std::vector<unsigned char> bytes = writer.write(true);
    EXPECT_FALSE(bytes.empty()) << writer.error();
    m_data.write(name, bytes);
    m_movie->Load(m_data.file(name).c_str(), nullptr);
    m_movie->SetViewport(0, 0, writer.width(), writer.height());
    return m_movie->GetRoot() != nullptr;
  }

  // Frames of about 1/30 s.
  void frames(int count) {
    for (int i = 0; i < count; ++i) m_movie->Update(34, false);
  }

  void touch(float x, float y, int state, int controller = 0) {
    VivozuVE::Cursor cursor;
    cursor.x = x;
    cursor.y = y;
    cursor.state = state;
    m_movie->UpdateCursor(cursor, controller);
  }

  swfcore::character* find(const char* path) { return m_movie->Find(path); }
  swfcore::sprite_instance* clip(const char* path) { return swfcore::cast_to<swfcore::sprite_instance>(find(path)); }
  int frameOf(const char* path) {
    swfcore::sprite_instance* c = clip(path);
    return c ? c->get_current_frame() : -2;
  }

  // A variable of the root's environment as text.
  std::string variable(const char* path) {
    swfcore::sprite_instance* root = swfcore::cast_to<swfcore::sprite_instance>(m_movie->GetFlashRoot());
    swfcore::bx_string buffer;
    return root->get_environment()
        ->get_variable(swfcore::bx_string(path), swfcore::with_stack())
        .to_string(&buffer)
        .c_str();
  }

  strova::IDevice* m_device = nullptr;
  kestrtest::TempDataFolder m_data;
  RecordingListener m_listener;
  std::unique_ptr<VivozuVE> m_movie;
};

}  // namespace vivozutest
