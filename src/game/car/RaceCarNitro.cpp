// The race car's nitro visuals: the intro and the three stage scenes with their clips, the
// flame colour by level, the two fire systems, and the small state machine idle ->
// boosting (intro "Anim", stage "intro", then "anim" looping) -> ending ("end") -> idle.
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "game/car/CarEffectColors.h"
#include "game/car/RaceCarEffectNodes.h"
#include "game/car/CarMaterials.h"
#include "game/car/RaceCar.h"
#include "scene/ISceneNode.h"

namespace {
// Indexed by i / 2, so each file serves a left and a right slot: slots 0 and 1 hold the intro,
// 2-3, 4-5 and 6-7 the three stages. UpdateNitro and ResetNitroVisual rely on this order when they
// start at slot 2 or address a stage as a pair.
const char* const NITRO_FILES[4] = {"Nitrointro.bdae", "nitrostage1purple.bdae", "nitrostage2green.bdae",
                                    "nitrostage3blue.bdae"};
const uint32_t FEATURE_NITRO_NO_INTRO = 0x02;
const uint32_t FEATURE_NITRO_ANIMATED = 0x04;

// Depth-first search that tests the node itself before its children, so the first system met in
// tree order wins. A null node, as from a scene that was not built, gives null.
strova::collada::IParticleSystemSceneNode* FindFireSystem(strova::scene::ISceneNode* node) {
  if (!node) return nullptr;
  if (auto* system = dynamic_cast<strova::collada::IParticleSystemSceneNode*>(node)) return system;
  for (strova::scene::ISceneNode* child : node->getChildren())
    if (auto* system = FindFireSystem(child)) return system;
  return nullptr;
}
}  // namespace

// Returns 1 on each path, also without a scene, so the result tells nothing about what was built.
// The order matters: all the nitro scenes must exist before their colour targets are gathered, and
// the targets before the first colour is set.
int RaceCar::InitNitroEffects() {
  if (!m_scene) return 1;
  for (int i = 0; i < NITRO_NODES; ++i) {
    // Even slots hang on the left, odd ones on the right. Slot 5 gives "ParticleFireR" and, as 5 /
    // 2 is 2, the second stage's file.
    const char* holder = i < 2 ? (i == 0 ? "BrakeL" : "BrakeR") : (i % 2 == 0 ? "ParticleFireL" : "ParticleFireR");
    const char* file = NITRO_FILES[i / 2];
    m_nitroEffectNodes[i] = RaceCarEffectNodes::BuildScene(FindNode(m_node, holder), file);
    if (m_nitroEffectNodes[i]) m_nitroAnimators[i] = RaceCarEffectNodes::CreateAnimator(m_nitroEffectNodes[i], file);
  }
  // Emptied first, so that a second call doesn't keep targets of earlier scenes.
  m_nitroColourTargets.clear();
  for (strova::scene::ISceneNode* node : m_nitroEffectNodes) AddColour6Targets(node, m_nitroColourTargets);
  SetNitroColor(GetNitroLevel(false));
  // Both fire scenes hang under the right fire node.
  strova::scene::ISceneNode* fire = FindNode(m_node, "ParticleFireR");
  for (int i = 0; i < 2; ++i) {
    m_fireNodes[i] = RaceCarEffectNodes::BuildScene(fire, "Fire.bdae");
    m_fireSystems[i] = FindFireSystem(m_fireNodes[i]);
    m_fireVolumes[i] = 0;
    // The parameter is read through a float pointer, so its width must be exactly one float. A
    // system that fails this keeps its own rate.
    if (!m_fireSystems[i] || m_fireSystems[i]->getParticleSystemParameterWidth("BirthRate") != sizeof(float)) continue;
    m_fireBaseRates[i] = *static_cast<float*>(m_fireSystems[i]->getParticleSystemParameter("BirthRate"));
    // From here the rate is the game's, out of the stored volume (none yet): the scene's
    // own rate is only the base it scales.
    SetNitroParticleVolume(i, m_fireVolumes[i]);
  }
  return 1;
}

// Levels 0 to 2 pick a row of the colour table; any other level, such as -1, writes four zeros to
// all gathered targets.
void RaceCar::SetNitroColor(int level) {
  static const float none[4] = {0, 0, 0, 0};
  const float* colour = level >= 0 && level <= 2 ? aNitroBoostColors[level] : none;
  SetColour6Targets(m_nitroColourTargets, colour);
}

// Looks the two clip names up once per animator. The stored animator pointer is the key: when slot
// i gets another animator, both indices are looked up again.
const RaceCar::SNitroClips& RaceCar::NitroClips(int i) {
  SNitroClips& clips = m_nitroClips[i];
  if (clips.Animator != m_nitroAnimators[i]) {
      clips.Animator = m_nitroAnimators[i];
    clips.End = RaceCarEffectNodes::ClipIndex(m_nitroAnimators[i], "end");
    clips.Idle = RaceCarEffectNodes::ClipIndex(m_nitroAnimators[i], "idle");
  }
  return clips;
}

// Puts the stage slots on "idle" and hides the two intro nodes. The state flags are cleared with
// them, so the next boost starts from its first clip and not inside a loop.
void RaceCar::ResetNitroVisual() {
  m_nitroLevelTimer = 4001;
  m_nitroBoostTimer = 1001;
  m_nitroTime = 0;
  m_nitroStarted = m_nitroPending = m_nitroLooping = m_nitroIntroOn = m_nitroStopRequest = 0;
  for (int i = 2; i < NITRO_NODES; ++i)
    if (m_nitroAnimators[i]) RaceCarEffectNodes::PlayClip(m_nitroAnimators[i], "idle", false);
  for (int i = 0; i < 2; ++i)
    if (m_nitroEffectNodes[i]) m_nitroEffectNodes[i]->setVisible(false);
}

void RaceCar::UpdateNitro(int dt) {
  // One of the two timers advances per update: the first while the physics is boosting, the other
  // while it is not.
  if (PhysicCar::IsNitroBoosting(false))
    m_nitroBoostTimer += dt;
  else
    m_nitroLevelTimer += dt;
  const bool visual = ShouldShowNitroVisual();
  const bool shown = m_scene && (visual || IsPlayerCar() || m_controlType == CONTROL_REMOTE_HUMAN ||
                                 m_controlType == CONTROL_REMOTE_AI);
  const bool animated = (m_carFeatures & FEATURE_NITRO_ANIMATED) != 0;
  auto show = [this](int i, bool on) {
    if (m_nitroEffectNodes[i]) m_nitroEffectNodes[i]->setVisible(on);
  };
  auto ended = [&](int i) { return m_nitroAnimators[i] && RaceCarEffectNodes::ClipEnded(m_nitroAnimators[i]); };
  if (RaceKind() == 2 && IsNitroBoosting(visual)) {
    if (shown) {
      m_nitroTime += dt;
      const int level = GetNitroLevel(false);
      // The stage is the left slot of its pair: level 0 gives 2, level 1 gives 4, level 2 gives 6.
      // For any other level the last stage stays, or 2 if none was chosen yet.
      m_nitroStage = level == 1 ? 4 : level == 2 ? 6 : level == 0 ? 2 : (m_nitroStage >= 2 ? m_nitroStage : 2);
      show(0, true);
      show(1, true);
      for (int i = 2; i < NITRO_NODES; ++i) show(i, false);
      show(m_nitroStage, true);
      show(m_nitroStage + 1, true);
      // m_nitroStarted is cleared at the end of the update, so the clips below are started once
      // and not restarted each frame. A pending start skips the intro's "Anim" but still plays the
      // stage's "intro".
      if (m_nitroStarted || m_nitroPending) {
        m_nitroIntroOn = 1;
        if (!m_nitroPending)
          for (int i = 0; i < 2; ++i)
            if (m_nitroAnimators[i]) RaceCarEffectNodes::PlayClip(m_nitroAnimators[i], "Anim", false);
        if (!m_nitroLooping && animated)
          for (int i = m_nitroStage; i < m_nitroStage + 2; ++i)
            if (m_nitroAnimators[i]) RaceCarEffectNodes::PlayClip(m_nitroAnimators[i], "intro", false);
      }
      m_nitroPending = 0;
      // One finished side is enough to move both sides to the looping "anim". m_nitroLooping keeps
      // this from restarting the loop on later updates, and tells the code after the boost that
      // "end" is due.
      if (animated && (ended(m_nitroStage) || ended(m_nitroStage + 1)) && !m_nitroLooping) {
        for (int i = m_nitroStage; i < m_nitroStage + 2; ++i)
          if (m_nitroAnimators[i]) RaceCarEffectNodes::PlayClip(m_nitroAnimators[i], "anim", true);
        m_nitroIntroOn = 0;
        m_nitroLooping = 1;
      }
      // Runs after the show calls above and overrides them: the intro nodes vanish once either
      // intro clip has ended, or in the same update when feature bit 0x02 is not set.
      if (ended(0) || ended(1) || !(m_carFeatures & FEATURE_NITRO_NO_INTRO)) {
        show(0, false);
        show(1, false);
      }
      SetNitroColor(GetNitroLevel(visual));
    }
    m_nitroStopRequest = 0;
    m_nitroStarted = 0;
    return;
  }
  // Playing "end" and then "idle" leaves an animator as playing "idle" alone does (each
  // sets the clip, its start and the loop mode), so "end" is left out where "idle" follows
  // whatever the clips' ends say.
  const bool idleFollows = m_nitroAnimators[m_nitroStage] && (m_nitroStopRequest || !animated);
  for (int i = 2; i < NITRO_NODES; ++i) {
    // For animated cars "end" follows only a running loop. As m_nitroLooping is cleared at the
    // bottom of this update, the clip starts once.
    if (!m_nitroAnimators[i] || !(m_nitroLooping || !animated)) continue;
    const SNitroClips& clips = NitroClips(i);
    if (!idleFollows || clips.Idle < 0) RaceCarEffectNodes::PlayClipAt(m_nitroAnimators[i], clips.End, false);
  }
  // Idle comes at once when idleFollows holds, otherwise only when both sides of the stage have
  // finished their clip. All stage slots go idle, not just the current pair.
  if (idleFollows || (m_nitroAnimators[m_nitroStage] && ended(m_nitroStage) && ended(m_nitroStage + 1))) {
    for (int i = 2; i < NITRO_NODES; ++i)
      if (m_nitroAnimators[i]) RaceCarEffectNodes::PlayClipAt(m_nitroAnimators[i], NitroClips(i).Idle, false);
    show(0, false);
    show(1, false);
  }
  m_nitroLooping = 0;
  m_nitroStopRequest = 0;
  m_nitroStarted = 0;
}
