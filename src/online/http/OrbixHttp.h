// The web requests of the online client over one socket to its server: GET with and
// without the version parameter, form POST, multipart upload and ranged download.
//
//   OrbixHttp http("svc.example", "3", "/ope/x.php");
//   http.sendByGet("http://svc.example/ope/x.php", "b=...");   // builds, then Start()
//   while (http.IsInProgress()) http.UpdateRequest();           // one step per frame
//   if (!http.IsErrorOccurred()) use(http.GetResponse(), http.GetResponseLen());
//
// The request target is the whole URL; the connection goes to the server host given here
// on the web port (online/OnlineSettings.h). A builder whose request would not fit its
// buffer, or whose caller texts hold a line break, sends nothing and returns 0.
#pragma once

#include "online/socket/OrbixSocketObserver.h"

class OrbixSocket;

class OrbixHttp : public OrbixSocketObserver {
 public:
  enum { kRequestSize = 1024, kVideoTextRoom = 1024 };

  OrbixHttp(const char* serverHost, const char* versionText, const char* servicePath);

  const char* GetRequestData() override;
  int GetRequestLength() override;
  void SetResponseData(const char* data, int length) override;
  void SetResponseLen(int length) override;

  virtual ~OrbixHttp();
  virtual const char* GetResponse();
  virtual int GetResponseLen();
  virtual int sendByGetWithNoVer(const char* url, const char* query);
  virtual int sendByGet(const char* url, const char* query);
  virtual int sendByPost(const char* url, const char* body);
  virtual int sendVideoByPost(const char* url, const char* query, const char* data, int* length, const char* fileName);
  virtual int downloadFile(const char* host, const char* path, const char* cookie, const char* referer, int from, int to);
  virtual void UpdateRequest();
  virtual void Cancel();
  virtual bool IsInProgress();
  virtual bool IsErrorOccurred();
  virtual bool IsSendByPost();
  virtual void Start();
  virtual const char* GetServerAddress();
  virtual int GetSendPercentage();

  // Tests: the socket of the exchange.
  OrbixSocket* GetSocket() { return m_socket; }

  OrbixHttp(const OrbixHttp&) = delete;
  OrbixHttp& operator=(const OrbixHttp&) = delete;

 private:
  // Clears the request, the POST request and the previous response.
  void beginRequest(bool post);
  int sendGet(const char* url, const char* query, bool withVersion);
  void setPostRequest(char* data, int length);

  OrbixSocket* m_socket;
  char* m_host;
  char* m_version;
  char* m_path;
  char m_request[kRequestSize];
  char* m_postRequest;
  int m_postLength;
  bool m_sendByPost;
  char* m_response;
  int m_responseLength;
};
