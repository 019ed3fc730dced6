// Music: a fixed track, or race tracks drawn from the manager's own generator so that a new
// track is never one of the last three.
#include "game/sound/SoundManager.h"

#include "os/RandomSources.h"

namespace {

// Race tracks are 590 to 601. DrawRaceTrack adds the generator's high half modulo 12 to this base,
// so a high half of 1000 gives 590 + 4 = 594.
const int kFirstRaceTrack = 590;
const int kRaceTrackCount = 12;
const size_t kRecentTracks = 3;

strova::os::RandomDraws s_draws("music");
[[maybe_unused]] const bool s_drawsListed = strova::os::listRandomDraws(&s_draws);

bool PlaysOnce(int track) { return track == 604 || track == 605; }

}  // namespace

int SoundManager::DrawRaceTrack() {
  for (;;) {
    m_randomSeed = m_randomSeed * 1664525u + 1013904223u;
    m_randomSeed = m_randomSeed * 1664525u + 1013904223u;
    s_draws.count(2);
    const int track = kFirstRaceTrack + static_cast<int>((m_randomSeed >> 16) % kRaceTrackCount);
    bool recent = false;
    for (int played : m_recentTracks)
      if (played == track) recent = true;
    if (recent) continue;
    // Dropping the oldest first keeps the list at three, newest in front, so nine of the twelve
    // tracks stay free and the redraw loop can end.
    if (m_recentTracks.size() >= kRecentTracks) m_recentTracks.pop_back();
    m_recentTracks.push_front(track);
    return track;
  }
}

void SoundManager::SetMusicPlaying(bool on) {
  const uint8_t value = on ? 1 : 0;
  if (value == m_musicOn) return;
  if (on) {
    if (m_randomMusic) m_musicTrack = DrawRaceTrack();
    // The keep argument holds the emitter even for 604 and 605, which do not loop, so
    // RandomMusicUpdate can ask about it later.
    if (m_musicTrack != -1) m_musicSlot = Play2D(m_musicTrack, !PlaysOnce(m_musicTrack), 0, true);
  } else if (m_musicTrack != -1) {
    Stop(m_musicTrack, 100, -1);
  }
  m_musicOn = value;
}

void SoundManager::SetRandomMusic() {
  m_randomMusic = 1;
  if (m_musicOn) {
    // SetMusicPlaying ignores a repeated state, so it takes off and then on to draw a new track.
    SetMusicPlaying(false);
    SetMusicPlaying(true);
  }
}

void SoundManager::RandomMusicUpdate() {
  if (!m_randomMusic || !m_musicOn || m_musicTrack == -1) return;
  if (IsSoundPlaying(m_musicTrack, m_musicSlot) == 0) SetRandomMusic();
}

void SoundManager::SetMusicTrack(int track) {
  m_randomMusic = 0;
  if (m_musicOn) {
    // The old track must stop before m_musicTrack changes, because the stop goes by that field.
    SetMusicPlaying(false);
    m_musicTrack = track;
    SetMusicPlaying(true);
  } else {
    m_musicTrack = track;
  }
}
