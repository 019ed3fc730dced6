// The ActionScript natives of the multiplayer menus (menu_multiplayer.swf) and of the
// multiplayer end of race (End_Race_Multi.swf). They are registered by name with the
// front end's other natives; each takes the call and writes its result there.
#pragma once

namespace swfcore {
struct fn_call;
}

void NativeMultiPlayNow(const swfcore::fn_call& fn);
void NativeMultiFindFriend(const swfcore::fn_call& fn);
void NativeMultiLeaderboard(const swfcore::fn_call& fn);
void NativeMultiQuitLobby(const swfcore::fn_call& fn);
void NativeMultiGetAvailableTracks(const swfcore::fn_call& fn);
void NativeMultiGetArrRoomList(const swfcore::fn_call& fn);
void NativeMultiRefreshRoom(const swfcore::fn_call& fn);
void NativeKickPlayer(const swfcore::fn_call& fn);
void NativeAddFriend(const swfcore::fn_call& fn);
void NativeToggleReady(const swfcore::fn_call& fn);
void NativeInviteFriend(const swfcore::fn_call& fn);
void NativeJoinFriendRoom(const swfcore::fn_call& fn);
void NativeQueryFriendsList(const swfcore::fn_call& fn);
void NativeRefreshOnlineRooms(const swfcore::fn_call& fn);
void NativeSetLevel(const swfcore::fn_call& fn);
void NativeIsMultiplayer(const swfcore::fn_call& fn);
void NativeEndRaceMultiInfos(const swfcore::fn_call& fn);
// The weekly challenge's natives: the online lobby's leaderboards are not part of the
// library, so they do nothing.
void NativeQueryLeaderboard(const swfcore::fn_call& fn);
void NativeQueryAcademyChallenge(const swfcore::fn_call& fn);
void NativeStartRaceAcademy(const swfcore::fn_call& fn);
void NativeQueryAcademyLeaderboard(const swfcore::fn_call& fn);
void NativeAcademyGoNextWeek(const swfcore::fn_call& fn);
void NativeAcademyGoPreviousWeek(const swfcore::fn_call& fn);

// The end-of-race table's sort passes (rows trade when the lower one has a positive,
// smaller time).
struct NetRaceResult;
void SortRaceResult(NetRaceResult& table);
