// The terrain's per-frame index rewrite: every patch of a 257 x 257 grid at level 0, written
// straight into the mapped index buffer with the stitching lookups, against a plain memcpy
// of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "io/CMemoryWriteFile.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CTerrainSceneNode.h"
#include "video/image/CImage.h"
#include "video/image/IImageWriter.h"
#include "video/null/CNullDriver.h"

using namespace strova;

namespace {

// Builds one terrain from a generated heightmap and times the rewriting of its indices against
// copying as many bytes. The constructor encodes an image as PNG in memory, loads it as the
// heightmap, sets every patch to level 0 and runs the index calculation once to learn how many
// bytes it yields. That size then sets the two copy buffers and the throughput figures. Both
// benchmarks share the one fixture, so the fill must come before either is timed.
struct Fixture {
  Fixture() {
    driver = new video::CNullDriver(static_cast<IDevice*>(nullptr));
    driver->onResize(core::dimension2d<int>(320, 240));
    fileSystem = io::createFileSystem();
    manager = new scene::CSceneManager(driver, fileSystem, nullptr, nullptr);
    boost::intrusive_ptr<video::CImage> image(new video::CImage(video::EPF_R8G8B8A8, core::dimension2d<int>(257, 257)));
    unsigned char* p = static_cast<unsigned char*>(image->getData());
    // A fixed pattern, the same on every run. The shifted term changes it every 512 bytes: byte 0
    // is 0 and byte 512 is 1, where i * 13 alone would repeat every 256.
    for (int i = 0; i < 257 * 257 * 4; ++i) p[i] = static_cast<unsigned char>((i * 13) ^ (i >> 9));
    io::CMemoryWriteFile* png = new io::CMemoryWriteFile(1 << 16);
    video::IImageWriter* writer = video::createImageWriterPNG();
    writer->writeImage(png, image, 0);
    writer->drop();
    // Copied out before the drop below, which gives up the file that owns the buffer.
    bytes.assign(png->getBuffer(), png->getBuffer() + png->getBufferSize());
    png->drop();
    terrain = new scene::CTerrainSceneNode(fileSystem, -1, 0x60003, 5, scene::ETPS_17, core::vector3df(0, 0, 0),
                                           core::quaternion(), core::vector3df(1, 1, 1));
    manager->getRootSceneNode()->addChild(terrain);
    // Gives up the creator's reference; the scene's root node keeps the terrain alive.
    terrain->drop();
    io::IReadFile* file = fileSystem->createMemoryReadFile(bytes.data(), static_cast<int>(bytes.size()), "bench.png", false);
    loaded = terrain->loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
    file->drop();
    terrain->setCurrentLODOfPatches(0);
    // The index count is read just below, so the calculation has to run first, after the level is
    // set.
    terrain->preRenderIndicesCalculations();
    const video::CPrimitiveStream& primitives = terrain->getRenderBuffer()->getPrimitiveStream();
    indexBytes = static_cast<size_t>(terrain->getIndicesToRender()) *
                 video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(primitives.IndexType));
    // Filling both buffers touches their memory, so first-use page faults stay out of the timed
    // copy.
    source.assign(indexBytes, 1);
    target.assign(indexBytes, 0);
  }
  video::CNullDriver* driver;
  boost::intrusive_ptr<io::IFileSystem> fileSystem;
  scene::CSceneManager* manager;
  scene::CTerrainSceneNode* terrain;
  std::vector<unsigned char> bytes, source, target;
  size_t indexBytes = 0;
  bool loaded = false;
};

// Built on the first call and shared from then on.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_TerrainLevel0Indices(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.loaded) {
    state.SkipWithError("the heightmap did not load");
    return;
  }
  for (auto _ : state) {
    // Nothing in the loop changes a level, so each pass does the same work.
    f.terrain->preRenderIndicesCalculations();
    benchmark::DoNotOptimize(f.terrain->getIndicesToRender());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.indexBytes));
}

void BM_MemcpyOfTheSameBytes(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    std::memcpy(f.target.data(), f.source.data(), f.indexBytes);
    // Together with the clobber below, this makes the copy count as observed, or the compiler
    // could drop it.
    benchmark::DoNotOptimize(f.target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.indexBytes));
}

BENCHMARK(BM_TerrainLevel0Indices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOfTheSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_TerrainLevel0Indices", "BM_MemcpyOfTheSameBytes"}});
}
