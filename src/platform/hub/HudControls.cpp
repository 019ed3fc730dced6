/*
 * Places five movable race controls in the HUD movie and carries their positions between that
 * movie, the shared table aHUD_CUSTOM and the current profile. Base values are read from the
 * loaded movie first, then the profile's positions are laid over them. Drag events change the
 * table and the movie at once, but the profile gets them only through a save or a reset. The movie
 * is looked up afresh on each call, and a control whose character is not found is not moved.
 */
#include "platform/hub/HudControls.h"

#include "game/profile/ProfileManager.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/flash/VivozuVE.h"
#include "platform/hub/Game.h"

// aHUD_CUSTOM refers to these paths by position, so inserting or removing one shifts the handles
// after it.
const char* const aHUD_HANDLES[HUD_HANDLE_COUNT] = {
    "hud.container", "hud.sides", "hud.hud_center", "hud.container.speed_value.txt", "hud.Stars_mc",
    "hud.multiplayer_stats", "hud.btn_igm", "hud.btn_info", "hud.mc_touchToSkip",
    "hud.mc_touchToSkip.txt_touchToSkip.tf", "hud.mc_touchToSkip.btn_skip", "countdown_mc", "error_bg_mc",
    "error_screen1", "error_screen2", "CountDown_msg", "hud.container.counter_left",
    "hud.container.counter_left.current_value", "hud.container.counter_left.total_value",
    "hud.container.left_txt", "hud.container.left_txt.t", "hud.container.drift_meter",
    "hud.container.drift_meter.txt_drift", "hud.container.timer_3", "hud.container.timer_3.txt_mili_sec",
    "hud.container.timer_3.txt_sec", "hud.container.timer_3.txt_min", "hud.container.timer_3.txt_separation_2",
    "hud.container.timer_3.txt_separation_1", "hud.container.life_meter",
    "hud.RaceType_TimeAttack.Static_Text.ThirdIGM_txt._txt", "hud.container.counter_right",
    "hud.container.counter_right.current_value", "hud.container.counter_right.total_value",
    "hud.container.right_txt", "hud.container.right_txt.t", "hud.container.timer_1",
    "hud.container.timer_1.txt_mili_sec", "hud.container.timer_1.txt_sec", "hud.container.timer_1.txt_min",
    "hud.container.timer_1.txt_separation_2", "hud.container.timer_1.txt_separation_1", "hud.container.timer_2",
    "hud.container.timer_2.txt_mili_sec", "hud.container.timer_2.txt_sec",
    "hud.container.timer_2.txt_separation_1", "hud.mc_car_ahead.tf", "hud.mc_car_behind.tf",
    "hud.mc_car_ahead.name_tf", "hud.mc_car_behind.name_tf", "hud.btn_joystick_steering_wheel", "hud.stick",
    "hud.btn_brake", "hud.btn_nitro", "hud.btn_brake.mc_icon", "hud.btn_nitro.mc_icon", "hud.btn_pedal_brake",
    "hud.btn_pedal_brake_right", "hud.btn_nitro2", "hud.btn_pedal",
};

// The row order is also the index into the profile's m_controlPositions: swapping two rows would
// hand saved positions to the wrong controls.
sHudCustom aHUD_CUSTOM[HUD_CUSTOM_COUNT] = {
    {50, 0, 0, 0, 0},  // steering wheel
    {56, 0, 0, 0, 0},  // brake pedal
    {57, 0, 0, 0, 0},  // brake pedal, right
    {58, 0, 0, 0, 0},  // nitro
    {59, 0, 0, 0, 0},  // pedal
};

namespace {

// The profile the positions are stored in; none before the profiles are loaded.
PlayerProfile* CurrentProfile() { return Game::GetProfileManager()->GetCurrentProfile(); }

VivozuVE* HudMovie() { return Game::GetSWFMgr()->GetFxByByFlashFile(HUD_FLASH_FILE); }

// Null stands for no movie, a handle outside the table or a path the movie lacks, so callers need
// a single check.
swfcore::character* FindControl(VivozuVE* movie, const sHudCustom& control) {
  if (!movie || control.handle < 0 || control.handle >= HUD_HANDLE_COUNT) return nullptr;
  return movie->Find(aHUD_HANDLES[control.handle]);
}

// The casts drop the fraction: 123.7 is placed at 123, while the table keeps 123.7.
void MoveTo(VivozuVE* movie, swfcore::character* character, const sHudCustom& control) {
  movie->SetPosition(character, static_cast<float>(static_cast<int>(control.currentX)),
                     static_cast<float>(static_cast<int>(control.currentY)));
}

}  // namespace

// Sets the current position along with the default, so it has to run before the profile's
// positions are applied; run later, it replaces them in the table.
void CustomizeControlsInitBaseValues() {
  VivozuVE* movie = HudMovie();
  for (sHudCustom& control : aHUD_CUSTOM) {
    swfcore::character* character = FindControl(movie, control);
    if (!character) continue;
    // The matrix translation, twips to pixels.
    control.defaultX = control.currentX = character->get_matrix().m_[0][2] / 20.0f;
    control.defaultY = control.currentY = character->get_matrix().m_[1][2] / 20.0f;
  }
}

// Only x carries the never-moved mark, y is not tested. The table takes the stored position even
// while the movie is not loaded; just the move needs a character.
void CustomizeControlsUpdateValuesFromProfile() {
  VivozuVE* movie = HudMovie();
  const PlayerProfile* profile = CurrentProfile();
  if (!profile) return;
  for (int i = 0; i < HUD_CUSTOM_COUNT; ++i) {
    const float x = profile->m_controlPositions[i][0];
    const float y = profile->m_controlPositions[i][1];
    if (x < 0) continue;  // never moved: the movie's position stays
    sHudCustom& control = aHUD_CUSTOM[i];
    control.currentX = x;
    control.currentY = y;
    if (swfcore::character* character = FindControl(movie, control)) MoveTo(movie, character, control);
  }
}

// Writes all five rows, so a control that was never moved loses its negative mark: standing at x
// 40, it is stored as 40 and later loads apply that.
void CustomizeControlsSaveValuesToProfile() {
  if (PlayerProfile* profile = CurrentProfile()) {
    for (int i = 0; i < HUD_CUSTOM_COUNT; ++i) {
      profile->m_controlPositions[i][0] = aHUD_CUSTOM[i].currentX;
      profile->m_controlPositions[i][1] = aHUD_CUSTOM[i].currentY;
    }
  }
  Game::GetProfileManager()->SaveCurrentProfile();
}

void CustomizeControlsReset() {
  VivozuVE* movie = HudMovie();
  for (sHudCustom& control : aHUD_CUSTOM) {
    swfcore::character* character = FindControl(movie, control);
    if (!character) continue;
    // The defaults are those last read from the movie; a control skipped above keeps its current
    // position, which the save below then stores.
    control.currentX = control.defaultX;
    control.currentY = control.defaultY;
    MoveTo(movie, character, control);
  }
  CustomizeControlsSaveValuesToProfile();
}

void CustomizeControlsFlashEvent(VivozuVEEvent& event) {
  VivozuVE* movie = HudMovie();
  // Without the test for a null character, a control missing from the movie would match such an
  // event below, null being equal to null.
  if (!movie || !event.character) return;
  for (sHudCustom& control : aHUD_CUSTOM) {
    swfcore::character* character = FindControl(movie, control);
    if (character != event.character) continue;
    int x = 0;
    int y = 0;
    if (event.controller >= 0 && event.controller < VivozuVE::kControllerCount) {
      const VivozuVE::Cursor& cursor = movie->GetController(event.controller).cursor;
      x = static_cast<int>(cursor.x);
      y = static_cast<int>(cursor.y);
    }
    movie->GotoFrame(character, "init", false);
    if (event.type == 5) {  // drag: screen pixels to movie pixels
      swfcore::root* stage = movie->GetRoot();
      const float width = stage ? static_cast<float>(stage->get_movie_width()) : 0.0f;
      const float height = stage ? static_cast<float>(stage->get_movie_height()) : 0.0f;
      // Scales by the share of the screen: on a screen 960 wide with a movie 480 wide, x 240
      // becomes 120.
      control.currentX = static_cast<float>(x) / static_cast<float>(Game::NATIVE_SCREEN_WIDTH) * width;
      control.currentY = static_cast<float>(y) / static_cast<float>(Game::NATIVE_SCREEN_HEIGHT) * height;
      MoveTo(movie, character, control);
    }
    // Set for every event type on one of the five controls, not just drags; events on other
    // characters stay unmarked.
    event.handled = true;
    return;
  }
}
