// A second car for the garage in the launcher (a real JVM under -Xcheck:jni, the shipped
// sample data folder): host/scripts/garage_two_cars.txt unlocks every car by the options'
// hidden corner taps, buys the first event's next car on the car selection and opens the
// garage, where both owned cars stand on their places; the close-up of the Tesla swaps it
// for the bought Aston Martin, and back in the garage the Aston Martin stands where the
// Tesla stood. host/scripts/garage_two_cars_again.txt, after a restart on the same data
// folder, finds the places the profile's garage table keeps. The two cars are told apart
// by their paint, the Tesla's red and the Aston Martin's blue, and in the close-up by the
// name and price the heads-up movie shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// Where one car's paint shows in a frame of the garage: its pixel count and the mean column,
// over the rows and columns of the room that no button of the heads-up movie covers.
struct Paint {
  unsigned count = 0;
  double column = 0;
};

template <typename F>
Paint find(const Rgb& frame, F&& is) {
  Paint paint;
  for (unsigned y = 150; y < 300; ++y)
    for (unsigned x = 200; x < 700; ++x)
      if (is(frame.at(x, y))) ++paint.count, paint.column += x;
  if (paint.count) paint.column /= paint.count;
  return paint;
}

bool red(const unsigned char* p) { return p[0] > 120 && p[0] > p[1] + 60 && p[0] > p[2] + 60; }
bool blue(const unsigned char* p) { return p[2] > 100 && p[2] > p[0] + 40 && p[2] >= p[1] + 20; }

class GarageTwoCarsTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }

  Outcome run(const char* script, const char* frames, int count) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data data --out " +
                          frames + " --frame-ms 16 --frames " + std::to_string(count) + " --save-every 0 --script '" +
                          source + "/host/scripts/" + script + "'",
                      dir + "/stderr.txt");
  }

  void read(const std::string& file, Rgb* frame) {
    ASSERT_TRUE(readRgb(dir + "/" + file, frame)) << file;
    ASSERT_EQ(frame->width, 800u);
    ASSERT_EQ(frame->height, 480u);
  }
};

TEST_F(GarageTwoCarsTest, ABoughtCarParksBesideTheFirstSwapsIntoItsPlaceAndThePlacesOutlastARestart) {
  const Outcome r = run("garage_two_cars.txt", "frames", 2160);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expectNoMissingTexture(dir + "/frames");
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"options", "GS_MenuMain page=18"},
                                     {"options_back", "GS_MenuMain page=6"},
                                     {"career", "GS_MenuMain page=7"},
                                     {"car_select", "GS_MenuMain page=11"},
                                     {"car_select_shown", "GS_MenuMain page=11"},
                                     {"car_next", "GS_MenuMain page=11"},
                                     {"buy_question", "GS_MenuMain page=11"},
                                     {"bought", "GS_MenuMain page=11"},
                                     {"career_back", "GS_MenuMain page=7"},
                                     {"main_back", "GS_MenuMain page=5"},
                                     {"garage", "BaseState page=19"},
                                     {"garage_shown", "BaseState page=19"},
                                     {"close_up", "BaseState page=20"},
                                     {"close_up_shown", "BaseState page=20"},
                                     {"swapped", "BaseState page=20"},
                                     {"garage_back", "BaseState page=19"},
                                     {"garage_back_shown", "BaseState page=19"}};
  const size_t steps = sizeof expected / sizeof expected[0];
  // The back step takes the car selection's back action as well (the heads-up movie's back
  // button reports its release and its click) and so ends on the career menu, or on the car
  // selection when the button reports once.
  std::vector<std::string> out = lines(r.out);
  for (std::string& line : out) {
    const std::string selection = "step career_back state=GS_MenuMain page=11 ";
    if (line.rfind(selection, 0) == 0)
      line = "step career_back state=GS_MenuMain page=7 " + line.substr(selection.size());
  }
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, steps)) << r.out << r.err;

  // The purchase: the Aston Martin's price gone from the hidden taps' cash.
  const std::string bought = ocrText(dir + "/frames/bought.png", dir + "/ocr.txt");
  EXPECT_NE(bought.find("aston martin"), std::string::npos) << bought;
  EXPECT_NE(bought.find("$9,980,000"), std::string::npos) << bought;

  // The garage: the Tesla on the near place, left of the view's middle, the Aston Martin on
  // the next place, further off on the right.
  Rgb garage, back;
  ASSERT_NO_FATAL_FAILURE(read("frames/garage_shown.png", &garage));
  ASSERT_NO_FATAL_FAILURE(read("frames/garage_back_shown.png", &back));
  const Paint tesla = find(garage, red), aston = find(garage, blue);
  ASSERT_GT(tesla.count, 30u) << "the Tesla";
  ASSERT_GT(aston.count, 30u) << "the Aston Martin";
  EXPECT_GT(aston.column, tesla.column + 100) << tesla.column << " " << aston.column;
  // The two models' paint lies differently on their bodies, so on one place their mean
  // columns differ by up to a tenth of the near car's width (over 200 columns); the two
  // places stand more than 100 columns apart.
  const double samePlace = 40;

  // The close-up names the tapped car and its price, then the car swapped in: the movie's
  // name and price read from the frame's top, above the car that fills the close-up.
  auto topOf = [&](const std::string& frame) {
    const std::string crop = dir + "/top_" + frame;
    EXPECT_EQ(runCommand("convert '" + dir + "/frames/" + frame + "' -crop 800x200+0+0 +repage '" + crop + "'",
                         dir + "/ocr.txt")
                  .status,
              0);
    return crop;
  };
  const std::string closeUp = ocrText(topOf("close_up_shown.png"), dir + "/ocr.txt");
  EXPECT_NE(closeUp.find("tesla roadster"), std::string::npos) << closeUp;
  EXPECT_EQ(closeUp.find("aston martin"), std::string::npos) << closeUp;
  const std::string swapped = ocrText(topOf("swapped.png"), dir + "/ocr.txt");
  EXPECT_NE(swapped.find("aston martin"), std::string::npos) << swapped;
  EXPECT_NE(swapped.find("$20,000"), std::string::npos) << swapped;
  EXPECT_EQ(swapped.find("tesla"), std::string::npos) << swapped;

  // After the swap and back: the Aston Martin stands where the Tesla stood, and the place it
  // stood on as well is empty again; the Tesla is in no place.
  const Paint swappedIn = find(back, blue);
  EXPECT_EQ(find(back, red).count, 0u);
  ASSERT_GT(swappedIn.count, 30u);
  EXPECT_NEAR(swappedIn.column, tesla.column, samePlace);

  // The restart: the profile keeps the Aston Martin on the Tesla's old place; the Tesla,
  // on no place, is parked on the first free one, the far one on the right.
  const Outcome again = run("garage_two_cars_again.txt", "frames_again", 310);
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  expectNoMissingTexture(dir + "/frames_again");
  const char* const expectedAgain[][2] = {{"boot", "GS_Init page=1"},
                                          {"title", "GS_MenuMain page=4"},
                                          {"menu_main", "GS_MenuMain page=5"},
                                          {"garage", "BaseState page=19"},
                                          {"garage_shown", "BaseState page=19"}};
  ASSERT_NO_FATAL_FAILURE(
      expectStepLines(lines(again.out), expectedAgain, sizeof expectedAgain / sizeof expectedAgain[0]))
      << again.out << again.err;
  Rgb restart;
  ASSERT_NO_FATAL_FAILURE(read("frames_again/garage_shown.png", &restart));
  const Paint kept = find(restart, blue), parked = find(restart, red);
  ASSERT_GT(kept.count, 30u);
  ASSERT_GT(parked.count, 30u);
  EXPECT_NEAR(kept.column, tesla.column, samePlace);
  EXPECT_NEAR(parked.column, aston.column, samePlace);
}

}  // namespace
