// Writes the sample data folder that the launcher runs the game on: the smallest
// set of files on which each built subsystem shows what it does.
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "game/sound/Audio.h"
#include "io/SObfuscationScheme.h"
#include "support/AssetMapWriter.h"
#include "support/CarSceneWriter.h"
#include "support/CareerSample.h"
#include "support/DefaultEffectsWriter.h"
#include "support/EngineSoundSetsWriter.h"
#include "support/GameEffectsWriter.h"
#include "support/OnlineSamples.h"
#include "support/ParticleEmitterRecords.h"
#include "support/PostEffectSamples.h"
#include "support/game/CarEffectScenes.h"
#include "support/game/TrafficSample.h"
#include "support/GfntWriter.h"
#include "support/FontFileSamples.h"
#include "support/MenuSamples.h"
#include "support/SwfcoreEffectsWriter.h"
#include "support/AbcSample.h"
#include "support/AnimatedAssetWriter.h"
#include "support/SampleSounds.h"
#include "support/ScriptSample.h"
#include "support/ShadowVolumeEffectWriter.h"
#include "support/StringPackWriter.h"
#include "support/TempDataFolder.h"
#include "support/TextSample.h"
#include "support/WavWriter.h"
#include "support/WmnWriter.h"
#include "support/game/SampleLevelObjects.h"
#include "support/game/SampleTrackScene.h"
#include "support/game/MenuRoomSamples.h"
#include "support/game/TrackSamples.h"
#include "support/game/WeatherTextures.h"
#include "support/game/TrailTextures.h"
#include "support/scene/SampleScene.h"

namespace {

bool makeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  std::fprintf(stderr, "mkdata: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

const int kRate = 22050;

// frames of a note: harmonics of a base frequency under a short attack and release, the
// same on every channel.
std::vector<int16_t> note(int frames, int channels, double frequency, double amplitude, int harmonics = 1) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
  const double kTwoPi = 6.283185307179586;
  for (int i = 0; i < frames; ++i) {
    double value = 0.0;
    for (int h = 1; h <= harmonics; ++h) value += std::sin(kTwoPi * frequency * h * i / kRate) / h;
    const double edge = std::fmin(1.0, std::fmin(i, frames - 1 - i) / 200.0);
    const int16_t sample = static_cast<int16_t>(amplitude * edge * value / harmonics);
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i) * channels + c] = sample;
  }
  return samples;
}

bool writeWavSound(const std::string& audio, int id, const std::vector<int16_t>& samples, int channels) {
  kestrtest::WavLayout layout;
  layout.channels = static_cast<uint16_t>(channels);
  layout.sampleRate = kRate;
  layout.blockAlign = static_cast<uint16_t>(2 * channels);
  layout.data.push_back(kestrtest::pcm16Bytes(samples));
  kestrtest::writeWholeFile(audio + Audio::AUDIO_FILENAME[id], kestrtest::writeWav(layout));
  return true;
}

// The win music, played once as the win page opens and heard while it shows: a rising
// fanfare, a held note, a march tune of half-second notes over two bars and a long last
// note: twelve seconds in all, one note a segment.
std::vector<std::vector<int16_t>> winTune() {
  const double g = 392.0;  // G4
  std::vector<std::vector<int16_t>> segments;
  for (double step : {1.0, 1.25, 1.5, 2.0}) segments.push_back(note(kRate / 4, 1, g * step, 8000.0, 3));
  segments.push_back(note(kRate, 1, g * 2.0, 8000.0, 3));
  const double tune[] = {1.5, 1.25, 1.5, 2.0, 1.6875, 1.5, 1.25, 1.125, 1.0, 1.25, 1.5, 1.6875, 2.0, 1.875, 2.0, 2.25};
  for (double step : tune) segments.push_back(note(kRate / 2, 1, g * step, 7000.0, 3));
  segments.push_back(note(2 * kRate, 1, g * 2.0, 7000.0, 3));
  return segments;
}

// The "Audio" folder: the title and loading music, the menu and interface sounds, the
// countdown voices, the sample game sounds, the race music and voice-overs and the six
// music containers; every other row
// stays absent, so its handle stays empty.
bool writeAudio(const std::string& folder) {
  const std::string audio = folder + "Audio/";
  if (!makeFolder(audio)) return false;
  // Music: a phrase of stereo notes each, different scales.
  const struct {
    int id;
    double base;
  } music[] = {{602, 261.63}, {606, 196.0}};
  const double steps[] = {1.0, 1.25, 1.5, 2.0, 1.5, 1.25};
  for (const auto& m : music) {
    std::vector<int16_t> phrase;
    for (double step : steps) {
      const std::vector<int16_t> part = note(kRate / 3, 2, m.base * step, 7000.0, 3);
      phrase.insert(phrase.end(), part.begin(), part.end());
    }
    writeWavSound(audio, m.id, phrase, 2);
  }
  // Menu and interface sounds: short blips, each its own pitch.
  for (int id = 607; id <= 629; ++id) writeWavSound(audio, id, note(kRate / 8, 1, 500.0 + 40.0 * (id - 607), 9000.0, 2), 1);
  // Countdown voices: three low beeps and a high one.
  for (int id = 631; id <= 634; ++id)
    writeWavSound(audio, id, note(kRate / 4, 1, id == 634 ? 880.0 : 440.0, 10000.0, 4), 1);
  // The engine loops of the sample engine-sound sets, each recorded at its reference RPM,
  // the gear-change and turbo sounds, the effects and ambiences and the crash cameras.
  for (const kestrtest::SampleSound& s : kestrtest::sampleGameSounds())
    kestrtest::writeWholeFile(audio + Audio::AUDIO_FILENAME[s.id], kestrtest::sampleSoundWav(s));
  // The race music tracks and the voice-overs.
  for (const std::vector<kestrtest::SampleSound>& set : {kestrtest::sampleRaceMusic(), kestrtest::sampleVoices()})
    for (const kestrtest::SampleSound& s : set)
      kestrtest::writeWholeFile(audio + Audio::AUDIO_FILENAME[s.id], kestrtest::sampleSoundWav(s));
  // The containers: sequences of short segments.
  const struct {
    int id;
    double base;
    int count;
  } containers[] = {{56, 330.0, 2}, {57, 392.0, 2}, {58, 440.0, 2}, {59, 523.25, 3}, {605, 220.0, 3}};
  for (const auto& c : containers) {
    std::vector<std::vector<int16_t>> segments;
    for (int i = 0; i < c.count; ++i) segments.push_back(note(kRate / 4, 1, c.base * (1.0 + 0.25 * i), 8000.0, 2));
    kestrtest::writeWholeFile(audio + Audio::AUDIO_FILENAME[c.id],
                              kestrtest::writeWmn(kestrtest::simpleWmn(segments, 1, kRate)));
  }
  kestrtest::writeWholeFile(audio + Audio::AUDIO_FILENAME[604], kestrtest::writeWmn(kestrtest::simpleWmn(winTune(), 1, kRate)));
  return true;
}

// "sample.fnt": a bitmap font of the printable ASCII codes, white pixels whose alpha is
// DejaVu Sans's coverage at 16 pixels, in cells of 16 × 20 with the baseline at row 15 and
// the pen origin at column 1.
bool writeSampleBitmapFont(const std::string& folder) {
  const char* source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  if (FT_New_Face(library, source, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, 16) != 0) {
    std::fprintf(stderr, "mkdata: cannot read %s\n", source);
    FT_Done_FreeType(library);
    return false;
  }
  const int width = 16, height = 20, baseline = 15, origin = 1;
  kestrtest::GfntWriter font(width, height);
  font.baseline = baseline;
  font.fontHeight = 16;
  font.spacing = 0;
  font.firstCode = 32;
  for (FT_ULong code = 32; code <= 126; ++code) {
    std::vector<kestrtest::GfntPixel> pixels(width * height, kestrtest::GfntPixel{255, 255, 255, 0});
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
      font.addEmpty();
      continue;
    }
    const FT_GlyphSlot slot = face->glyph;
    for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
      for (unsigned x = 0; x < slot->bitmap.width; ++x) {
        const int cx = origin + slot->bitmap_left + static_cast<int>(x);
        const int cy = baseline - slot->bitmap_top + static_cast<int>(y);
        if (cx < 0 || cx >= width || cy < 0 || cy >= height) continue;
        pixels[cy * width + cx][3] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
      }
    }
    const int advance = static_cast<int>(slot->advance.x / 64);
    font.addGlyph(origin, static_cast<uint16_t>(origin + advance - 1), pixels);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  kestrtest::writeWholeFile(folder + "sample.fnt", font.write());
  return true;
}

// The sample track's level objects: "sample_objects.bin", the level object file the track
// pack carries as its sub-file 1, and the models and textures its records name.
void writeSampleLevelObjects(const std::string& folder) {
  const kestrtest::SampleTrackGeometry track;
  kestrtest::writeWholeFile(folder + "sample_objects.bin", kestrtest::sampleLevelObjectBytes(track));
  for (const kestrtest::SSampleLevelFile& file : kestrtest::sampleLevelObjectFiles())
    kestrtest::writeWholeFile(folder + file.Name, file.Bytes);
  // The race's cut-scene models: orbit, start, countdown, the two outros and the ranks.
  for (const kestrtest::SExtraModel& model : kestrtest::extraModels())
    kestrtest::writeWholeFile(folder + model.File, kestrtest::extraModelBytes(model));
}

// The sample track (track id 1) with its level zip, collision, nitro line and extra scenes,
// its textures and minimap set, the car shadow and the garage backdrop. Its pack takes the
// first name of the game's track table ("Alps.track"): the catalogue opens only those
// names, and the scenes' names follow the pack's.
bool writeSampleTrackFiles(const std::string& folder) {
  if (kestrtest::writeSampleTrack(folder, "Alps", 1)) return true;
  std::fprintf(stderr, "mkdata: cannot write the sample track into %s (is zip installed?)\n", folder.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdata <data folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!makeFolder(folder)) return 1;
  // The asset-name map the game registers at start; the sample data keeps every file
  // under its own name, so the map holds no lines.
  kestrtest::writeWholeFile(folder + "file000000.dat",
                            kestrtest::writeAssetMap({}, strova::io::SObfuscationScheme::Key));
  writeSampleLevelObjects(folder);
  // The sample track's collision scene (floor, walls, gate, shortcut and ramp of one road
  // loop) and, until the track pack carries its level scene, the level nodes the
  // collision store and the navigation lines read from it.
  const kestrtest::SampleTrackGeometry track;
  kestrtest::writeWholeFile(folder + "sampleCol.bdae", kestrtest::sampleCollisionSceneBytes(track));
  kestrtest::writeWholeFile(folder + "sample_lines.bdae", kestrtest::sampleLevelSceneBytes(track));
  // The weather's drop texture and its rain and snow splash strips.
  for (const kestrtest::SWeatherTexture& texture : kestrtest::weatherTextures())
    kestrtest::writeWholeFile(folder + texture.Name, texture.Bytes);
  // The trails' skid-mark, adrenaline skid-mark and nitro streak textures.
  for (const kestrtest::STrailTexture& texture : kestrtest::trailTextures())
    kestrtest::writeWholeFile(folder + texture.Name, texture.Bytes);
  // A small XML scene: a group of mesh nodes and a camera, as the scene manager saves them.
  kestrtest::writeWholeFile(folder + "sample_scene.xml", kestrtest::sampleSceneXml());
  // The built-in renderers' effects and the GLSL sources they name.
  if (!kestrtest::writeDefaultEffects(folder)) {
    std::fprintf(stderr, "mkdata: cannot read the shader sources in %s\n",
                 kestrtest::defaultEffectShaderSourceFolder().c_str());
    return 1;
  }
  // The shared material of stencil shadow volumes and its GLSL sources.
  if (!kestrtest::writeShadowVolumeEffect(folder)) {
    std::fprintf(stderr, "mkdata: cannot read the shadow volume shaders in %s\n",
                 kestrtest::defaultEffectShaderSourceFolder().c_str());
    return 1;
  }
  // The game's effects added to every renderer of its scene files, with their GLSL.
  if (!kestrtest::writeGameEffects(folder)) {
    std::fprintf(stderr, "mkdata: cannot read the game's effect shaders in %s\n",
                 kestrtest::defaultEffectShaderSourceFolder().c_str());
    return 1;
  }
  // The post-effect chain's effects and lens scene, the lens's normal map and the flare
  // atlas.
  if (!kestrtest::writePostEffectFiles(folder)) {
    std::fprintf(stderr, "mkdata: cannot read the post effects' shaders in %s\n",
                 kestrtest::defaultEffectShaderSourceFolder().c_str());
    return 1;
  }
  // The Flash player's blend-mode effect and its GLSL sources.
  if (!kestrtest::writeSwfcoreEffects(folder)) {
    std::fprintf(stderr, "mkdata: cannot read the Flash player's shaders in %s\n",
                 kestrtest::defaultEffectShaderSourceFolder().c_str());
    return 1;
  }
  if (!writeAudio(folder)) return 1;
  // The engine-sound sets 0 to 10 over the sample engine loops.
  kestrtest::writeWholeFile(folder + "EngineSoundSets.bin", kestrtest::sampleEngineSoundSets());
  if (!writeSampleTrackFiles(folder)) return 1;
  // The garage walk's room and the unlock screen's scene.
  kestrtest::writeWholeFile(folder + "NewGarage.bdae", kestrtest::newGarageSceneBytes());
  kestrtest::writeWholeFile(folder + "unlock.bdae", kestrtest::unlockSceneBytes());
  // The online client's local configuration: a sample game identifier, and the
  // configuration service on this machine, so that no run reaches beyond loopback.
  kestrtest::writeWholeFile(folder + "oconf.bar", [] {
    const std::string text = kestrtest::onlineConfigText(1, "127.0.0.1");
    return std::vector<unsigned char>(text.begin(), text.end());
  }());
  // The career: the car packs (info and texts), the traffic packs and the cup and event tables.
  if (!kestrtest::writeCareerSample(folder)) {
    std::fprintf(stderr, "mkdata: cannot write the career sample into %s\n", folder.c_str());
    return 1;
  }
  // The sample traffic car (model 1, which the sample track's traffic line asks for) with
  // its body scene as the object sub-file.
  kestrtest::writeWholeFile(folder + "hatch.traffic", kestrtest::sampleTrafficPack());
  // The sample race car's scene files, textures and decal sheets for the Tesla, the first
  // owned car.
  kestrtest::writeSampleCarFiles(folder, "Tesla_Roadster_2010");
  // The other cars, the opponents' and the ones a player buys for the garage, each with
  // body textures of its own (smaller ones) so that parked beside the Tesla it keeps its paint.
  for (const kestrtest::SampleCar& car : kestrtest::sampleCars())
    if (std::string(car.stem) != "Tesla_Roadster_2010")
      kestrtest::writeSampleCarFiles(folder, car.stem, kestrtest::kSampleCarScale, car.stem, 128);
  // A bitmap font file for the Flash player's bitmap glyph provider.
  if (!writeSampleBitmapFont(folder)) return 1;
  // A movie whose frame script calls every built-in global and class member and traces
  // the results.
  const std::vector<unsigned char> script_sample = kestrtest::writeScriptSampleSwf();
  if (script_sample.empty()) {
    std::fprintf(stderr, "mkdata: the script sample does not compile\n");
    return 1;
  }
  kestrtest::writeWholeFile(folder + "script_sample.swf", script_sample);
  // The movie the sample's MovieClipLoader and loadMovie load.
  const std::vector<unsigned char> script_loaded = kestrtest::writeScriptLoadedSwf();
  if (script_loaded.empty()) {
    std::fprintf(stderr, "mkdata: the loaded script sample does not compile\n");
    return 1;
  }
  kestrtest::writeWholeFile(folder + "script_loaded.swf", script_loaded);
  // A movie whose main timeline is bound to an ActionScript 3 class.
  kestrtest::writeWholeFile(folder + "abc_sample.swf", kestrtest::writeAbcSampleSwf());
  // A movie of text fields: a static text, an input field bound to a variable, an HTML
  // field with an inline picture, a glowing and a shadowed field, and a script that sets
  // their texts and formats.
  const std::vector<unsigned char> text_sample =
      kestrtest::writeTextSampleSwf("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (text_sample.empty()) {
    std::fprintf(stderr, "mkdata: the text sample cannot be written\n");
    return 1;
  }
  kestrtest::writeWholeFile(folder + "text_sample.swf", text_sample);
  // The string packs: the labels "ID.bar" and the nine languages' texts.
  kestrtest::writeStringPackSamples(folder);
  // The menu and HUD movies of the Flash file table.
  if (!kestrtest::writeMenuSamples(folder)) {
    std::fprintf(stderr, "mkdata: a menu movie's script does not compile\n");
    return 1;
  }
  // The menus' font files (the font table's names), from the installed Debian fonts.
  if (!kestrtest::writeMenuFontFiles(folder)) {
    std::fprintf(stderr, "mkdata: a menu font is missing (ttf-bitstream-vera, fonts-nanum, fonts-wqy-zenhei)\n");
    return 1;
  }
  // Particle effects: a newer smoke emitter under a gravity force and a classic spark
  // emitter, each under a node of its own.
  kestrtest::writeWholeFile(folder + "sample_fx.bdae", kestrtest::particleAssetBytes(kestrtest::sampleEffects()));
  // The race cars' effect scenes: wheel smoke, debris and sparks, the nitro fire, the nitro
  // stages, the crash effects and the wall crash scene.
  for (const auto& scene : kestrtest::carEffectScenes()) kestrtest::writeWholeFile(folder + scene.first, scene.second);
  return 0;
}
