// The built-in sound table: one row per sound id, 0 to 634. Every part of the game names a
// sound by its row number; the id name is the row's upper-case name and the file name the
// file in the data folder's "Audio" folder.
//
//   Audio::AUDIO_ID_NAME[602]   // "M_TITLE"
//   Audio::AUDIO_FILENAME[602]  // "m_title.wav"
//
// Rows 280-283 and 400-403 name the same four files; every other file name is its row's
// own.
#pragma once

namespace Audio {

enum { AUDIO_COUNT = 635 };

extern const char* const AUDIO_ID_NAME[AUDIO_COUNT];
extern const char* const AUDIO_FILENAME[AUDIO_COUNT];

}  // namespace Audio
