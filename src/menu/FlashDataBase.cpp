/*
 * Stores the values shared by the game and its movies in one array, indexed by label number, and
 * converts between that array and ActionScript objects. The game's typed writes decide which type
 * a label holds, and the typed reads answer a neutral value when the type differs. Exchanges with
 * a movie go by label name instead: an incoming object may overwrite any label, while an outgoing
 * one gets only the group its title selects. The option group also draws on the current player
 * profile. InitDB has to run before the values mean anything, which the FlashDataBase constructor
 * sees to.
 */
#include "menu/FlashDataBase.h"

#include <cmath>
#include <cstring>

#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/flash/FlashFXData.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_array.h"

// The position of a name is its label number, and the code below uses bare numbers and ranges such
// as 80 to 97. Inserting or moving a name silently redirects all of them; a new label belongs at
// the end, with DB_LABEL_COUNT raised.
const char* const BaseFlashDataBase::DB_LABELS[DB_LABEL_COUNT] = {
    "buttonClick", "sound_master_lvl", "sound_music_lvl", "sound_sfx_lvl", "sound_engine_lvl",
    "sound_co_driver_lvl", "joysticX", "joysticY", "xDelta", "yDelta", "hud_raceType", "hud_multiMsg",
    "hud_wrongway", "hud_trophy", "hud_trophyState", "hud_trophyState2", "hud_carSpeed", "hud_nitroValue",
    "hud_playerPosition", "hud_playerLap", "hud_playerLife", "hud_nitroLevel", "hud_emp", "PrimeText", "SecText",
    "ThirdText", "TimerText", "Label1", "Label2", "DriftText", "DriftSum", "RPM", "totalPlayers", "totalLap",
    "current_takedown", "objective_takedown", "GforceValue", "mini_map_option", "turnPercent", "manufacturerName",
    "modelName", "startGame", "trackID", "control_type", "control_sensitivity", "steering_control",
    "steering_sensitivity", "steering_calibration", "throttle_control", "throttle_sensitivity",
    "throttle_calibration", "gearShift_control", "stabilityControl", "tractionControl", "horizonCalibration",
    "camera_type", "switch_opponent_positions", "units_kmh", "car_prim_RGB", "car_prim_preset_colors",
    "car_sec_RGB", "car_sec_preset_colors", "car_window_RGB", "car_decal_layer", "car_decal_type",
    "car_decal_index", "car_decal_RGB", "car_nb_decals_full", "car_nb_decals_custom", "car_neon_RGB",
    "car_lights_RGB", "car_rim_RGB", "selectedCup", "selectedEvent", "multi_trackID", "multi_gameModeID",
    "multi_lapID", "multi_roomID", "multi_private", "multi_addAI", "player_position", "my_track", "my_track_name",
    "my_race_type", "my_race_type_string", "my_eventType", "prize_cash", "takedown_cash", "drif_cash", "jump_cash",
    "other_cash", "wrecked_cash", "totalRace_cash", "totalCareer_cash", "takedown_total", "drift_total",
    "jump_total", "wrecked_total", "unlock_required", "unlock_type", "unlock_icon", "car_name", "car_stat_1",
    "car_stat_2", "car_stat_3", "car_stat_4", "car_stat_5", "career_cash", "car_price", "buy_now",
    "tuning_kit_name", "decal_name", "event_name", "cup_name", "sponsor_name", "map_name", "current_event",
    "color_index", "r_value", "g_value", "b_value", "decal_family", "decal_specific"};

// GetDataID returns positions in this list, so the order is part of what callers compare against.
// "btn_to_career_menu" stands at both 70 and 73; the search stops at 70.
const char* const BaseFlashDataBase::STRINGDATA[DB_STRINGDATA_COUNT] = {
    "btnMultiplayer", "btn_find_friend", "btn_leaderboard", "btn_play_now", "btn_host_game", "btn_join_game",
    "btn_option_online", "btn_option_local", "btn_wifi", "btn_bluetooth", "btn_next_host", "btn_next_join",
    "btn_CarSelect", "btn_readyStart", "btn_back_host", "btn_back_join", "btn_back_lobby", "btn_comfirm_loggin",
    "btn_back_loggin", "btn_back_search", "btnGarage", "btnMoreGames", "btnOptions", "btnCareer", "btnQuickRace",
    "btn_nitro", "btn_brake", "btn_pedal", "btn_gear_up", "btn_gear_down", "btn_info", "btn_music", "EMP_btn",
    "btn_igm", "restart_btn", "return_btn", "btn_lostConnectionOk", "resume_btn", "btnEject", "playlist_btn",
    "mute_btn", "btn_back", "back_btn", "btn_back_main", "btn_next_vehicle", "btn_previous_vehicle", "btn_race",
    "btn_normal_race", "btn_last_man_standing", "btn_beat_them_all", "btn_under_pressure", "btn_duel",
    "btn_time_attack", "btn_collector", "btn_drift_challenge", "btn_exit", "btn_i", "BtnTrack", "btn_color",
    "btn_free_view", "result_next_btn", "btn_back_to_main", "btn_next", "btn_buy", "btn_next_event",
    "btn_custom_color", "btn_custom_color_prim", "btn_custom_color_sec", "btn_color_window", "btn_lost_retry",
    "btn_to_career_menu", "btn_to_main_menu", "btn_retry", "btn_to_career_menu", "btn_replay", "btn_tunning",
    "btn_kick", "btnLobby", "btnMainMenu", "btn_VEXNA", "btn_createAccount", "btn_retreivePassword",
    "btn_Twitter", "custom_controls_btn", "back_custom_controls_btn", "reset_controls_pos_btn", "Normal Race",
    "Elimination", "", "", "", "Beat'Em All", "", "", "", "", "btn_Academy_Ranking"};

const char* const BaseFlashDataBase::SETGDTITLE_ELEMENTS[DB_SET_TITLE_COUNT] = {
    "buttonClick", "buttonPress", "FPV_move", "joystic", "steeringWheel", "startGame", "selector",
    "controls", "career_menu", "Multiplayer", "select_paint", "custom_color", "Option Menu"};

// The case numbers in ReadFromDBFromFlash are positions in this list, so the two must be kept in
// step.
const char* const BaseFlashDataBase::GETGDTITLE_ELEMENTS[DB_GET_TITLE_COUNT] = {
    "InGameHud", "select_vehicle", "end_race", "unlockables", "Option Menu"};

namespace {

// The steering and throttle settings of each control type (the car control's table).
const int CAR_CONTROLS_TYPE[4][2] = {{1, 2}, {1, 0}, {2, 2}, {0, 2}};

// While this is null, WriteToDBVector stores nothing and returns false.
BaseFlashDataBase::FlashFilePlayer s_flashFilePlayer = nullptr;

bool ValidLabel(int label) { return label >= 0 && label < DB_LABEL_COUNT; }

// The label names as the player's member names, made once.
const swfcore::bx_stringi& LabelName(int label) {
  // Built on the first call, so later exchanges with movies reuse the same 123 strings instead of
  // making one per lookup. The index is not checked here; callers pass constants or loop counters
  // below DB_LABEL_COUNT.
  static const swfcore::bx_stringi* const names = [] {
    static swfcore::bx_stringi made[DB_LABEL_COUNT];
    for (int i = 0; i < DB_LABEL_COUNT; ++i) made[i] = swfcore::bx_stringi(BaseFlashDataBase::DB_LABELS[i]);
    return made;
  }();
  return names[label];
}

// Converting a double outside the range of uint32_t is undefined in C++, so both ends are clamped
// before the cast. The test is written as a negation because NaN fails every comparison and so
// lands in the zero branch.
uint32_t ColourBits(double value) {
  if (!(value > 0)) return 0;  // negative, zero and NaN
  if (value >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(value);
}

swfcore::as_value Element(double v) { return swfcore::as_value(v); }
swfcore::as_value Element(bool v) { return swfcore::as_value(v); }
swfcore::as_value Element(const char* v) { return swfcore::as_value(v); }

}  // namespace

void BaseFlashDataBase::SetFlashFilePlayer(FlashFilePlayer lookup) { s_flashFilePlayer = lookup; }

// The first loop makes every label the number 0; the lines after it replace some of those with
// other defaults or types, so the loop must stay first. Calling this again discards whatever the
// game or a movie has stored.
void BaseFlashDataBase::InitDB() {
  for (swfcore::as_value& value : m_values) value = swfcore::as_value(0.0);
  m_values[1] = swfcore::as_value(70.0);
  for (int label = 2; label <= 5; ++label) m_values[label] = swfcore::as_value(100.0);
  for (int label = 23; label <= 29; ++label) m_values[label] = swfcore::as_value("");
  m_values[30] = swfcore::as_value(-1.0);
  m_values[36] = swfcore::as_value(100.0);
  // A real bool is needed here, because ReadFromDBBool answers false for a number, even a non-zero
  // one.
  m_values[37] = swfcore::as_value(true);
  m_values[42] = swfcore::as_value(static_cast<double>(Game::m_defaultTrackID));
  m_values[46] = m_values[49] = swfcore::as_value(50.0);
  m_values[50] = swfcore::as_value(40.0);
  m_values[52] = swfcore::as_value(100.0);
  m_values[53] = swfcore::as_value(true);
  m_values[56] = m_values[57] = swfcore::as_value(false);
  // Colours are packed as red * 65536 + green * 256 + blue: 10163734 is 0x9B1616, which reads back
  // as 155, 22, 22.
  m_values[58] = swfcore::as_value(10163734.0);
  m_values[60] = swfcore::as_value(16119285.0);
  m_values[62] = m_values[71] = swfcore::as_value(8421504.0);
  m_values[65] = swfcore::as_value(-1.0);
  m_values[66] = swfcore::as_value(16018688.0);
  m_values[70] = swfcore::as_value(16777215.0);
  m_values[116] = m_values[117] = m_values[122] = swfcore::as_value(-1.0);
}

template <>
void BaseFlashDataBase::WriteToDB<double>(int label, double value) {
  if (ValidLabel(label)) m_values[label] = swfcore::as_value(value);
}
// ActionScript numbers are doubles, and a double holds every 32-bit int exactly, so nothing is
// lost on the way.
template <>
void BaseFlashDataBase::WriteToDB<int>(int label, int value) {
  WriteToDB<double>(label, static_cast<double>(value));
}
template <>
void BaseFlashDataBase::WriteToDB<bool>(int label, bool value) {
  if (ValidLabel(label)) m_values[label] = swfcore::as_value(value);
}
template <>
void BaseFlashDataBase::WriteToDB<const char*>(int label, const char* value) {
  if (ValidLabel(label)) m_values[label] = swfcore::as_value(value);
}

// All the checks come before the allocation, so a failed call leaves the label's old value in
// place. An empty vector is not a failure: it stores an empty array and returns true.
template <class T>
bool BaseFlashDataBase::WriteToDBVector(int label, const std::vector<T>* values, int flashFile) {
  swfcore::player* owner = s_flashFilePlayer ? s_flashFilePlayer(flashFile) : nullptr;
  if (!ValidLabel(label) || !values || !owner) return false;
  swfcore::as_array* array = new (swf::MEMHINT_DEFAULT) swfcore::as_array(owner);
  for (const T& element : *values) array->push(Element(element));
  m_values[label] = swfcore::as_value(array);
  return true;
}
// The template's body is visible only in this source file, so other files can link only to the
// element types instantiated here. A further type needs a line here and a matching Element
// overload.
template bool BaseFlashDataBase::WriteToDBVector<double>(int, const std::vector<double>*, int);
template bool BaseFlashDataBase::WriteToDBVector<bool>(int, const std::vector<bool>*, int);
template bool BaseFlashDataBase::WriteToDBVector<const char*>(int, const std::vector<const char*>*, int);

// NaN is turned into 0 so that it cannot spread through the caller's arithmetic; infinities are
// passed on as they are.
double BaseFlashDataBase::ReadFromDBDouble(int label) const {
  if (!ValidLabel(label) || !m_values[label].is_number()) return 0.0;
  const double value = m_values[label].to_number();
  return std::isnan(value) ? 0.0 : value;
}

bool BaseFlashDataBase::ReadFromDBBool(int label) const {
  return ValidLabel(label) && m_values[label].is_bool() && m_values[label].to_bool();
}

const char* BaseFlashDataBase::ReadFromDBString(int label) const {
  if (!ValidLabel(label) || !m_values[label].is_string()) return "";
  return m_values[label].to_string();
}

template <>
void BaseFlashDataBase::ReadFromDBColor<unsigned char>(int label, unsigned char& red, unsigned char& green,
                                                       unsigned char& blue) const {
  const uint32_t bits = ColourBits(ValidLabel(label) && m_values[label].is_number() ? m_values[label].to_number() : 0);
  // The casts keep the low eight bits, so bits 24 to 31 of the value are dropped from red.
  red = static_cast<unsigned char>(bits >> 16);
  green = static_cast<unsigned char>(bits >> 8);
  blue = static_cast<unsigned char>(bits);
}

template <>
void BaseFlashDataBase::ReadFromDBColor<int>(int label, int& red, int& green, int& blue) const {
  const uint32_t bits = ColourBits(ValidLabel(label) && m_values[label].is_number() ? m_values[label].to_number() : 0);
  // Red is not masked here: 0xFFFFFFFF gives 65535, 255, 255, where the unsigned char form gives
  // 255 for all three.
  red = static_cast<int>(bits >> 16);
  green = static_cast<int>((bits >> 8) & 0xFF);
  blue = static_cast<int>(bits & 0xFF);
}

// The comparison is exact, including case, and the first match wins. A text that is not in the
// list gives -1.
int BaseFlashDataBase::GetDataID(int label) const {
  const char* text = ReadFromDBString(label);
  for (int i = 0; i < DB_STRINGDATA_COUNT; ++i)
    if (std::strcmp(STRINGDATA[i], text) == 0) return i;
  return -1;
}

int BaseFlashDataBase::GetGDElementID(const char* title) {
  if (!title) return -1;
  for (int i = 0; i < DB_GET_TITLE_COUNT; ++i)
    if (std::strcmp(GETGDTITLE_ELEMENTS[i], title) == 0) return i;
  return -1;
}

// The title plays no part: each label is looked up by name on the object. Absent and undefined
// members leave the stored value alone, so a movie can send just a few labels. A copied member
// brings its own type along, which can change how the typed reads answer afterwards. The result is
// true once at least one label was copied.
bool BaseFlashDataBase::WriteToDBFromFlash(const char*, swfcore::FlashFXData& data) {
  swfcore::as_object* object = data.value.to_object();
  if (!object) return false;
  bool copied = false;
  for (int label = 0; label < DB_LABEL_COUNT; ++label) {
    swfcore::as_value member;
    if (object->get_member(LabelName(label), &member) && !member.is_undefined()) {
      m_values[label] = member;
      copied = true;
    }
  }
  return copied;
}

// Sets members on the movie's object and leaves the stored values untouched. Settings taken from
// the profile therefore go out without updating m_values, and a later typed read of those labels
// still gives the stored value.
bool BaseFlashDataBase::ReadFromDBFromFlash(const char* title, swfcore::FlashFXData& data) {
  switch (GetGDElementID(title)) {
    case 2:  // "end_race"
      for (int label = 80; label <= 97; ++label) data[LabelName(label)] = m_values[label];
      return true;
    case 3:  // "unlockables": "unlock_required" is not sent
      for (int label = 99; label <= 115; ++label) data[LabelName(label)] = m_values[label];
      return true;
    case 4: {  // "Option Menu"
      for (int label = 1; label <= 5; ++label) data[LabelName(label)] = m_values[label];
      ProfileManager* profiles = Game::GetProfileManager();
      const PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
      // With no profile the type is -1, which fails the range test below and leaves labels 45 and
      // 48 unset.
      const int type = profile ? profile->GetControlTypeUsed() : -1;
      if (type >= 0 && type < 4) {
        // The control type picks a row of the table: type 1 sends steering_control 1 and
        // throttle_control 0.
        data[LabelName(45)] = swfcore::as_value(CAR_CONTROLS_TYPE[type][0]);
        data[LabelName(48)] = swfcore::as_value(CAR_CONTROLS_TYPE[type][1]);
      }
      data[LabelName(51)] = m_values[51];
      if (profile) {
        data[LabelName(57)] = swfcore::as_value(profile->GetUnitUsed() != 0);
        data[LabelName(55)] = swfcore::as_value(profile->GetCameraUsed());
        data[LabelName(43)] = swfcore::as_value(profile->GetControlTypeUsed());
        data[LabelName(44)] = swfcore::as_value(profile->GetControlSensitivity());
        data[LabelName(37)] = swfcore::as_value(profile->m_minimapShown != 0);
      }
      return true;
    }
    // "InGameHud" and "select_vehicle" are known titles but have no group here, so they end up
    // here with unknown and null ones, and nothing is set.
    default: return false;
  }
}

// The reference is to the live slot, so a later write to the label shows through it. Labels out of
// range share one default value.
const swfcore::as_value& BaseFlashDataBase::Value(int label) const {
  static const swfcore::as_value s_absent;
  return ValidLabel(label) ? m_values[label] : s_absent;
}

FlashDataBase::FlashDataBase() { InitDB(); }

// Clears the values in the destructor body, before either base class is torn down.
FlashDataBase::~FlashDataBase() {
  for (int label = DB_LABEL_COUNT - 1; label >= 0; --label) m_values[label].set_undefined();
}

// The -1 differs from InitDB's defaults: GforceValue, for one, starts at 100 there and becomes -1
// here. Labels in neither list are left alone.
void FlashDataBase::FlashDBResetHud() {
  static const int kNumbers[] = {10, 12, 16, 31, 36, 17, 19, 33, 18, 32, 20, 34, 35, 30, 14, 15};
  static const int kTexts[] = {11, 13, 23, 24, 25, 26, 27, 28, 29};
  for (int label : kNumbers) m_values[label] = swfcore::as_value(-1.0);
  for (int label : kTexts) m_values[label] = swfcore::as_value("");
}

FlashDataBase* Game::GetFlashDB() { return FlashDataBase::ManageInstance(false); }

