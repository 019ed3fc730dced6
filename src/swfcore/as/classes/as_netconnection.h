// NetConnection and NetStream without network media or video decoding: a connection
// answers only the connect(null) idiom, and no stream can be made.
//
//   new NetConnection().connect(null)   // true; any other arguments give false
//   new NetStream(nc)                   // undefined, logs "video requires FFMPEG library"
#pragma once

#include "swfcore/as/as_object.h"

namespace swfcore {

class as_netconnection : public as_object {
 public:
  static constexpr int class_id = AS_NETCONNECTION;

  // Defines "connect" as an ordinary (enumerable, writable) member.
  explicit as_netconnection(player* owner);

  bool is(int id) const override { return id == AS_NETCONNECTION || id == AS_OBJECT; }
};

void as_netconnection_connect(const fn_call& fn);

}  // namespace swfcore
