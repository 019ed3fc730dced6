// The shell's calls on movies (seam::VivozuVE) answered
// by the movie wrapper: a movie is a VivozuVE, a character its swfcore::character.
#include <vector>

#include "menu/flash/VivozuVE.h"
#include "platform/hub/HubSeams.h"

namespace {

// Each call casts its untyped handles back and forwards to the wrapper, and a null movie makes it
// do nothing or return null or zeros. The casts check nothing, so a movie handle must have been
// made from a VivozuVE pointer and a character handle from a swfcore::character pointer. Inside
// namespace seam the plain name VivozuVE means the seam's class, hence ::VivozuVE for the wrapper.
VivozuVE* MovieOf(void* movie) { return static_cast<VivozuVE*>(movie); }
swfcore::character* CharacterOf(void* character) { return static_cast<swfcore::character*>(character); }

}  // namespace

namespace seam {

void* VivozuVE::Find(void* movie, const char* path) { return movie ? MovieOf(movie)->Find(path) : nullptr; }

// Reads the character's own matrix, relative to its parent, and passes the numbers on without
// converting units.
void VivozuVE::GetTranslation(void*, void* character, float* x, float* y) {
  const swfcore::character* ch = CharacterOf(character);
  *x = ch ? ch->get_matrix().m_[0][2] : 0.0f;
  *y = ch ? ch->get_matrix().m_[1][2] : 0.0f;
}

void VivozuVE::SetPosition(void* movie, void* character, int x, int y) {
  if (movie) MovieOf(movie)->SetPosition(CharacterOf(character), static_cast<float>(x), static_cast<float>(y));
}

void VivozuVE::GotoFrame(void* movie, void* character, const char* label, bool play) {
  if (movie) MovieOf(movie)->GotoFrame(CharacterOf(character), label, play);
}

void VivozuVE::GetController(void* movie, int controller, int* x, int* y) {
  *x = 0;
  *y = 0;
  // Checked here because the wrapper's GetController would answer for controller 0 instead. The
  // outputs are already 0 by then.
  if (!movie || controller < 0 || controller >= ::VivozuVE::kControllerCount) return;
  const ::VivozuVE::Cursor& cursor = MovieOf(movie)->GetController(controller).cursor;
  *x = static_cast<int>(cursor.x);
  *y = static_cast<int>(cursor.y);
}

void VivozuVE::GetRootSize(void* movie, float* width, float* height) {
  swfcore::root* stage = movie ? MovieOf(movie)->GetRoot() : nullptr;
  *width = stage ? static_cast<float>(stage->get_movie_width()) : 0.0f;
  *height = stage ? static_cast<float>(stage->get_movie_height()) : 0.0f;
}

void VivozuVE::Load(void* movie, const char* file) {
  if (movie) MovieOf(movie)->Load(file, nullptr);
}

void VivozuVE::SetViewport(void* movie, int x, int y, int width, int height) {
  if (movie) MovieOf(movie)->SetViewport(x, y, width, height);
}

void VivozuVE::Update(void* movie, int ms, bool catchUp) {
  if (movie) MovieOf(movie)->Update(ms, catchUp);
}

void VivozuVE::Render(void* movie) {
  if (movie) MovieOf(movie)->Render();
}

void VivozuVE::InvokeASCallback(void* movie, const char* path, const char* function, const char* const* args,
                                int count) {
  if (!movie) return;
  std::vector<swfcore::as_value> values;
  // A null args gives no values, whatever count says.
  for (int i = 0; args && i < count; ++i) values.emplace_back(args[i]);
  // Pointer and count both come from the vector, so they agree, and the values live until the call
  // returns.
  MovieOf(movie)->InvokeASCallback(path, function, values.empty() ? nullptr : values.data(),
                                   static_cast<int>(values.size()));
}

void VivozuVE::SetText(void* movie, const char* path, const char* text, bool html) {
  if (movie) MovieOf(movie)->SetText(path, text, html);
}

void VivozuVE::Unload(void* movie) {
  if (movie) MovieOf(movie)->Unload();
}

}  // namespace seam
