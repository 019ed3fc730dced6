/*
 * Binds the names that the menus' ActionScript calls to C++ functions and hands them to the Flash
 * player in one pass. A single constant table drives everything: registration walks it from top to
 * bottom, and the count, name and function lookups read the same rows, so a row number means the
 * same native in each of them. The natives defined here ask CurrentMenuMain for the main-menu
 * state on every call and switch menus only when it is current. Registration itself does not
 * depend on that state, so a registered native can be called at a time when it has to do nothing.
 */
#include "menu/natives/FrontEndNatives.h"

#include "game/network/NetworkNatives.h"
#include "game/sound/IPodNatives.h"
#include "menu/ProfileNatives.h"
#include "menu/natives/CarNatives.h"
#include "menu/natives/LoginNatives.h"
#include "menu/StringManager.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/hub/Game.h"
#include "swfcore/as/builtin_methods.h"

namespace {

// Pairs the name a movie uses with a plain function pointer, so a native carries no data of its
// own and must fetch managers and state when called. The names are string literals and stay valid
// for the whole run.
struct NativeRow {
  const char* name;
  void (*native)(const swfcore::fn_call&);
};

// The registration order. Natives of the cars, tuning, sponsors, login, keyboard,
// options, device, network play and the music library join this table where they stand
// once they are part of the library.
const NativeRow kNatives[] = {
    {"resetProfile", NativeResetProfile},
    {"getLanguage", NativeGetLanguage},
    {"getArrLockedCup", NativeGetArrLockedCup},
    {"getArrCupName", NativeGetArrCupName},
    {"getArrSelectedCupEvents", NativeGetArrEvents},
    {"career_SelectCar", NativeCareerSelectCar},
    {"career_StartRace", NativeCareerStartRace},
    {"career_Back", NativeCareerBack},
    {"getArrCupIsNew", NativeGetArrCupIsNew},
    {"career_PrevCar", NativeCareerPrevCar},
    {"career_NextCar", NativeCareerNextCar},
    {"getRaceTrackString", NativeGetCurrentTrackString},
    {"Splash_Sreen_Release", NativeSplashSreenRelease},
    {"getRaceType", NativeGetRaceType},
    {"getTrackName", NativeGetTrackName},
    {"getTrackCountry", NativeGetTrackCountry},
    {"back_from_option_menu", NativeBackFromOption},
    {"back_from_quickrace_menu", NativeBackFromQuickRace},
    {"GetCareerInfos", NativeGetCareerInfos},
    {"get_star_condition_cup", NativeGetCupStarUnlock},
    {"GetTrackState", NativeGetTrackState},
    // Network play.
    {"Multi_Play_Now", NativeMultiPlayNow},
    {"Multi_Find_Friend", NativeMultiFindFriend},
    {"Multi_Leaderboard", NativeMultiLeaderboard},
    {"Multi_QuitLobby", NativeMultiQuitLobby},
    {"Multi_getAvailableTracks", NativeMultiGetAvailableTracks},
    {"Multi_getArrRoomList", NativeMultiGetArrRoomList},
    {"Multi_Refresh_Room", NativeMultiRefreshRoom},
    {"Multi_Kick_Player", NativeKickPlayer},
    {"Multi_Add_Friend", NativeAddFriend},
    {"Multi_Toggle_Ready_Status", NativeToggleReady},
    {"Multi_Invite_Friend", NativeInviteFriend},
    {"Join_Friend_Room", NativeJoinFriendRoom},
    {"queryFriendsList", NativeQueryFriendsList},
    {"refreshOnlineRooms", NativeRefreshOnlineRooms},
    {"Set_lvl_FirstTime", NativeSetLevel},
    {"igm_check_multiplayer", NativeIsMultiplayer},
    {"NativeEndRaceMultiInfos", NativeEndRaceMultiInfos},
    {"queryLeaderboardData", NativeQueryLeaderboard},
    {"queryAcademyChallenge", NativeQueryAcademyChallenge},
    {"StartRaceAcademy", NativeStartRaceAcademy},
    {"queryAcademyLeaderboard", NativeQueryAcademyLeaderboard},
    {"AcademyGoNextWeek", NativeAcademyGoNextWeek},
    {"AcademyGoPreviousWeek", NativeAcademyGoPreviousWeek},
    // Cars, tuning, sponsors, login, keyboard, options, device and the music library.
    {"GetAccelerationTitle", NativeGetAccelerationTitle},
    {"SetCurrentSponsor", NativeSetCurrentSponsor},
    {"GetCurrentSponsor", NativeGetCurrentSponsor},
    {"GetNextSponsor", NativeGetNextSponsor},
    {"GetPreviousSponsor", NativeGetPreviousSponsor},
    {"GetNumberSponsor", NativeGetNumberSponsor},
    {"ReleaseAcademyCar", NativeReleaseAcademyCar},
    {"Multi_login_remember_isCheck", NativeLoginRememberIsCheck},
    {"Multi_SendVexnet_Password", NativeRetrievePassword},
    {"login_fill_username_password", NativeFillCredentials},
    {"Multi_Comfirm_Name_Pass", NativeConfirmName},
    {"pressTextField", NativePressTextField},
    {"pressKeyboardKey", NativePressKeyboardKey},
    {"GetCreditsString", NativeGetCreditString},
    {"FormatIntWithUnit", NativeStringAddUnit},
    {"GetBuyConfirmation", NativeBuyCarConfirmation},
    {"on_IPad", NativeIsOnIpad},
    {"GetCameraSettings", NativeGetCameraSettings},
    {"isMultiConnectionOnline", NativeIsMultiConnectionOnline},
    {"isGamepadOpen", NativeIsGamepadOpen},
    {"isMultiBluetooth", NativeIsBluetooth},
    {"isAcademy", NativeIsAcademy},
    {"doesDeviceSupportsBluetooth", NativeDoesDeviceSupportsBluetooth},
    {"isHost", NativeIsHost},
    {"InitTuning", NativeInitTuning},
    {"BuyKit", NativeBuyTuningKit},
    {"SelectKit", NativeSelectTuningKit},
    {"setStatusBarHidden", NativeHideStatusBar},
    {"SetPlayer1", NativePlayer1},
    {"SetPlayer2", NativePlayer2},
    {"SetPlayer3", NativePlayer3},
    {"SetPlayer4", NativePlayer4},
    {"IpodPlayStopClicked", NativeIPodPlayStopClicked},
    {"IpodGetInfo", NativeIPodGetInfo},
    {"IpodGetNext", NativeIPodGetNext},
    {"IpodGetPrevious", NativeIPodGetPrevious},
    {"IpodSelectCollectionType", NativeIPodSelectCollectionType},
    {"IpodSelectItem", NativeIPodSelectItem},
    {"IpodGetPage", NativeIPodGetPage},
    {"ExitApplication", NativeExitApplication},
};

// Taken from the table's size, so a new row is counted without a second edit. The cast to int
// matters for the range checks below: compared with an unsigned size, a row of -1 would turn into
// a huge number.
const int kNativeCount = static_cast<int>(sizeof kNatives / sizeof kNatives[0]);

}  // namespace

// Registers in table order and keeps no record of having run, so each call goes through the entire
// table again. The spelling in a row is the name the movie must use, odd spellings such as
// "Splash_Sreen_Release" included; correcting one here alone would break the link.
void RegisterFrontEndNatives() {
  for (const NativeRow& row : kNatives) swfcore::register_as_native_function(row.name, row.native);
}

int FrontEndNativeCount() { return kNativeCount; }

// Valid rows run from 0 to the count minus 1. Both ends are checked, so a negative row or the
// count itself gives null, and a loop may stop at the first null.
const char* FrontEndNativeName(int row) { return row >= 0 && row < kNativeCount ? kNatives[row].name : nullptr; }

// Takes a row and returns a pointer to that row's native, the one registered under
// FrontEndNativeName of the same row. It is null outside the table, so test it before calling
// through it.
void (*FrontEndNative(int row))(const swfcore::fn_call&) {
  return row >= 0 && row < kNativeCount ? kNatives[row].native : nullptr;
}

// Looks the state up afresh each time and caches nothing, so a change of state between two calls
// is noticed. Natives use the null result as their signal to return early.
GS_MenuMain* CurrentMenuMain() { return GS_MenuMain::FromState(Game::GetCurrentState()); }

// Moves on to menu 5, the same one that leaving the quick race leads to. The result is not set, so
// the movie gets no sign of whether the switch took place.
void NativeSplashSreenRelease(const swfcore::fn_call&) {
  if (CurrentMenuMain()) Game::SetCurrentMenu(eMenus(5), false);
}

// Leads to menu 6, unlike the two natives around it, which go to menu 5.
void NativeBackFromOption(const swfcore::fn_call&) {
  if (CurrentMenuMain()) Game::SetCurrentMenu(eMenus(6), false);
}

void NativeBackFromQuickRace(const swfcore::fn_call&) {
  if (CurrentMenuMain()) Game::SetCurrentMenu(eMenus(5), false);
}
