// The landed player with the game's natives as recorders: a movie written by the menu
// movie author is loaded from its bytes, run on the null device frame by frame, and what
// it called ("name(arg,...)") and what its functions recorded (_root.calls) are read back.
#pragma once

#include <string>
#include <vector>

#include "../swfcore/as/classes/script_movie.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/call_method.h"

namespace menutest {

// What the game natives were called with, as "name(arg,...)"; a data object shows its
// members that the samples pass.
inline std::vector<std::string>& natives() {
  static std::vector<std::string> s_calls;
  return s_calls;
}

inline std::string shown(const swfcore::as_value& v) {
  swfcore::as_object* o = v.to_object();
  if (!o) {
    swfcore::bx_string buffer;
    return v.to_string(&buffer).c_str();
  }
  std::string out = "{";
  for (const char* member : {"buttonClick", "selectedCup", "selectedEvent", "sound_master_lvl", "units_kmh"}) {
    swfcore::as_value m;
    if (o->get_member(swfcore::bx_stringi(member), &m) && !m.is_undefined()) {
      swfcore::bx_string buffer;
      out += std::string(out.size() > 1 ? "," : "") + member + "=" + m.to_string(&buffer).c_str();
    }
  }
  return out + "}";
}

inline void record(const swfcore::fn_call& fn) {
  std::string call = std::string(fn.name ? fn.name : "?") + "(";
  for (int i = 0; i < fn.nargs; ++i) call += (i ? "," : "") + shown(fn.arg(i));
  natives().push_back(call + ")");
  // getString answers its key, so the movies' texts show which string they asked for.
  if (fn.name && std::string(fn.name) == "getString" && fn.nargs > 0) *fn.result = swfcore::as_value(fn.arg(0).to_string());
}

constexpr const char* kNatives[] = {"setGameData",        "getGameData",          "getString",
                                "Splash_Sreen_Release", "getArrCupName",      "getArrLockedCup",
                                "getArrSelectedCupEvents", "career_SelectCar", "career_StartRace",
                                "back_from_quickrace_menu", "back_from_option_menu", "Multi_getArrRoomList",
                                "GetTuningKitPrice",  "setLanguage",          "closeInfoMenu",
                                "resetProfile",       "GetBuyConfirmation"};

class MenuSampleMovies : public scripttest::ScriptMovie {
 protected:
  // Natives a test puts in place of the recorder.
  virtual void registerNatives() {}
  void SetUp() override {
    ScriptMovie::SetUp();
    for (const char* name : kNatives) swfcore::register_as_native_function(name, &record);
    registerNatives();
    natives().clear();
  }

  void load(const std::vector<unsigned char>& swf) {
    bytes = swf;
    movie = new (swf::MEMHINT_DEFAULT) swfcore::movie_def_impl(p.get_ptr(), 0, 1);
    movie->read(new (swf::MEMHINT_DEFAULT) swfcore::bx_file(swfcore::bx_file::memory_buffer,
                                                            static_cast<int>(bytes.size()), bytes.data()));
    stage = movie->create_instance();
  }

  // Runs frames of 1/30 s on the null device.
  void frames(int count) {
    strova::IDevice* device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320),
                                                   16, false, true, false, nullptr);
    ASSERT_NE(device, nullptr);
    for (int i = 0; i < count; ++i) {
      scripttest::wall_us() += 1000000LL / 30;
      device->run();
      device->getVideoDriver()->beginScene();
      stage->advance(1.0f / 30.0f, false);
      stage->display();
      device->getVideoDriver()->endScene();
    }
    device->drop();
  }

  swfcore::sprite_instance* rootClip() { return swfcore::cast_to<swfcore::sprite_instance>(stage->get_root_movie()); }
  swfcore::as_environment* env() { return rootClip()->get_environment(); }

  // The entries of _root.calls, in order.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    swfcore::as_value list;
    if (!rootClip()->get_member(swfcore::bx_stringi("calls"), &list) || !list.to_object()) return out;
    swfcore::as_value length;
    list.to_object()->get_member(swfcore::bx_stringi("length"), &length);
    for (int i = 0; i < static_cast<int>(length.to_number()); ++i) {
      swfcore::as_value item;
      list.to_object()->get_member(swfcore::bx_stringi(std::to_string(i).c_str()), &item);
      swfcore::bx_string buffer;
      out.push_back(item.to_string(&buffer).c_str());
    }
    return out;
  }

  std::string variable(const std::string& path) {
    swfcore::bx_string buffer;
    return env()->get_variable(swfcore::bx_string(path.c_str()), swfcore::with_stack()).to_string(&buffer).c_str();
  }
};

}  // namespace menutest
