// What an HTTP exchange asks of the object that owns it: the bytes to send, and where the
// response body goes.
#pragma once

class OrbixSocketObserver {
 public:
  virtual const char* GetRequestData() = 0;
  virtual int GetRequestLength() = 0;
  // Takes a copy of the finished body.
  virtual void SetResponseData(const char* data, int length) = 0;
  // The body length received so far.
  virtual void SetResponseLen(int length) = 0;

 protected:
  ~OrbixSocketObserver() {}
};
