// Recording doubles of the menu table, the Flash manager and the neighbours the application
// reaches through the hub, writing into one list of calls "Name(arg, ...)" together with
// the hub's recording video driver; the device's scene manager, the post-effect chain, the
// strings, the profiles, the managers and the movies are the game's own. Queries answer
// what the test set in the public fields. The current state is a recording state that the
// menu table double gives for every menu; a test may push the race state over it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "DeviceServiceHooks.h"
#include "RecordingDriverInstall.h"
#include "SEvent.h"
#include "game/race/GS_Race.h"
#include "game/render/CustomStrovaFactory.h"
#include "app/AppNetwork.h"
#include "game/profile/IOManager.h"
#include "platform/state/BaseState.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/MenuTable.h"

class RecordingNeighbours {
 public:
  // Answers.
  std::string stateName = "GS_MenuMain";
  int raceKind = 0;
  bool online = false;
  bool terminateFlag = false;
  int matchingProvider = 0;

  std::vector<std::string> calls;

  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  bool has(const std::string& call) const { return indexOf(call) >= 0; }
  // Index of the first call equal to call, or -1.
  int indexOf(const std::string& call) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return static_cast<int>(i);
    return -1;
  }

  // The state every menu runs: records its updates and touches.
  class State : public BaseState {
   public:
    explicit State(RecordingNeighbours& n) : n(n) {}
    RecordingNeighbours& n;
    const char* GetName() override { return n.stateName.c_str(); }
    bool StateUpdate(int dt) override {
      n.rec("StateUpdate", dt);
      return true;
    }
    void StateRender() override { n.rec("StateRender"); }
    void StateOnTouch(eTouchEvents e, int x, int y, int id) override { n.rec("StateOnTouch", e, x, y, id); }
    void StateOnGamePadAction(eGamePadActions a, int pad) override { n.rec("StateOnGamePadAction", a, pad); }
  };

  // The race state with its own life switched off: it records its updates like the
  // recording state, and its pause menu and loading flag are the real ones.
  class Race : public GS_Race {
   public:
    explicit Race(RecordingNeighbours& n) : n(n) {}
    RecordingNeighbours& n;
    void StateCreate() override {}
    void StateDestroy(bool) override {}
    void StatePause() override {}
    void StateResume() override {}
    void OnMenuReset(bool) override {}
    bool StateUpdate(int dt) override {
      n.rec("StateUpdate", dt);
      return true;
    }
    void StateRender() override { n.rec("StateRender"); }
  };

  RecordingNeighbours() : state(*this), race(*this), driverInstall(&calls) {
    MenuTable::Install(&menus);
    FlashMovies::Install(&swf);
    SetAppNetwork(&network);
    installEngineSceneManager();
  }
  ~RecordingNeighbours() {
    MenuTable::Install(nullptr);
    FlashMovies::Install(nullptr);
    SetAppNetwork(nullptr);
    strova::detail::resetDeviceServiceHooks();
    current() = nullptr;
  }

  template <typename... T>
  void rec(const char* name, T... args) {
    std::string c;
    ((c += (c.empty() ? "" : ", ") + std::to_string(args)), ...);
    calls.push_back(std::string(name) + "(" + c + ")");
  }
  void recText(const std::string& line) { calls.push_back(line); }

  struct Menus : MenuTable {
    explicit Menus(RecordingNeighbours& n) : n(n) {}
    RecordingNeighbours& n;
    int aMenuData(int, int column) override { return column == 0 ? n.raceKind : column == 1 ? 1 : 0; }
    BaseState* aStateInfoData(int row) override { return row == 1 ? &n.state : nullptr; }
    void MenuDataInit() override { n.rec("MenuDataInit"); }
    void MenuDataRelease() override { n.rec("MenuDataRelease"); }
  } menus{*this};

  struct SWF : FlashMovies {
    explicit SWF(RecordingNeighbours& n) : n(n) {}
    RecordingNeighbours& n;
    void SWFRelease3DRenderTargets(bool all) override { n.rec("SWFRelease3DRenderTargets", all ? 1 : 0); }
    void On3DLoad() override { n.rec("On3DLoad"); }
    void SWFInvokeASCallback(int file, const char* path, const char* name, const char* const* args, int argc) override {
      std::string c = "InvokeASFunction(" + std::to_string(file) + ", " + path + ", " + name;
      for (int i = 0; i < argc; ++i) c += std::string(", ") + args[i];
      n.recText(c + ")");
    }
  } swf{*this};

  // The device makes the game's own scene manager, as at library load; the events it
  // would deliver to it, after the application and the GUI environment left them, are
  // recorded instead: "PostEventFromUser(kind)".
  static RecordingNeighbours*& current() {
    static RecordingNeighbours* installed = nullptr;
    return installed;
  }
  void installEngineSceneManager() {
    current() = this;
    CustomStrovaFactory::InstallSceneManagerHook();
    strova::detail::deviceServiceHooks().postEventToSceneManager = [](strova::scene::CSceneManager*,
                                                                      const strova::SEvent& e) {
      if (current()) current()->rec("PostEventFromUser", static_cast<int>(e.Kind));
      return false;
    };
  }


  struct NetworkStack : AppNetwork {
    explicit NetworkStack(RecordingNeighbours& n) : n(n) {}
    RecordingNeighbours& n;
    bool IsOnlineGame() override { return n.online; }
    void Initialize() override { n.rec("OnlineInitialize"); }
    // Whether the hub's I/O manager still exists when network play is shut.
    void Destroy() override { n.rec("OnlineDestroy", IOManager::PeekInstance() != nullptr ? 1 : 0); }
    void ReceivePackets() override { n.rec("ReceivePackets"); }
    void SendPackets() override { n.rec("SendPackets"); }
    void UpdateNetworkPlay(int dt) override { n.rec("NetworkManagerUpdate", dt); }
    void TerminateConnection() override { n.rec("TerminateConnection"); }
    bool GetTerminateFlag() override { return n.terminateFlag; }
    void SetTerminateFlag(bool on) override {
      n.rec("SetTerminateFlag", on ? 1 : 0);
      n.terminateFlag = on;
    }
    int MatchingProvider() override { return n.matchingProvider; }
  } network{*this};

  State state;
  Race race;

 private:
  RecordingDriverInstall driverInstall;
};
