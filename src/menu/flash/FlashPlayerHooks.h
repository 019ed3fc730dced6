// The game's side of the Flash player's hooks: the file callbacks that put the player's
// byte streams on the engine's file system, the log callback, the font-file lookup over the
// font table and the texture loader that picks an image's engine texture.
//
//   RegisterFlashFileCallbacks();                        // at SWFInit, before any movie
//   swfcore::register_log_callback(LogCallback);
//   swfcore::register_fontfile_callback(get_fontfile);
//   params.textureLoader = SwfTextureLoader;             // VivozuVE::Initialize registers it
//
// Names the player opens come from movies; a name that would leave the data folder (a ".."
// component, an absolute path outside it) is refused before the file system sees it.
// Render thread only.
#pragma once

namespace strova {
namespace io {
class IFileSystem;
}
namespace video {
class ITexture;
class IVideoDriver;
}
}  // namespace strova

// The file callbacks; a handle is the engine's read file.
void* fs_open_func(const char* name, const char* mode);
int fs_read_func(void* buffer, int bytes, void* file);
int fs_write_func(const void* buffer, int bytes, void* file);
int fs_seek_func(int position, void* file);
int fs_seek_to_end_func(void* file);
int fs_tell_func(const void* file);
bool fs_get_eof_func(void* file);
int fs_close_func(void* file);

// Registers the eight callbacks as the player's file table.
void RegisterFlashFileCallbacks();
// The file system fs_open_func opens through; null: the game device's (tests set their own).
void SetFlashFileSystem(strova::io::IFileSystem* fileSystem);

// Drops every line of the player's log.
void LogCallback(bool error, const char* text);

// The font file for a family and style: writes its name into the buffer and answers whether
// it opens for reading. Asian languages pick their own font whatever the family.
bool get_fontfile(const char* family, bool bold, bool italic, char* buffer, int bufferSize);

// The engine texture for an image that a movie names, or null.
strova::video::ITexture* SwfTextureLoader(const char* name, int width, int height);
// The driver whose texture manager SwfTextureLoader asks; null: the game device's.
void SetFlashTextureDriver(strova::video::IVideoDriver* driver);
