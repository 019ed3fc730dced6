// How a web component reports the outcome of each request to its owner (the matching
// provider). Every call comes from the component's Update() on the main thread.
#pragma once

// The five operations in this slot order; the owner keeps and deletes its observers
// itself (never through this interface).
class OrbixObserver {
 public:
  // The request failed in the transport, or its reply was no service reply.
  virtual void OnNetworkError() = 0;
  // A GET request got no complete reply within 18000 ms (the number as written in it).
  virtual void OnRequestTimeout(int functionId) = 0;
  // The service answered with success; rest is the unread remainder of the reply, owned by
  // the component and valid until its next request.
  virtual void OnRequestSuccess(int functionId, const char* rest, int length) = 0;
  // The service answered with an error code, or the component refused the request or its
  // reply (-100: not sent; 40: reply incomplete).
  virtual void OnRequestFailure(int functionId, int errorCode) = 0;
  virtual void OnDownloadError(int /*code*/) {}

 protected:
  ~OrbixObserver() {}
};
