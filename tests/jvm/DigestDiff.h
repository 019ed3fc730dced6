// Comparing two launcher digest files (--digest): the first frame whose lines differ and
// the parts of the game that differ there. A digest line is "frame=<n>" and then
// "key=value" words (app/RunDigest.h): "state", "page", "car<i>", "rand.<generator>" and
// "audio_late".
//
//   const DigestDifference d = compareDigests(readFile("a/digest.txt"), readFile("b/digest.txt"));
//   if (d.found) std::cout << d.text();   // "frame 650: random source engine (412 against 413)"
#pragma once

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace launcherrun {

struct DigestPart {
  std::string name;  // "state", "page", "car 0", "random source engine"
  std::string first;
  std::string second;  // "(none)" where a line has no such word
};

struct DigestDifference {
  bool found = false;
  int frame = 0;  // the first frame whose lines differ
  std::vector<DigestPart> parts;

  std::string text() const {
    if (!found) return "the digests agree";
    std::string out = "frame " + std::to_string(frame) + ":";
    for (size_t i = 0; i < parts.size(); ++i)
      out += (i ? ", " : " ") + parts[i].name + " (" + parts[i].first + " against " + parts[i].second + ")";
    return out;
  }
};

// The words of a digest line in order, split at the first '=' of each.
inline std::vector<std::pair<std::string, std::string>> digestWords(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    const size_t eq = word.find('=');
    words.emplace_back(word.substr(0, eq), eq == std::string::npos ? "" : word.substr(eq + 1));
  }
  return words;
}

// The part of the game a digest key stands for.
inline std::string digestPartName(const std::string& key) {
  if (key.rfind("car", 0) == 0) return "car " + key.substr(3);
  if (key.rfind("rand.", 0) == 0) return "random source " + key.substr(5);
  if (key == "audio_late") return "late sound steps";
  return key;
}

// The parts in which two lines of one frame differ, in the first line's order and then
// the words only the second has.
inline std::vector<DigestPart> differingParts(const std::string& a, const std::string& b) {
  const auto wordsA = digestWords(a), wordsB = digestWords(b);
  std::map<std::string, std::string> inB(wordsB.begin(), wordsB.end());
  std::map<std::string, std::string> inA(wordsA.begin(), wordsA.end());
  std::vector<DigestPart> parts;
  for (const auto& w : wordsA) {
    const auto other = inB.find(w.first);
    const std::string second = other == inB.end() ? "(none)" : other->second;
    if (second != w.second) parts.push_back({digestPartName(w.first), w.second, second});
  }
  for (const auto& w : wordsB)
    if (inA.find(w.first) == inA.end()) parts.push_back({digestPartName(w.first), "(none)", w.second});
  return parts;
}

// The first differing frame of two digest files' text. With `commonFrames` the frames one
// file has and the other has not (a run stopped or killed earlier) are no difference;
// without, the first frame only one file has is one ("frames": its number against "(none)").
inline DigestDifference compareDigests(const std::string& first, const std::string& second, bool commonFrames = false) {
  DigestDifference d;
  std::istringstream a(first), b(second);
  std::string lineA, lineB;
  for (int index = 1;; ++index) {
    const bool hasA = static_cast<bool>(std::getline(a, lineA));
    const bool hasB = static_cast<bool>(std::getline(b, lineB));
    if (!hasA && !hasB) return d;
    if (!hasA || !hasB) {
      if (commonFrames) return d;
      const auto words = digestWords(hasA ? lineA : lineB);
      const std::string frame = words.empty() ? std::to_string(index) : words[0].second;
      d.found = true;
      d.frame = std::atoi(frame.c_str());
      d.parts.push_back({"frames", hasA ? frame : "(none)", hasB ? frame : "(none)"});
      return d;
    }
    if (lineA == lineB) continue;
    d.found = true;
    const auto words = digestWords(lineA);
    d.frame = !words.empty() && words[0].first == "frame" ? std::atoi(words[0].second.c_str()) : index;
    d.parts = differingParts(lineA, lineB);
    return d;
  }
}

}  // namespace launcherrun
