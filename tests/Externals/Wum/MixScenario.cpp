/*
 * Plays one scenario of sources, a listener and steps in two ways and returns lists of integers
 * from each. runModel writes the scenario as JSON, feeds it to a Python script and parses the
 * printed lists. runDriver makes the same settings and steps through calls on the driver. There,
 * only fill, free and offset steps add a list, in step order.
 */
#include "MixScenario.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace wumtest {

namespace {

// Writes a trailing comma, so another member must follow; json therefore writes the listener's
// last vector by hand.
void putVec(std::ostringstream& out, const char* name, const float* v) {
  out << "\"" << name << "\":[" << v[0] << "," << v[1] << "," << v[2] << "],";
}

// Parses the model's answer: a list of lists of integers.
std::vector<std::vector<int>> parseLists(const std::string& text) {
  std::vector<std::vector<int>> out;
  // The first bracket opens the outer list, and the loop then takes one inner list at a time:
  // [[1,2],[3]] gives {1,2} and {3}. Text without a bracket gives an empty result.
  size_t i = text.find('[');
  if (i == std::string::npos) return out;
  ++i;
  while (i < text.size()) {
    size_t open = text.find('[', i);
    if (open == std::string::npos) break;
    size_t close = text.find(']', open);
    std::vector<int> list;
    const char* p = text.c_str() + open + 1;
    const char* end = text.c_str() + close;
    while (p < end) {
      char* next;
      long v = std::strtol(p, &next, 10);
      // No number starts here, as at a comma, so one character is skipped; without this step the
      // loop would not advance.
      if (next == p) {
        ++p;
        continue;
      }
      list.push_back(static_cast<int>(v));
      p = next;
    }
    out.push_back(std::move(list));
    i = close + 1;
  }
  return out;
}

}  // namespace

std::vector<int16_t> sineFrames(int frames, int channels, double hz, int rate, double amplitude) {
  std::vector<int16_t> out;
  for (int i = 0; i < frames; ++i) {
    double s = amplitude * std::sin(2.0 * M_PI * hz * i / rate);
    // Samples are interleaved by frame. Channel 0 carries the sine and any other channel its
    // negative, so swapping left and right changes the data. The amplitude must keep values within
    // 16 bits.
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<int16_t>(c == 0 ? s : -s));
  }
  return out;
}

std::string MixScenario::json() const {
  std::ostringstream out;
  // Nine significant digits are enough to carry a float through text and back unchanged.
  out.precision(9);
  out << "{\"sources\":[";
  for (size_t i = 0; i < m_sources.size(); ++i) {
    const MixSourceSpec& s = m_sources[i];
    out << (i ? "," : "") << "{\"channels\":" << s.channels << ",\"rate\":" << s.rate << ",\"buffers\":" << s.buffers
        << ",\"relative\":" << s.relative << ",";
    putVec(out, "pos", s.pos);
    putVec(out, "vel", s.vel);
    putVec(out, "dir", s.dir);
    out << "\"ref\":" << s.ref << ",\"roll\":" << s.roll << ",\"inner\":" << s.inner << ",\"outer\":" << s.outer
        << ",\"outerGain\":" << s.outerGain << ",\"max\":" << s.max << "}";
  }
  out << "],\"listener\":{";
  putVec(out, "pos", listener.pos);
  putVec(out, "vel", listener.vel);
  putVec(out, "fwd", listener.fwd);
  out << "\"up\":[" << listener.up[0] << "," << listener.up[1] << "," << listener.up[2] << "]},";
  out << "\"doppler\":" << listener.doppler << ",\"speed\":" << listener.speed << ",\"model\":" << listener.model
      << ",\"steps\":[";
  for (size_t i = 0; i < m_steps.size(); ++i) {
    const Step& st = m_steps[i];
    // The field n goes out under two names because its meaning depends on the step: fill takes it
    // as frames, and free passes it to FreeDisposableData.
    out << (i ? "," : "") << "{\"op\":\"" << st.op << "\",\"src\":" << st.src << ",\"n\":" << st.n
        << ",\"bytes\":" << st.n << ",\"v\":" << st.v << ",\"data\":[";
    for (size_t k = 0; k < st.data.size(); ++k) out << (k ? "," : "") << st.data[k];
    out << "]}";
  }
  out << "]}";
  return out.str();
}

std::vector<std::vector<int>> MixScenario::runModel() const {
  std::string dir = std::string(KESTR_BINARY_DIR) + "/tests";
  // mkstemp replaces the X characters in this array with the name it chose, so it must be writable
  // and is used again for the command and the removal.
  char name[] = "/tmp/wum_mix_XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return {};
  std::string text = json();
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    close(fd);
    return {};
  }
  close(fd);
  // popen gives a pipe in one direction only; it is used for the answer, so the scenario reaches
  // the script as a redirected file.
  std::string command = std::string("/usr/bin/python3 ") + KESTR_SOURCE_DIR +
                        "/tests/Externals/Wum/tools/mix_model.py < " + name;
  FILE* pipe = popen(command.c_str(), "r");
  std::string answer;
  if (pipe) {
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) answer.append(buffer, n);
    pclose(pipe);
  }
  // Removed only after pclose has waited for the command, which reads the file.
  unlink(name);
  // If the command could not start or printed nothing, the answer is empty and so is the result.
  return parseLists(answer);
}

// Applies the listener settings first, then creates the sources in the order of m_sources, because
// steps name a source by its index there. An operation it does not know is passed over without a
// result.
std::vector<std::vector<int>> MixScenario::runDriver(wum::DriverAndroid& driver) {
  float dop = listener.doppler, speed = listener.speed;
  int model = listener.model;
  float orientation[6] = {listener.fwd[0], listener.fwd[1], listener.fwd[2], listener.up[0], listener.up[1], listener.up[2]};
  driver.Set3DParameter(0, &dop);
  driver.Set3DParameter(1, &speed);
  driver.Set3DParameter(2, &model);
  driver.Set3DParameter(3, listener.pos);
  driver.Set3DParameter(4, listener.vel);
  driver.Set3DParameter(5, orientation);
  std::vector<wum::DriverSourceInterface*> sources;
  for (MixSourceSpec& s : m_sources) {
    wum::TrackParams params{s.channels, s.rate, 16, 0};
    wum::DriverSourceInterface* source = driver.CreateDriverSource(&params, &s.buffers, 0);
    if (!source) return {};
    source->Set3DParameter(0, &s.relative);
    source->Set3DParameter(1, &s.max);
    source->Set3DParameter(2, &s.ref);
    source->Set3DParameter(3, &s.roll);
    source->Set3DParameter(4, &s.inner);
    source->Set3DParameter(5, &s.outer);
    source->Set3DParameter(6, &s.outerGain);
    source->Set3DParameter(8, s.pos);
    source->Set3DParameter(9, s.vel);
    source->Set3DParameter(10, s.dir);
    sources.push_back(source);
  }
  std::vector<std::vector<int>> results;
  for (Step& st : m_steps) {
    // Without sources this is null, so such a scenario may hold only fill steps; the other
    // operations call through it.
    wum::DriverSourceInterface* src = sources.empty() ? nullptr : sources[static_cast<size_t>(st.src)];
    if (st.op == "fill") {
      // Two samples per frame: the driver mixes stereo, so 100 frames give a list of 200 values.
      std::vector<short> block(static_cast<size_t>(st.n) * 2, 0);
      driver.FillBuffer(block.data(), st.n);
      results.emplace_back(block.begin(), block.end());
    } else if (st.op == "upload") {
      // The driver is given a pointer into the scenario's own copy, which remains after this step
      // ends. The length is in bytes, two per sample.
      m_kept.push_back(st.data);
      src->UploadData(m_kept.back().data(), static_cast<int>(m_kept.back().size() * 2));
    } else if (st.op == "play") {
      src->Play();
    } else if (st.op == "pause") {
      src->Pause();
    } else if (st.op == "stop") {
      src->Stop();
    } else if (st.op == "gain") {
      src->SetGain(st.v);
    } else if (st.op == "pitch") {
      src->SetPitch(st.v);
    } else if (st.op == "free") {
      // Both start at -1, so a value the call does not set shows up as -1 in the result.
      int slots = -1, bytes = -1;
      src->FreeDisposableData(st.n, slots, bytes);
      results.push_back({slots, bytes});
    } else if (st.op == "offset") {
      results.push_back({src->GetByteOffset()});
    }
  }
  for (wum::DriverSourceInterface* source : sources) driver.DestroyDriverSource(source);
  return results;
}

}  // namespace wumtest
