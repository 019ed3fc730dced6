// The credits text, the camera choices and the device flags of the front end.
#include <gtest/gtest.h>

#include "../memory_packs.h"
#include "FrontEndNativesFixture.h"
#include "menu/StringManager.h"
#include "menu/natives/LoginNatives.h"
#include "support/StringPackWriter.h"
#include "swfcore/as/as_array.h"

using namespace nativetest;

namespace {

// The string manager is filled from packs written in memory, so a test decides how many credits
// there are; calling strings() again within a test replaces the texts.
class DeviceNativesTest : public FrontEndNativesTest {
 protected:
  // Tables of labels and texts; table 6 "General" holds 23 texts, table 7 "Credits" three.
  void strings(int credits) {
    std::vector<std::vector<std::string>> labels(15), texts(15);
    for (int i = 0; i < 23; ++i) {
      labels[6].push_back("G" + std::to_string(i));
      texts[6].push_back("general " + std::to_string(i));
    }
    // The second text carries %v twice, to show that one replacement is made and the other mark
    // stays.
    const char* credit[] = {"Kestrel", "version %v and %v", "thanks"};
    for (int i = 0; i < credits; ++i) {
      labels[7].push_back("C" + std::to_string(i));
      texts[7].push_back(credit[i]);
    }
    menutest::packFiles()["ID.bar"] = kestrtest::writeStringPack(labels);
    menutest::packFiles()["UK.bar"] = kestrtest::writeStringPack(texts);
    StringManager::SetPackOpener(&menutest::openWritten);
    // The old manager is destroyed before a new one is made, so that the packs just written are
    // read even when strings() ran before. The opener has to be set before InitStrings, which
    // opens them.
    StringManager::DestroyStringManager();
    ASSERT_EQ(StringManager::CreateStringManager()->InitStrings(1), 0);
  }
  void TearDown() override {
    // The manager, its opener and the written packs are static and outlive the fixture, so they
    // are cleared here or the next test would meet them.
    StringManager::DestroyStringManager();
    StringManager::SetPackOpener(nullptr);
    menutest::packFiles().clear();
    FrontEndNativesTest::TearDown();
  }
  std::string answer(void (*native)(const swfcore::fn_call&)) {
    swfcore::as_value result;
    // The native gets no environment and no arguments, so this suits just those natives that read
    // neither and answer through the result.
    native(swfcore::fn_call(&result, nullptr, nullptr, nullptr, 0, 0, "native"));
    swfcore::bx_string buffer;
    return result.to_string(&buffer).c_str();
  }
};

}  // namespace

TEST_F(DeviceNativesTest, TheCreditsJoinTheirStringsAndNameTheVersionOnce) {
  app->SetVersion("1.2.3");
  strings(3);
  // The application keeps its version text with a space after it.
  EXPECT_EQ(answer(NativeGetCreditString), "Kestrel\n\n\nversion " + std::string(app->GetVersion()) + " and %v\n\n\nthanks\n\n\n");
  EXPECT_EQ(std::string(app->GetVersion()).substr(0, 5), "1.2.3");
  strings(1);
  EXPECT_EQ(answer(NativeGetCreditString), "Kestrel\n\n\n") << "no second string: no version";
  strings(0);
  EXPECT_EQ(answer(NativeGetCreditString), "");
}

TEST_F(DeviceNativesTest, TheCameraChoicesAreThreeGeneralTexts) {
  strings(0);
  // A movie has to be loaded first, since the array and the environment are made for its player.
  for (int m = 0; m < 42 && !movieOf(2); ++m) enter(m);
  swfcore::as_array* list = new (swf::MEMHINT_DEFAULT) swfcore::as_array(movieOf(2)->GetPlayer());
  swfcore::as_environment env(movieOf(2)->GetPlayer());
  env.push(swfcore::as_value(list));
  swfcore::as_value result;
  // The native fills the array passed as its first argument, found at the environment's top index,
  // so the check reads the list and not the result.
  NativeGetCameraSettings(swfcore::fn_call(&result, nullptr, nullptr, &env, 1, env.get_top_index(), "GetCameraSettings"));
  ASSERT_EQ(list->size(), 3);
  const char* expected[] = {"general 18", "general 20", "general 22"};
  for (int i = 0; i < 3; ++i) {
    swfcore::as_value text;
    list->m_values[i].to_object()->get_member(swfcore::bx_stringi("text"), &text);
    swfcore::bx_string buffer;
    EXPECT_EQ(std::string(text.to_string(&buffer).c_str()), expected[i]);
  }
  EXPECT_EQ(answer(NativeIsGamepadOpen), "false");
  EXPECT_EQ(answer(NativeDoesDeviceSupportsBluetooth), "false");
}
