// Where the track scene finds its settings among the 37 information integers of a track's
// catalogue record (TrackManager::GetTrackInfo).
#pragma once

enum eTrackInfoField {
  TIF_WEATHER = 2,         // 0 rain, 1 snow, anything else leaves the weather as it was
  TIF_NO_FLARE = 3,        // 1: the track has no sun flare
  TIF_AMBIENT_COLOR = 7,   // 0xRRGGBB
  TIF_DIFFUSE_COLOR = 8,   // 0xRRGGBB
  TIF_FOG_COLOR = 9,       // 0xRRGGBB
  TIF_SUN_DIRECTION = 11,  // 11, 12, 13: x, y, z; all zero for none
  TIF_LOD_PERCENT = 14,    // level-of-detail factor in percent
  TIF_CHECKPOINT_TIME = 31,  // 31, 32, 33: a free checkpoint race's three times, seconds
  // The tints of the material effects, 0xRRGGBB: the record holds one colour per effect,
  // which is each of its three colours (the scene node with the low-detail and general
  // grids and the placed objects; the road; the extra models).
  TIF_TAKEDOWN_COLOR = 4,
  TIF_CRASH_COLOR = 5,
  TIF_ADRENALINE_COLOR = 6,
};
