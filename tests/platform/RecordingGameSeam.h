// A recording double of the game seam: every call is written to calls() as
// "Name(arg, ...)", every query answers what the test set in the public fields.
#pragma once

#include "SEvent.h"
#include "platform/AppGameSeam.h"

#include <cstdio>
#include <string>
#include <vector>

// Queries answer from a public field and leave no line, while commands append one, so a test
// proves order by comparing positions in calls. SetProfileLanguage and SetTerminateFlag record and
// also store their argument, so a later query sees the new value. The list is never cleared here;
// a test clears it when it wants to look at one step alone.
class RecordingGameSeam : public IAppGameSeam {
 public:
  // Answers.
  bool gameExists = true;
  bool orientationLocked = false;
  int orientation = 0;
  bool stateChanges = false;
  // GetCurrentStateName hands out a pointer into this string, so a pointer taken earlier must not
  // be used after a test assigns a new name.
  std::string stateName = "GS_MenuMain";
  int currentMenu = 4;
  // The same answer is given for every menu, because GetMenuRaceKind ignores its argument.
  int raceKind = 0;
  int inGameMenuWord = 0;
  bool showsCar = false;
  bool raceNetworkFlag = false;
  bool tutorialActive = false;
  // The value sticks: once SetProfileLanguage has run, a second start in the same test finds that
  // language stored.
  int profileLanguage = -1;
  bool qpxActive = false;
  bool hasSoundManager = true;
  bool allSoundsPaused = false;
  int musicTrack = -1;
  bool musicResumeMarker = false;
  bool online = false;
  bool terminateFlag = false;
  int matchingProvider = 0;
  int deviceType = 0;
  int texturesLeft = 0;  // frames in which DriverReloadTexturesData still reports textures
  int targetWidth = 800, targetHeight = 480;

  std::vector<std::string> calls;

  // Matches by prefix, so "GameUpdate" counts updates with any frame time and "GameUpdate(0)" only
  // those with zero. A name that begins another name also counts the longer one, and an empty
  // prefix counts every call.
  int count(const std::string& prefix) const {
    int n = 0;
    // compare clips its range to the length of c, so a call shorter than the prefix is unequal
    // rather than an error.
    for (const std::string& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  // Needs the whole line with arguments and parentheses: "GameUpdate(16)" can match, "GameUpdate"
  // cannot.
  bool has(const std::string& call) const {
    for (const std::string& c : calls) if (c == call) return true;
    return false;
  }
  // Index of the first call equal to call, or -1.
  int indexOf(const std::string& call) const {
    // An absent call gives -1, below any real index, so a check that expects a greater index also
    // fails when the later call is missing.
    for (size_t i = 0; i < calls.size(); ++i) if (calls[i] == call) return static_cast<int>(i);
    return -1;
  }

  bool GameExists() override { return gameExists; }
  void SetNativeScreenSize(int w, int h) override { rec("SetNativeScreenSize", w, h); }
  // The receiver is dropped, so this double never sends events back; tests call onEvent
  // themselves.
  void CreateGame(strova::IEventReceiver*) override { rec("CreateGame"); }
  void DestroyGame() override { rec("DestroyGame"); }
  void GameInit() override { rec("GameInit"); }
  void GameUpdate(int dt) override { rec("GameUpdate", dt); }
  void GameRender() override { rec("GameRender"); }
  void OnAcceleration(float x, float y, float z) override { recf("OnAcceleration", x, y, z); }
  bool OrientationLocked() override { return orientationLocked; }
  int GetOrientation() override { return orientation; }
  void OnOrientationChange(int o) override { rec("OnOrientationChange", o); }
  void DeviceRun() override { rec("DeviceRun"); }
  void SetWindowCaption(const wchar_t* caption) override {
    std::string narrow;
    // Each wide character is cut to one char, which keeps ASCII captions comparable as plain text.
    // The caption must be non-null and terminated.
    for (const wchar_t* p = caption; *p; ++p) narrow += static_cast<char>(*p);
    calls.push_back("SetWindowCaption(" + narrow + ")");
  }
  // Only the kind is kept, as a number: a key event gives "PostEventFromUser(2)", a mouse event
  // "PostEventFromUser(1)".
  void PostEventFromUser(const strova::SEvent& e) override { rec("PostEventFromUser", e.Kind); }
  void CpuTaskHandlerInit(int n) override { rec("CpuTaskHandlerInit", n); }
  void SetupGameForDevice() override { rec("SetupGameForDevice"); }
  int GetDeviceType() override { return deviceType; }
  bool DoStateChange() override { rec("DoStateChange"); return stateChanges; }
  const char* GetCurrentStateName() override { return stateName.c_str(); }
  int GetCurrentMenu() override { return currentMenu; }
  int GetMenuRaceKind(int) override { return raceKind; }
  int GetCurrentStateInGameMenuWord() override { return inGameMenuWord; }
  bool MenuMainShowsCar() override { return showsCar; }
  void RegenerateCarTexture() override { rec("RegenerateCarTexture"); }
  bool GetRaceStateNetworkFlag() override { return raceNetworkFlag; }
  void PauseToIGM(int reason) override { rec("PauseToIGM", reason); }
  bool IsTutorialActive() override { return tutorialActive; }
  void AddMouseEvent(int kind, int x, int y, int id) override { rec("AddMouseEvent", kind, x, y, id); }
  void GamePadEvt(int pad, unsigned action, bool down) override {
    char text[64];
    // Eight hex digits keep the action readable as a bit mask, where rec would print a decimal
    // number. Pad 0, bit 27 and down give "GamePadEvt(0, 0x08000000, 1)".
    std::snprintf(text, sizeof(text), "GamePadEvt(%d, 0x%08x, %d)", pad, action, down ? 1 : 0);
    calls.push_back(text);
  }
  // The address of keyboardToken serves as a non-null handle that is the same on each call. There
  // is no Keyboard behind it, so it must not be dereferenced; the keyboard methods here ignore it.
  Keyboard* CreateKeyboard() override { rec("CreateKeyboard"); return reinterpret_cast<Keyboard*>(&keyboardToken); }
  void DeleteKeyboard(Keyboard*) override { rec("DeleteKeyboard"); }
  void SetKeyboardText(Keyboard*, const char* text) override {
    // Null is replaced first, because making a std::string from a null pointer is undefined.
    calls.push_back(std::string("SetKeyboardText(") + (text ? text : "null") + ")");
  }
  void HideKeyboard(Keyboard*) override { rec("HideKeyboard"); }
  void SetKeyboardEditMode(Keyboard*, bool on) override { rec("SetKeyboardEditMode", on ? 1 : 0); }
  void SetCurrentProfile(int i) override { rec("SetCurrentProfile", i); }
  int GetProfileLanguage() override { return profileLanguage; }
  void SetProfileLanguage(int l) override { rec("SetProfileLanguage", l); profileLanguage = l; }
  void SaveCurrentProfile() override { rec("SaveCurrentProfile"); }
  void SetCurrentLanguage(int l) override { rec("SetCurrentLanguage", l); }
  void RefreshPacks(int r) override { rec("RefreshPacks", r); }
  const char* GetString(int id) override {
    // The text is made from the id, so 393479 gives "string393479" and a test can tell which
    // string was asked for. The next call overwrites m_string, so an earlier pointer must not be
    // kept.
    m_string = "string" + std::to_string(id);
    return m_string.c_str();
  }
  void QPXSendGameInfo(int l) override { rec("QPXSendGameInfo", l); }
  bool isQPXActive() override { return qpxActive; }
  bool HasSoundManager() override { return hasSoundManager; }
  void SoundManagerInit() override { rec("SoundManagerInit"); }
  bool AllSoundsPaused() override { return allSoundsPaused; }
  void PauseAllSounds() override { rec("PauseAllSounds"); }
  void ResumeEngine() override { rec("ResumeEngine"); }
  void ResumeAllSounds() override { rec("ResumeAllSounds"); }
  int GetMusicTrack() override { return musicTrack; }
  bool GetMusicResumeMarker() override { return musicResumeMarker; }
  void SetMusicTrack(int t) override { rec("SetMusicTrack", t); }
  bool IsOnlineGame() override { return online; }
  void OnlineInitialize() override { rec("OnlineInitialize"); }
  void OnlineDestroy() override { rec("OnlineDestroy"); }
  void ReceivePackets() override { rec("ReceivePackets"); }
  void SendPackets() override { rec("SendPackets"); }
  void NetworkManagerUpdate(int dt) override { rec("NetworkManagerUpdate", dt); }
  void TerminateConnection() override { rec("TerminateConnection"); }
  bool GetTerminateFlag() override { return terminateFlag; }
  void SetTerminateFlag(bool on) override { rec("SetTerminateFlag", on ? 1 : 0); terminateFlag = on; }
  int GetMatchingProvider() override { return matchingProvider; }
  void HalveWideFlashRenderTargets() override { rec("HalveWideFlashRenderTargets"); }
  void InvokeASFunction(int file, const char* path, const char* name, const char* const* args, int argc) override {
    // Arguments follow the name after the same separator, so with argc 0 the line ends at the
    // name, as in "InvokeASFunction(4, _root, goto_Multi_Root)".
    std::string c = "InvokeASFunction(" + std::to_string(file) + ", " + path + ", " + name;
    for (int i = 0; i < argc; ++i) c += std::string(", ") + args[i];
    calls.push_back(c + ")");
  }
  void SWFRelease3DRenderTargets(int all) override { rec("SWFRelease3DRenderTargets", all); }
  void On3DLoad() override { rec("On3DLoad"); }
  void PostEffectsReload() override { rec("PostEffectsReload"); }
  void ResumeMovieLoad(int row) override { rec("ResumeMovieLoad", row); }
  void ResumeMovieSetViewport(int x, int y, int w, int h) override { rec("ResumeMovieSetViewport", x, y, w, h); }
  void ResumeMovieAdvance(int ms) override { rec("ResumeMovieAdvance", ms); }
  void ResumeMovieRender() override { rec("ResumeMovieRender"); }
  void ResumeMovieInvoke(const char* path, const char* name, const char* const*, int argc) override {
    // Only the number of arguments is kept, so their text cannot be checked through this line.
    calls.push_back(std::string("ResumeMovieInvoke(") + path + ", " + name + ", " + std::to_string(argc) + ")");
  }
  void ResumeMovieSetText(const char* name, const char* text) override {
    calls.push_back(std::string("ResumeMovieSetText(") + name + ", " + text + ")");
  }
  void ResumeMovieUnload() override { rec("ResumeMovieUnload"); }
  void DriverSetOption(unsigned option, bool on) override { rec("DriverSetOption", static_cast<int>(option), on ? 1 : 0); }
  void DriverSetClearColor(float r, float g, float b, float a) override {
    // The four channels are folded into one sum, printed with six decimals. For channels that are
    // not negative, "0.000000" therefore means that all four are zero.
    calls.push_back("DriverSetClearColor(" + std::to_string(r + g + b + a) + ")");
  }
  void DriverClearBuffers(int mask) override { rec("DriverClearBuffers", mask); }
  void DriverResetTexturesLoader() override { rec("DriverResetTexturesLoader"); }
  void DriverReinitDriver() override { rec("DriverReinitDriver"); }
  bool DriverReloadTexturesData() override {
    // Recorded before the check, so the call that answers false is counted too.
    rec("DriverReloadTexturesData");
    // Starting at 2, the answers are true, true, false, and then false until a test sets the field
    // again. The field must not start below zero.
    if (texturesLeft == 0) return false;
    --texturesLeft;
    return true;
  }
  void DriverRemoveUnused() override { rec("DriverRemoveUnused"); }
  void DriverBeginScene() override { rec("DriverBeginScene"); }
  void DriverEndScene() override { rec("DriverEndScene"); }
  void DriverSwapBuffers(int mode) override { rec("DriverSwapBuffers", mode); }
  void DriverGetCurrentRenderTargetSize(int* w, int* h) override {
    *w = targetWidth;
    *h = targetHeight;
  }

 private:
  // Works for arguments that std::to_string accepts, so methods with text build their line by
  // hand.
  template <typename... T>
  void rec(const char* name, T... args) {
    // The fold appends the arguments from left to right. c is empty only before the first one, so
    // only later ones get a separator: 800 and 480 give "800, 480", and no arguments give "()".
    std::string c;
    ((c += (c.empty() ? "" : ", ") + std::to_string(args)), ...);
    calls.push_back(std::string(name) + "(" + c + ")");
  }
  void recf(const char* name, float x, float y, float z) {
    char text[96];
    // %g drops trailing zeros, so 1.0f prints as "1", where rec would write "1.000000".
    std::snprintf(text, sizeof(text), "%s(%g, %g, %g)", name, x, y, z);
    calls.push_back(text);
  }
  int keyboardToken = 0;
  std::string m_string;
};
