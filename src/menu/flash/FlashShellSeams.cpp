// The shell's, the camera's and the renderer's calls into the front end's Flash side: the
// Flash manager, its movies, the resume screen's movie and the loading screen.
#include <vector>

#include "game/camera/CameraSeams.h"
#include "game/render/RenderSeams.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/Loading.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"

namespace {

T_SWFManager* Manager() { return Game::GetSWFMgr(); }

::VivozuVE* MovieOf(void* movie) { return static_cast<::VivozuVE*>(movie); }
swfcore::character* CharacterOf(void* character) { return static_cast<swfcore::character*>(character); }

std::vector<swfcore::as_value> StringArgs(const char* const* args, int count) {
  std::vector<swfcore::as_value> values;
  for (int i = 0; args && i < count; ++i) values.push_back(swfcore::as_value(args[i] ? args[i] : ""));
  return values;
}

}  // namespace

namespace seam {

void SWFManager::SWFInit() { Manager()->SWFInit(); }
void SWFManager::SWFUninit() { Manager()->SWFUninit(); }
void SWFManager::SWFLoad() { Manager()->SWFLoad(); }
void SWFManager::SWFUnLoad(bool all) { Manager()->SWFUnLoad(all); }
bool SWFManager::SWFUpdate(int ms) { return Manager()->SWFUpdate(ms); }
void SWFManager::SWFRender(bool targets) { Manager()->SWFRender(targets); }
void SWFManager::SWFDispatchTouchEvent(eTouchEvents type, int x, int y, int pointer) {
  Manager()->SWFDispatchTouchEvent(type, x, y, pointer);
}
void SWFManager::SWFDispatchKeyEvent(bool pressed, int pad) { Manager()->SWFDispatchKeyEvent(pressed, pad); }
void SWFManager::SWFManageFlashState(bool afterCameraMove, bool all) {
  Manager()->SWFManageFlashState(afterCameraMove, all);
}
void SWFManager::SWFRelease3DRenderTargets(bool all) { Manager()->SWFRelease3DRenderTargets(all); }
void SWFManager::On3DLoad() { Manager()->On3DLoad(); }
void SWFManager::OnTransitionCamAnimEnd() { Manager()->OnTransitionCamAnimEnd(); }

void* SWFManager::GetFxByByFlashFile(int flashFile) {
  ::VivozuVE* movie = Manager()->GetFxByByFlashFile(flashFile);
  return movie;
}

void SWFManager::SWFInvokeASCallback(int flashFile, const char* path, const char* function, const char* const* args,
                                     int count) {
  std::vector<swfcore::as_value> values = StringArgs(args, count);
  Manager()->SWFInvokeASCallback(flashFile, path, function, values.data(), static_cast<int>(values.size()));
}

void* VivozuVE::Find(void* movie, const char* path) { return movie ? MovieOf(movie)->Find(path) : nullptr; }

void VivozuVE::GetTranslation(void*, void* character, float* x, float* y) {
  *x = character ? CharacterOf(character)->get_matrix().m_[0][2] : 0.0f;
  *y = character ? CharacterOf(character)->get_matrix().m_[1][2] : 0.0f;
}

void VivozuVE::SetPosition(void* movie, void* character, int x, int y) {
  if (movie && character) MovieOf(movie)->SetPosition(CharacterOf(character), static_cast<float>(x), static_cast<float>(y));
}

void VivozuVE::GotoFrame(void* movie, void* character, const char* label, bool play) {
  if (movie && character) MovieOf(movie)->GotoFrame(CharacterOf(character), label, play);
}

void VivozuVE::GetController(void* movie, int controller, int* x, int* y) {
  *x = *y = 0;
  if (!movie || controller < 0 || controller >= ::VivozuVE::kControllerCount) return;
  const ::VivozuVE::Cursor& cursor = MovieOf(movie)->GetController(controller).cursor;
  *x = static_cast<int>(cursor.x);
  *y = static_cast<int>(cursor.y);
}

void VivozuVE::GetRootSize(void* movie, float* width, float* height) {
  swfcore::root* root = movie ? MovieOf(movie)->GetRoot() : nullptr;
  *width = root ? static_cast<float>(root->get_movie_width()) : 0.0f;
  *height = root ? static_cast<float>(root->get_movie_height()) : 0.0f;
}

void* VivozuVE::ResumeMovie() {
  static swfcore::FlashFX resume;
  ::VivozuVE* movie = &resume;
  return movie;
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
  std::vector<swfcore::as_value> values = StringArgs(args, count);
  MovieOf(movie)->InvokeASCallback(path, function, values.data(), static_cast<int>(values.size()));
}
void VivozuVE::SetText(void* movie, const char* path, const char* text, bool html) {
  if (movie) MovieOf(movie)->SetText(path, text, html);
}
void VivozuVE::Unload(void* movie) {
  if (movie) MovieOf(movie)->Unload();
}

void Loading::Start(bool race) { ::Loading::Start(race); }
void Loading::Stop() { ::Loading::Stop(); }
void Loading::DisplayFrame() { ::Loading::DisplayFrame(); }

void CameraWorld::SWFOnTransitionCamAnimBegin() { Manager()->OnTransitionCamAnimBegin(); }

void* Showcase::LoadedMovie(int flashFile) {
  ::VivozuVE* movie = Manager()->GetFxByByFlashFile(flashFile);
  return movie;
}
void* Showcase::Find(void* movie, void* from, const char* path) {
  if (!movie) return nullptr;
  return from ? MovieOf(movie)->Find(path, CharacterOf(from)) : MovieOf(movie)->Find(path);
}
bool Showcase::IsVisible(void*, void* character) { return character && CharacterOf(character)->get_visible(); }
float Showcase::GetAlpha(void* movie, void* character) {
  return movie && character ? MovieOf(movie)->GetAlpha(CharacterOf(character)) : 0.0f;
}

}  // namespace seam
