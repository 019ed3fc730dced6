// The frame every web service component shares: a request text ("f|%d|i|%d|u|%s|" and
// key|value| fields) is encoded as "b=<blob>" and sent by GET or POST to the service URL;
// Update() advances the transport one step per frame, applies the request time-out (GET
// and POST alike: a stalled POST must end and report too) and dispatches the reply ("f"
// or "g", the function number, "r", then "s" and results or "e" and a code) to the
// observer. One request at a time: a new one abandons the old.
//
//   char text[kRequestSize];
//   int n = WriteRequestPrefix(text, sizeof(text), 15);     // "f|15|i|<TQI>|u|<UID>|"
//   AppendRequestField(text, sizeof(text), "p", password);  // "p|<password>|"
//   SendByGet(text);                                        // then Update() every frame
//
// A request that would not fit its buffers is not sent: OnRequestFailure(function, -100).
// Request texts hold user identifiers and passwords: nothing here logs them.
#pragma once

#include <cstddef>
#include <string>

#include "online/web/OrbixComponent.h"

class OrbixHttp;
class OrbixRequestText;

class OrbixWebComponent : public OrbixComponent {
 public:
  enum { kRequestSize = 4096, kQuerySize = 4096, kTokenSize = 256, kRequestTimeoutMs = 18000, kNotSent = -100 };

  OrbixWebComponent();
  ~OrbixWebComponent() override;
  void Update() override;
  virtual int SendByGet(const char* text);
  virtual int SendByPost(const char* text);
  virtual void Cancel();
  virtual void OnUpdateParse();
  virtual void OnUpdateSuccess(int functionId);
  virtual void OnUpdateFailure(int functionId);
  virtual int LoadConfig();

  // The token reader over the current reply; each call reads one field.
  void StartResponseParser(const char* data, int length);
  // Copies the next field into out (at most outSize-1 bytes; a longer field is still read
  // whole) and returns out.
  char* GetNextResponseToken(char* out, size_t outSize);
  int GetNextResponseIntToken();
  bool IsNextResponseIntToken(int value);
  bool IsNextResponseStringToken(const char* text);
  static int GetFunctionID(const char* kind, int number);

  // Request texts: the prefix, then fields; the length, or -1 (and nothing written) when
  // the text would not fit.
  int WriteRequestPrefix(char* buffer, size_t size, int function) const;
  static int AppendRequestField(char* buffer, size_t size, const char* key, const char* value);

  const char* GetURL() const { return m_url; }
  const char* GetHost() const { return m_host; }
  const char* GetPath() const { return m_path; }
  const char* GetVersion() const { return m_version; }
  OrbixHttp* GetHttp() { return m_http; }
  bool IsRequestActive() const { return m_active; }

 protected:
  struct NoConfig {};
  // For subclasses that read their own configuration and make their own transport.
  explicit OrbixWebComponent(NoConfig);

  // Replaces the service URL and splits it into host and path. A URL without "//", without
  // a host, or longer than 255 characters after its "//" leaves the component without URL.
  void SetServiceURL(const char* url);
  void SetVersion(const char* text);
  // Encodes text and sends it; 0 (and OnRequestFailure(function, -100)) when it is not sent.
  int sendRequest(const char* text, bool post, bool withVersion);

  enum TransportStep { STEP_IDLE, STEP_WAITING, STEP_TIMED_OUT, STEP_FAILED, STEP_ENDED };
  // One step of Update(): what happened, and the function number of the request.
  TransportStep stepTransport(int* requestFunction);
  // The rest of the reply from the cursor on.
  const char* restOfReply() const { return m_cursor; }
  int restLength() const { return m_remaining; }
  // The rest as a text of its own, ending at the reply's end or its first zero byte.
  std::string restText() const;
  // Reports OnRequestFailure(function, -100) and answers 0: a request not sent.
  int refuseRequest(int function);
  // Sends a finished request text (GET or POST), or refuses it when it did not fit.
  int sendText(int function, const OrbixRequestText& text, bool post = false);
  void reportNetworkError();
  void reportTimeout(int functionId);
  void reportSuccess(int functionId, const char* rest, int length);
  void reportFailure(int functionId, int code);

  char* m_url;
  char* m_host;
  char* m_path;
  char* m_version;
  OrbixHttp* m_http;
  const char* m_cursor;
  int m_remaining;
  bool m_active;
  int m_sendTime;
  int m_functionNumber;
};
