// The manager's slots and planes: set-up and tear-down of the player, the menu change
// (unloading, loading, state numbers) and the ways game code reaches a movie.
#include "menu/flash/T_SWFManager.h"

#include <android/log.h>

#include <cstring>

#include "base/bx_log.h"
#include "game/camera/Camera.h"
#include "menu/FlashDataBase.h"
#include "menu/MenuData.h"
#include "menu/ProfileNatives.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/FlashPlayerHooks.h"
#include "menu/flash/Loading.h"
#include "platform/hub/Game.h"
#include "platform/hub/HudControls.h"
#include "platform/state/StateStack.h"
#include "swfcore/text/font_file.h"
#include "video/driver/IVideoDriver.h"
#include "swfcore/class_id.h"

namespace {

const char kTag[] = "SWFManager";

// Peeks at the manager instead of making one, so a query from the data base before set-up or after
// tear-down gets null. Null also comes back when no plane holds the file.
swfcore::player* FlashFilePlayer(int file) {
  T_SWFManager* manager = T_SWFManager::PeekInstance();
  FlashFXHandler* movie = manager ? manager->GetFxByByFlashFile(file) : nullptr;
  return movie ? movie->GetPlayer() : nullptr;
}

}  // namespace

// The twelve handlers are made here and live until the destructor; loading and unloading only
// change what they hold, which is why loops over m_fx use them without a null check. In the plane
// tables -1 means no slot or no target. Cursor and touch start at (-1, -1), a point outside every
// movie, so SWFIsFlashClicked is false before the first touch.
T_SWFManager::T_SWFManager() {
  for (int slot = 0; slot < SLOT_COUNT; ++slot) m_fx[slot] = new FlashFXHandler();
  for (int plane = 0; plane < PLANE_COUNT; ++plane) {
    m_planes[plane] = -1;
    m_planeTargets[plane] = -1;
    for (int pointer = 0; pointer < POINTER_COUNT; ++pointer) {
      m_cursors[plane][pointer] = VivozuVE::Cursor();
      m_cursors[plane][pointer].x = -1;
      m_cursors[plane][pointer].y = -1;
      m_touch[plane][pointer] = strova::core::position2d<int>(-1, -1);
      m_captured[plane][pointer] = false;
    }
  }
}

// Movies are unloaded while their handlers still exist, then the handlers go, and last the render
// targets, whose release puts the scene's textures back on the nodes and drops the node
// references.
T_SWFManager::~T_SWFManager() {
  SWFUnLoad(true);
  for (FlashFXHandler*& movie : m_fx) {
    delete movie;
    movie = nullptr;
  }
  for (RenderTargetSlot& slot : m_targets) ReleaseTarget(slot);
}

void T_SWFManager::SWFInit() {
  swfcore::register_log_callback(LogCallback);
  RegisterFlashFileCallbacks();
  swfcore::register_fontfile_callback(get_fontfile);
  VivozuVE::InitializationParameters parameters;
  parameters.videoDriver = GetGameDriver();
  parameters.textureLoader = SwfTextureLoader;
  parameters.glyphCacheWidth = 1024;
  parameters.glyphCacheHeight = 1024;
  parameters.bitmapGlyphCacheWidth = 0;
  parameters.bitmapGlyphCacheHeight = 0;
  parameters.fontDataInMemory = true;
  parameters.glyphFactor = 1.0f;
  VivozuVE::Initialize(parameters);
  // The game's own natives and the data base's way to a file's player join the movies.
  swfcore::FlashFX::RegisterNatives();
  RegisterProfileNatives();
  // SWFUninit withdraws this pointer again, before the player is finalized, so the data base
  // cannot reach a player that is gone.
  BaseFlashDataBase::SetFlashFilePlayer(&FlashFilePlayer);
  Loading::Init();
}

void T_SWFManager::SWFUninit() {
  // Every movie goes before the player's context: the loading screen's, the resume
  // screen's (still shown when the game ends during a resume) and the slots'.
  Loading::Uninit();
  Loading::ResumeMovie().Unload();
  for (FlashFXHandler* movie : m_fx) {
    // Emptying the name makes a later load of the same file miss this slot and load the movie
    // anew.
    movie->m_fileName[0] = '\0';
    movie->Unload();
    movie->m_shown = false;
  }
  BaseFlashDataBase::SetFlashFilePlayer(nullptr);
  VivozuVE::Finalize();
}

// The row is checked against the table, so a menu whose flashConfigRow is negative or too large
// gets row 0, as does a call without a game or state stack.
const sFlashConfig& T_SWFManager::CurrentConfig() {
  // Read without making the state stack (the manager also goes after it).
  StateStack* states = Game::s_pInstance ? StateStack::PeekInstance() : nullptr;
  const int row = states ? GetMenuData(states->m_currentMenu).flashConfigRow : 0;
  return aFlashConfig[row >= 0 && row < FLASH_CONFIG_COUNT ? row : 0];
}

// With all false, a movie stays loaded if the current menu names its file on any plane, not just
// the one it has now: a movie on plane 3 that the new menu wants on plane 5 is kept. Kept movies
// are hidden too, until AssignPlane in SWFLoad shows them again. With all true nothing is compared
// and the state stack is not read, so the destructor can use it.
void T_SWFManager::SWFUnLoad(bool all) {
  const sFlashConfig& config = all ? aFlashConfig[0] : CurrentConfig();
  bool unloaded = false;
  for (int plane = 0; plane < PLANE_COUNT; ++plane) {
    FlashFXHandler* movie = GetFxByPlane(plane);
    if (!movie) continue;
    bool named = false;
    for (int other = 0; other < PLANE_COUNT && !all && !named; ++other) {
      const sFlashFileInfo* info = config.GetFlash(other);
      named = info && std::strcmp(info->fileName, movie->m_fileName) == 0;
    }
    movie->m_shown = false;
    // The kept movie's old m_planes entry stays for now; LoadPlane resets it when it reaches that
    // plane.
    if (named) continue;
    movie->m_fileName[0] = '\0';
    movie->Unload();
    m_planes[plane] = -1;
    unloaded = true;
  }
  // The driver is asked to drop unused resources once, after the loop, when the unloaded movies
  // have let go of theirs.
  if (!unloaded) return;
  if (strova::video::IVideoDriver* driver = GetGameDriver()) driver->removeUnused();
}

// Call after SWFUnLoad(false), which frees the slots that missing files need. Planes are filled
// from the back, 11, to the top, 0.
void T_SWFManager::SWFLoad() {
  const sFlashConfig& config = CurrentConfig();
  for (int plane = PLANE_COUNT - 1; plane >= 0; --plane) LoadPlane(plane, config);
}

// Fills one plane. A file that some slot already holds is just assigned to the plane, keeping its
// running state; another file is loaded into a free slot first. The plane stays at -1 when the row
// names no file for it or no slot is free.
void T_SWFManager::LoadPlane(int plane, const sFlashConfig& config) {
  m_planes[plane] = -1;
  const sFlashFileInfo* info = config.GetFlash(plane);
  if (!info) return;
  int slot = GetFxIDByName(info->fileName);
  FlashFXHandler* movie = slot >= 0 ? m_fx[slot] : nullptr;
  if (!movie) {
    Loading::DisplayFrame();
    slot = GetFxIDByName("");
    if (slot < 0) {
      // Twelve movies already: a further file has nowhere to go.
      __android_log_print(ANDROID_LOG_WARN, kTag, "no free movie slot for %s: not loaded", info->fileName);
      return;
    }
    movie = m_fx[slot];
    std::strncpy(movie->m_fileName, info->fileName, FlashFXHandler::FILE_NAME_BYTES - 1);
    // strncpy writes no terminator when the name fills the whole count, so the last byte is set by
    // hand.
    movie->m_fileName[FlashFXHandler::FILE_NAME_BYTES - 1] = '\0';
    movie->Load(info->fileName, nullptr);
    const bool hud = std::strcmp(info->fileName, "hud.swf") == 0;
    const bool multiplayer = std::strcmp(info->fileName, "menu_multiplayer.swf") == 0;
    movie->SetInputBehavior(hud ? INPUT_HUD : multiplayer ? INPUT_MULTIPLAYER : INPUT_MENU);
    movie->SetTextBufferingEnabled(info->textBuffering);
    if (hud) {
      // The head-up display gets its plane before the controls are set up, because lookups by file
      // number go through m_planes and would not find it yet. The general assignment below then
      // repeats this without harm.
      AssignPlane(plane, slot, config);
      CustomizeControlsInitBaseValues();
    }
    movie->Update(0, false);
  }
  AssignPlane(plane, slot, config);
  if (std::strcmp(info->fileName, "info_menu.swf") == 0 && Game::s_pInstance &&
      Game::s_pInstance->m_pendingConfirmation) {
    // The request is cleared before the page opens, so it is answered once and a later load of the
    // info menu starts on its normal page.
    Game::s_pInstance->m_pendingConfirmation = false;
    OpenInfoMenuConfirmation(movie);
  }
  SWFSetBounds(movie, 0);
}

// The row's object number decides how the movie appears: 0 keeps it loaded but hidden, -1 shows it
// flat on the screen, and another value, say 5, shows it through the render target of a 3D node.
void T_SWFManager::AssignPlane(int plane, int slot, const sFlashConfig& config) {
  FlashFXHandler* movie = m_fx[slot];
  const int object = config.objects[plane];
  movie->m_plane = plane;
  movie->m_shown = object != 0;
  movie->m_is2D = object == -1;
  movie->m_flashFile = config.files[plane];
  m_planes[plane] = slot;
  movie->SetFlashInfo(config.GetFlash(plane));
  movie->PreloadGlyphs(static_cast<swfcore::character*>(nullptr));
}

// Hides the info menu's own buttons first, then has the movie's script push the confirmation page
// over them.
void T_SWFManager::OpenInfoMenuConfirmation(FlashFXHandler* movie) {
  static const char* const kHidden[] = {"menu_Info.btn_Help",     "menu_Info.btn_About", "menu_Info.btn_Controls",
                                        "menu_Info.btn_Reset",    "menu_Info.btn_info_back",
                                        "menu_Info.btn_Twitter"};
  for (const char* path : kHidden) movie->SetVisible(path, false);
  swfcore::as_value page("menu_Confirm");
  movie->InvokeASCallback("_root", "pushMenu", &page, 1);
}

// While the camera is in a transition the movies get state 99 instead of the menu's own number;
// OnTransitionCamAnimEnd calls again with afterCameraMove true, which skips the camera test and
// sends the real number. Hidden movies are told only when all is set.
void T_SWFManager::SWFManageFlashState(bool afterCameraMove, bool all) {
  Camera* camera = Game::GetCamera();
  const bool moving = camera && !afterCameraMove && camera->m_transitionInfo;
  const sFlashConfig& config = CurrentConfig();
  for (int plane = 0; plane < PLANE_COUNT; ++plane) {
    FlashFXHandler* movie = GetFxByPlane(plane);
    if (!movie || !(movie->m_shown || all)) continue;
    const sFlashFileInfo* info = movie->m_flashInfo;
    const int state = moving ? STATE_CAMERA_MOVING : *config.GetFlashState(plane);
    for (int c = 0; info && c < info->controllerCount; ++c) SWFSetFlashState(movie->m_flashFile, info->controller, state);
  }
}

void T_SWFManager::OnTransitionCamAnimEnd() {
  Camera* camera = Game::GetCamera();
  if (camera && camera->m_transitionInfo) SWFManageFlashState(true, false);
}

FlashFXHandler* T_SWFManager::GetFx(int slot) const {
  return slot >= 0 && slot < SLOT_COUNT ? m_fx[slot] : nullptr;
}

// Accepts the -1 that the plane tables and GetPlaneByFlashFile use for none, and returns null for
// it, so lookups can be chained unchecked.
FlashFXHandler* T_SWFManager::GetFxByPlane(int plane) const {
  return plane >= 0 && plane < PLANE_COUNT ? GetFx(m_planes[plane]) : nullptr;
}

int T_SWFManager::GetFxIDByName(const char* name) const {
  if (!name) return -1;
  for (int slot = 0; slot < SLOT_COUNT; ++slot)
    if (std::strcmp(m_fx[slot]->m_fileName, name) == 0) return slot;
  return -1;
}

// Searches from plane 0, so the topmost plane wins if several match. Hidden movies are found too.
int T_SWFManager::GetPlaneByFlashFile(int file) const {
  for (int plane = 0; plane < PLANE_COUNT; ++plane) {
    const FlashFXHandler* movie = GetFxByPlane(plane);
    if (movie && movie->m_flashFile == file) return plane;
  }
  return -1;
}

FlashFXHandler* T_SWFManager::GetFxByByFlashFile(int file) const { return GetFxByPlane(GetPlaneByFlashFile(file)); }

bool T_SWFManager::SWFInvokeASCallback(int file, const char* path, const char* function, swfcore::as_value* args,
                                       int count) {
  FlashFXHandler* movie = GetFxByByFlashFile(file);
  return movie && movie->InvokeASCallback(path, function, args, count);
}

// The controller number indexes the table of script paths, so it is checked first. False also
// means that the file is on no plane or that the call into the movie failed.
bool T_SWFManager::SWFSetFlashState(int file, int controller, int state) {
  if (controller < 0 || controller >= FLASH_CONTROLLER_COUNT) return false;
  swfcore::as_value number(static_cast<double>(state));
  return SWFInvokeASCallback(file, aFlashControllerData[controller], "useState", &number, 1);
}

bool T_SWFManager::SWFRefreshFlashData(int file, int controller) {
  if (controller < 0 || controller >= FLASH_CONTROLLER_COUNT) return false;
  return SWFInvokeASCallback(file, aFlashControllerData[controller], "refresh_flash_data", nullptr, 0);
}

// Viewport and bounds both take the movie's own size, so the movie is laid out over its full width
// and height from the corner (0, 0).
void T_SWFManager::SWFSetBounds(FlashFXHandler* movie, int scaleMode) {
  if (!movie) return;
  const int width = movie->GetW(), height = movie->GetH();
  movie->SetViewport(0, 0, width, height);
  movie->SetBounds(0, 0, width, height, static_cast<swfcore::root::scale_mode>(scaleMode));
}

void T_SWFManager::SWFChangeLanguage(const char* language) {
  swfcore::as_value name(language ? language : "");
  for (int file = 0; file < FLASH_FILE_COUNT; ++file) {
    FlashFXHandler* movie = GetFxByByFlashFile(file);
    if (!movie || file == FLASH_NONE) continue;
    // The list holds references: an onChangeLanguage handler runs script that may remove other
    // sprites, and those must outlive the loop.
    swfcore::array<swfcore::smart_ptr<swfcore::character> > found;
    movie->FindCharactersHeld(movie->GetFlashRoot(), nullptr, 0, &found);
    for (int i = 0; i < found.size(); ++i) {
      if (found[i] && found[i]->is(swfcore::AS_SPRITE))
        movie->InvokeASCallback(found[i].get_ptr(), "onChangeLanguage", &name, 1);
    }
  }
}
