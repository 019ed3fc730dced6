// The server configuration: the named values every other component starts from (above all
// the web services' URL "OrbiqerURL" and the version text "ZQPHPVerNo").
//
//   OrbixSereverConfig config("1.2.0");   // reads "oconf.bar" (game identifier, settings)
//   config.RegisterObserver(&signIn);
//   int result; config.SendGetServerConfig(result);   // -1 no oconf.bar, 0 sent, 1 loaded
//   ... config.Update() every frame: OnRequestSuccess(1, ...) once loaded
//
// The values live in one process-wide map (first value of a key kept) read through the
// static getters; a successful reply is cached in "serverConfig.sav", which stands in for
// the service when it cannot be reached. Main thread only.
#pragma once

#include <map>
#include <string>

#include "online/web/OrbixWebComponent.h"

struct SServerConfigDate {
  int year;  // counted from 1900
  int day;   // of the year, 0..365
};

class OrbixSereverConfig : public OrbixWebComponent {
 public:
  enum { kConfigFunction = 1, kIncomplete = 40, kPairsFollow = 101, kKeySize = 32, kValueSize = 256, kLineSize = 255 };

  explicit OrbixSereverConfig(const char* gameVersion);
  ~OrbixSereverConfig() override;

  // result: -1 no game identifier or version (nothing sent), 0 sent, 1 already loaded.
  // 1 when result is 0 or 1.
  int SendGetServerConfig(int& result);
  void Update() override;
  void OnUpdateSuccess(int functionId) override;
  void OnUpdateFailure(int functionId) override;
  int LoadConfig() override;
  int SaveServerConfig();
  int loadConfigFromLocal();
  bool isOutOfDate(int days) const;
  static void GetCurTimeDate(SServerConfigDate& date);

  static const char* GetValue(const char* key);
  static const char* GetOrbiqerURL() { return GetValue("OrbiqerURL"); }
  static const char* GetPhpVer() { return GetValue("ZQPHPVerNo"); }
  static const char* GetwebURLType() { return GetValue("type"); }
  static const char* GetOrbiqerMPURL() { return GetValue("OrbiqMPURL"); }
  static const char* GetOrbiqerDWURL() { return GetValue("OrbiqDWURL"); }
  static const char* GetGameMinVersion() { return GetValue("min"); }
  static const char* GetGameLatestVersion() { return GetValue("latest"); }
  static const char* GetChatRoomDomain() { return GetValue("ChatRoomDomain"); }
  static const char* GetChatDomain() { return GetValue("ChatDomain"); }
  static const char* GetChatServer() { return GetValue("ChatServer"); }
  static int GetTqi() { return s_tqi; }
  static const char* GetGameVersion() { return s_gameVersion; }
  static bool IsLoadConfig() { return s_isLoadConfig; }
  static bool IsConfigured() { return m_isConfigured; }
  static const std::map<std::string, std::string>& GetValues() { return s_urlMap; }
  // Adds a value unless the key has one already (the first value stays).
  static void AddValue(const char* key, const char* value);

  // Tests: the local calendar (null puts back localtime), the dates, and a reset of the
  // process-wide values.
  static void SetCalendar(void (*calendar)(SServerConfigDate& date));
  void SetDates(const SServerConfigDate& saved, const SServerConfigDate& current) {
    m_savedDate = saved;
    m_currentDate = current;
  }
  const SServerConfigDate& GetSavedDate() const { return m_savedDate; }
  static void ResetForTests();

 private:
  static bool isComplete();
  // Key and value pairs from the reply until an empty key; "configured" sets the flag when
  // readConfigured is true.
  void readPairs(bool readConfigured);

  SServerConfigDate m_savedDate;
  SServerConfigDate m_currentDate;

  static char s_gameVersion[50];
  static int s_tqi;
  static std::map<std::string, std::string> s_urlMap;
  static bool s_isLoadConfig;
  static bool m_isConfigured;
};
