// Movies whose root frame script works on clips placed by the timeline: the root holds
// "mc" (a three-frame sprite labelled "first", "second", "third", exported as "Ball") at
// depth 1 and "other" (a two-frame sprite, not exported) at depth 2, both playing; the
// script runs in the first of the root's two frames.
//
//   std::vector<SwfTag> tags = clipMovieTags(compiler.compile("mc.gotoAndStop(2);"));
#pragma once

#include <string>
#include <vector>

#include "SwfWriter.h"

namespace kestrtest {

// Sprite ids of the movie.
constexpr int kClipMovieBall = 1;
constexpr int kClipMovieOther = 2;

SwfTag frameLabelTag(const std::string& label);
SwfTag exportTag(int id, const std::string& name);
// The movie's tags (no end tag) with code as the root's first-frame action block.
std::vector<SwfTag> clipMovieTags(const std::vector<unsigned char>& code);

}  // namespace kestrtest
