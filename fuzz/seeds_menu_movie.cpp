// Seed corpus for fuzz_menu_movie: menu movies of the movie author (buttons in a column, a
// nested panel with a text field, a controller clip) behind control parts that tap, drag,
// press pad keys, search and walk.
#include <fstream>
#include <string>
#include <vector>

#include "support/MenuMovieWriter.h"

namespace {

// Joins a control part and a movie into one file, with the control length in two bytes, low byte
// first, so a reader can tell where the movie starts. main builds a single movie and saves it
// behind five different control parts, so the seeds differ only in their input.
void save(const std::string& path, const std::vector<unsigned char>& control, const std::vector<unsigned char>& movie) {
  std::vector<unsigned char> bytes = {static_cast<unsigned char>(control.size()),
                                      static_cast<unsigned char>(control.size() >> 8)};
  bytes.insert(bytes.end(), control.begin(), control.end());
  bytes.insert(bytes.end(), movie.begin(), movie.end());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Puts the length in one byte before the characters, so a name can have at most 255 of them.
std::vector<unsigned char> text(const std::string& s) {
  std::vector<unsigned char> out = {static_cast<unsigned char>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  kestrtest::MenuMovieWriter w(480, 320, 30);
  w.button("menu.btnA", 10, 10, 100, 40);
  // The button's centre is 10 + 50 = 60 across and 60 + 20 = 80 down, which is where the tap and
  // the drag press; moving it means changing their bytes 30, 40.
  w.button("menu.btnB", 10, 60, 100, 40);
  w.clip("panel", 200, 10, 50, 50, 0x804020);
  w.clip("panel..inner", 5, 5, 10, 10);
  w.text("panel", "txtTitle", "title");
  w.controller("main_menu_movie_controller", {0, 1});
  const std::vector<unsigned char> movie = w.write(true);
  // Update, tap on btnB (cursor 60, 80 = bytes 30, 40), release, then clicks play out.
  const std::vector<unsigned char> tap = {6, 128, 0, 34, 0, 1, 30, 40, 1, 0, 1, 30, 40, 0, 0, 0, 34, 0, 0, 34, 0};
  save(dir + "tap.bin", tap, movie);
  // The press starts on btnB, moves to bytes 200, 150 while held, which is 400, 300 and off both
  // buttons, and is released there.
  std::vector<unsigned char> drag = {6, 208, 1, 5, 5, 1, 0, 1, 30, 40, 1, 0, 1, 200, 150, 1, 0, 1, 200, 150, 0, 0};
  save(dir + "drag.bin", drag, movie);
  std::vector<unsigned char> pad = {7};
  std::vector<unsigned char> path = text("menu.btnA");
  pad.insert(pad.end(), path.begin(), path.end());
  pad.insert(pad.end(), {0, 2, 2, 0, 2, 16, 0, 0, 60, 0});
  save(dir + "pad.bin", pad, movie);
  // This 3 comes before the first text, and the one pushed at the end of each round comes before
  // the next. After the round for "btn" the part is 17 bytes long, and the last round leaves a 3
  // with nothing behind it.
  std::vector<unsigned char> search = {3};
  for (const std::string& s : {std::string("btn"), std::string("panel.inner"), std::string("inner")}) {
    std::vector<unsigned char> t = text(s);
    search.insert(search.end(), t.begin(), t.end());
    search.push_back(3);
    search.push_back(4);
    search.insert(search.end(), t.begin(), t.end());
    search.push_back(5);
    search.insert(search.end(), t.begin(), t.end());
    search.push_back(3);
  }
  save(dir + "search.bin", search, movie);
  save(dir + "empty_control.bin", {}, movie);
  return 0;
}
