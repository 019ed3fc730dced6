// Loading on tasks: the data streams into the texture on the task that runs the loader
// functor, the bind happens on the render thread's graphics task handler.
#include "io/IReadFile.h"
#include "task/CCpuGraphicsTask.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace video {

CTextureManager::SImageLoaderTask::SImageLoaderTask(CTextureManager* manager,
                                                    const boost::intrusive_ptr<IImageLoader>& loader,
                                                    io::IReadFile* file, const boost::intrusive_ptr<ITexture>& texture,
                                                    const STextureDesc& desc, bool bind, bool wait)
    : Manager(manager),
      Loader(loader),
      File(file ? file->clone(true) : nullptr),
      Texture(texture),
      Desc(desc),
      Bind(bind),
      Wait(wait) {}

CTextureManager::SImageLoaderTask::SImageLoaderTask(const SImageLoaderTask& other)
    : Manager(other.Manager),
      Loader(other.Loader),
      File(other.File),
      Texture(other.Texture),
      Desc(other.Desc),
      Bind(other.Bind),
      Wait(other.Wait) {
  if (File) File->grab();
}

CTextureManager::SImageLoaderTask::~SImageLoaderTask() {
  if (File) File->drop();
}

void CTextureManager::SImageLoaderTask::operator()() {
  if (File && Loader && Texture) {
    Loader->loadTextureData(File, Texture, Desc, nullptr, 0xFFFFFFFFu);
    if (Texture->isBound() && Texture->getClientData() && Bind) {
      // Deleted by the task system once it ran.
      task::CCpuGraphicsTask* bindTask = new task::CCpuGraphicsTask(SBindTextureTask(Manager, Texture, true), true);
      bindTask->push();
    } else if (!Texture->isBound() && Wait) {
      task::CCpuGraphicsTask bindTask(SBindTextureTask(Manager, Texture, Bind), false);
      bindTask.push();
      bindTask.wait(0);
    }
  }
  if (File) File->drop();
  File = nullptr;
}

void CTextureManager::SBindTextureTask::operator()() {
  Texture->bind(ReleaseClientCopy);
  Texture->setDataReady();
}

}  // namespace video
}  // namespace strova
