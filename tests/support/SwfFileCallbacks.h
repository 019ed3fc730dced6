// Registers the Flash player's file callbacks over the engine's file system for the
// life of the object, as the game does with its own; restores "none registered" after.
#pragma once

namespace strova { namespace io { class IFileSystem; } }

namespace kestrtest {

class SwfFileCallbacks {
 public:
  explicit SwfFileCallbacks(strova::io::IFileSystem* fileSystem);
  ~SwfFileCallbacks();
  SwfFileCallbacks(const SwfFileCallbacks&) = delete;
  SwfFileCallbacks& operator=(const SwfFileCallbacks&) = delete;

  // Files opened and closed through the callbacks so far.
  int opened() const;
  int closed() const;
};

}  // namespace kestrtest
