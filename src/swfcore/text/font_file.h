// The game's font table, as the player sees it: one callback that the menu front end
// registers (tests register theirs) mapping a font name and style to a font file path.
// The callback copies the path with its terminating zero into a buffer of the given size
// and answers whether the file opens for reading.
#pragma once

namespace swfcore {

typedef bool (*fontfile_callback)(const char* name, bool bold, bool italic, char* path, int path_size);

// Replaces the callback; null removes it.
void register_fontfile_callback(fontfile_callback callback);
fontfile_callback get_fontfile_callback();

// The size of the path buffer handed to the callback.
const int FONTFILE_PATH_SIZE = 256;

// Asks the registered callback with a cleared buffer of FONTFILE_PATH_SIZE bytes; false
// without a callback, when it answers false, or when its answer fills the buffer without
// a terminating zero (logged: such a path would be read past the buffer).
bool ask_game_fontfile(const char* name, bool bold, bool italic, char (&path)[FONTFILE_PATH_SIZE]);

}  // namespace swfcore
