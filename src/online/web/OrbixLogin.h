// The account service: login and logout, registration, the keep-alive, the lobby server's
// address, the product list and the push-notification settings. Every request goes by GET.
//
//   login.SendLogin("u1", password, nullptr, 1, "d1", "EN", true);   // 15
//   login.Update();          // every frame: sends the keep-alive (16) once 90000 ms passed
//   login.SendGetLobbyServer();                                      // 107: rest "host:port"
//
// The password goes only into the request text being sent; the component keeps no copy.
// The private key password of the push settings is held in memory only and wiped when
// replaced or destroyed. Caller values holding "|" are refused (-100).
#pragma once

#include "online/web/OrbixWebComponent.h"

class OrbixLogin : public OrbixWebComponent {
 public:
  enum { kKeepAliveMs = 90000, kShortText = 32, kLongText = 256, kSuggestedName = 16 };

  OrbixLogin();
  ~OrbixLogin() override;

  int SendLogin(const char* user, const char* password, const char* deviceId, int o, const char* d,
                const char* language, bool vexnetFlag);
  int sendRegister(const char* user, const char* password, const char* email, const char* country, int ef,
                   const char* deviceId, int o, const char* d, bool vexnetFlag);
  int SendKeepAlive();
  int SendLogout();
  int SendGetLobbyServer();
  int SendGetLobbyServerWithGameCenter(const char* id, const char* hu, const char* ver);
  int SendGameInvitationGetLobbyServer(const char* cn);
  int SendGetProductInfo(const char* language);
  int SendGetAPNSInfo(int type);

  bool ShouldSendKeepAlive() const;
  void KeepAlive();
  void Update() override;
  void OnUpdateSuccess(int functionId) override;
  void OnUpdateFailure(int functionId) override;

  bool IsLoggedIn() const { return m_loggedIn; }
  int GetT() const { return m_t; }
  // The texts the login reply gave ("un", "n", "gct") and the language sent; null when none.
  const char* GetUN() const { return m_un; }
  const char* GetN() const { return m_n; }
  const char* GetGCT() const { return m_gct; }
  const char* GetLanguage() const { return m_language; }
  const char* GetSuggestedUserName() const { return m_suggestedName; }

  const char* getAPNSIP() const { return m_pushHost; }
  int getAPNSPort() const { return m_pushPort; }
  const char* getAPNSFeedBackIP() const { return m_feedbackHost; }
  int getAPNSFeedBackPort() const { return m_feedbackPort; }
  const char* getAPNSPublicPemPath() const { return m_publicPem; }
  const char* getAPNSPrivateKeyPemPath() const { return m_privatePem; }
  const char* getAPNSPrivateKeyPassword() const { return m_privateKeyPassword; }

  int getProductListCount() const { return m_productCount; }
  int getProductTQI(int index) const;
  int getProductID(int index) const;
  const char* getProductName(int index) const;
  void clearProductInfo();

 private:
  int sendUserRequest(int function, const char* user, bool recordKeepAlive);
  void readPushSettings();
  void readProducts();
  bool validProduct(int index) const { return m_productNames != nullptr && index >= 0 && index < m_productCount; }

  int m_t;
  bool m_loggedIn;
  int m_lastKeepAlive;
  char m_pushHost[kShortText];
  int m_pushPort;
  char m_feedbackHost[kShortText];
  int m_feedbackPort;
  char m_publicPem[kLongText];
  char m_privatePem[kLongText];
  char m_privateKeyPassword[kLongText];
  int m_productCount;
  int* m_productTQIs;
  int* m_productIDs;
  char** m_productNames;
  char* m_language;
  char* m_un;
  char* m_n;
  char* m_gct;
  char m_suggestedName[kSuggestedName];
};
