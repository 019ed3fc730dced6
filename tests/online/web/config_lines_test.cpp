// The line format of "oconf.bar" and "serverConfig.sav", and the settings it carries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "online/OnlineSettings.h"
#include "online/web/ConfigLines.h"

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// Collects the parsed pairs in order. The callback copies key and value into strings at once, so
// nothing depends on how long the parser's pointers stay valid.
Lines parse(const std::string& text) {
  Lines lines;
  online::parseConfigLines(text.data(), text.size(),
                           [&](const char* key, const char* value) { lines.emplace_back(key, value); });
  return lines;
}

TEST(OnlineConfigLines, LineRules) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"TQI: 7\r\nA:b\n", {{"TQI", "7"}, {"A", "b"}}},
      {"  key:   spaced  \n", {{"key", "spaced  "}}},
      {"a: 1\n\nb: 2\n", {{"a", "1"}}},
      {"a: 1\r\n\r\nb: 2\r\n", {{"a", "1"}}},
      {"\nb: 2\n", {}},
      {"url: http://h/p\n", {{"url", "http://h/p"}}},
      {"novalue\nlast: x", {{"novalue", ""}, {"last", "x"}}},
      {std::string(40, 'k') + ": v\n", {{std::string(31, 'k'), "v"}}},
      {"k: " + std::string(300, 'v') + "\n", {{"k", std::string(255, 'v')}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text), c.lines);
  }
}

TEST(OnlineSettingsTest, KeysOfTheLocalConfiguration) {
  // The settings are process-wide and this test has no fixture, so it resets them itself, before
  // and after.
  online::resetOnlineSettings();
  EXPECT_STREQ(online::onlineSettings().configHost, "127.0.0.1");
  EXPECT_EQ(online::onlineSettings().webPort, 80);
  EXPECT_EQ(online::onlineSettings().replyCap, 65536);
  EXPECT_TRUE(online::applyOnlineSetting("ConfigHost", "config.example"));
  EXPECT_TRUE(online::applyOnlineSetting("WebPort", "8080"));
  EXPECT_TRUE(online::applyOnlineSetting("ReplyCap", "4096"));
  EXPECT_STREQ(online::onlineSettings().configHost, "config.example");
  EXPECT_EQ(online::onlineSettings().webPort, 8080);
  EXPECT_EQ(online::onlineSettings().replyCap, 4096);
  // Values that are no setting change nothing.
  for (const auto& bad : Lines{{"ConfigHost", "h/../x"}, {"ConfigHost", "a b"}, {"ConfigHost", ""}, {"WebPort", "0"},
                               {"WebPort", "70000"}, {"WebPort", "80x"}, {"ReplyCap", "12"}, {"TQI", "7"}}) {
    EXPECT_FALSE(online::applyOnlineSetting(bad.first.c_str(), bad.second.c_str())) << bad.first << "=" << bad.second;
  }
  // The earlier host and port still stand, so a refused value such as "80x" is not applied in
  // part.
  EXPECT_STREQ(online::onlineSettings().configHost, "config.example");
  EXPECT_EQ(online::onlineSettings().webPort, 8080);
  online::resetOnlineSettings();
}

}  // namespace
