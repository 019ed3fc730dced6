// The ActionScript natives of the front end: one registration table, in the order the
// menus' natives are registered with the Flash player, and the career, cup, event and
// track natives of the career menu. A native acts only while the current state is the
// main-menu state ("GS_MenuMain"); called from any other movie it does nothing.
//
//   RegisterFrontEndNatives();   // when the main-menu state is built
//   SetEventInfo(true);          // the data base's cup and event become the race's
#pragma once

namespace swfcore {
struct fn_call;
}
class GS_MenuMain;

void RegisterFrontEndNatives();
// Number of rows of the registration table and the name of row i (tests, fuzzing).
int FrontEndNativeCount();
const char* FrontEndNativeName(int row);
void (*FrontEndNative(int row))(const swfcore::fn_call&);

// The current state as the main-menu state; null when another state is current.
GS_MenuMain* CurrentMenuMain();

// The name and country texts of a track id 1 to 12; "" for any other id.
const char* TrackNameText(int trackId);
const char* TrackCountryText(int trackId);

// A movie's number as an int the way ActionScript converts it: NaN and the infinities give
// 0, others are truncated and wrapped into 32 bits (a plain cast of them is undefined).
int MovieNumberToInt(double value);

// The career's share of stars earned, in whole percent of five per event; 0 without events.
int CareerStarPercent(int stars, int eventCount);

void SetEventInfo(bool startRace);
void SetCupInfo();

void NativeGetArrLockedCup(const swfcore::fn_call& fn);
void NativeGetArrCupName(const swfcore::fn_call& fn);
void NativeGetArrEvents(const swfcore::fn_call& fn);
void NativeCareerSelectCar(const swfcore::fn_call& fn);
void NativeCareerStartRace(const swfcore::fn_call& fn);
void NativeCareerBack(const swfcore::fn_call& fn);
void NativeGetArrCupIsNew(const swfcore::fn_call& fn);
void NativeCareerPrevCar(const swfcore::fn_call& fn);
void NativeCareerNextCar(const swfcore::fn_call& fn);
void NativeGetCurrentTrackString(const swfcore::fn_call& fn);
void NativeSplashSreenRelease(const swfcore::fn_call& fn);
void NativeGetRaceType(const swfcore::fn_call& fn);
void NativeGetTrackName(const swfcore::fn_call& fn);
void NativeGetTrackCountry(const swfcore::fn_call& fn);
void NativeBackFromOption(const swfcore::fn_call& fn);
void NativeBackFromQuickRace(const swfcore::fn_call& fn);
void NativeGetCareerInfos(const swfcore::fn_call& fn);
void NativeGetCupStarUnlock(const swfcore::fn_call& fn);
void NativeGetTrackState(const swfcore::fn_call& fn);
