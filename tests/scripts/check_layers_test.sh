#!/usr/bin/env bash
# scripts/check-layers.sh on a scratch copy of the tree: it passes and names every
# component; an include that goes up, a file in a folder that is no layer and an include of
# a folder that is no layer each make it fail and name the file; an allowed exception does
# not, but the same include from a file the exception does not name does.
set -uo pipefail
source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

fresh_copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cp -r "$source_dir/src" "$source_dir/jni" "$source_dir/scripts" "$scratch/tree/"
}

# expect <exit code> <text the output must hold> <what>
expect() {
  local want="$1" text="$2" what="$3" out rc
  out="$(bash "$scratch/tree/scripts/check-layers.sh" "$scratch/tree" 2>&1)"
  rc=$?
  [ "$rc" -eq "$want" ] || fail "$what: exit $rc, expected $want; output: $out"
  grep -qF -- "$text" <<<"$out" || fail "$what: output lacks '$text'; output: $out"
}

fresh_copy
for component in video swfcore scene collada game net online kestrv9q; do
  expect 0 "check-layers: $component ok" "the tree as it is"
done

# An upward include in the lowest folder of each component.
upward() { # <file> <include> <component>
  fresh_copy
  printf '#include "%s"\n' "$2" >>"$scratch/tree/$1"
  expect 1 "$1:" "$1 including $2"
  expect 1 "check-layers: $3: layer rule broken" "$1 including $2"
}
upward src/engine/video/CLight.h video/gles2/COpenGLES2Driver.h video
upward src/swfcore/stream.cpp swfcore/display/sprite_instance.h swfcore
upward src/swfcore/as/as_value.h swfcore/action/action_run.h swfcore
upward src/engine/scene/ISceneNode.h scene/nodes/CLightSceneNode.h scene
upward src/engine/collada/file/ResFile.h collada/database/CColladaDatabase.h collada
upward src/game/sound/Audio.h game/race/RaceState.h game
# Nothing below the application includes it: not the game, the menus or the hub's headers.
upward src/game/sound/Audio.h app/FixedStepRun.h kestrv9q
upward src/menu/MenuData.cpp app/OnlineAcademyHost.h kestrv9q
upward src/platform/hub/Game.h app/FixedStepRun.h kestrv9q

# The allowed exception holds for the file it names only.
fresh_copy
printf '#include "swfcore/display/root.h"\n' >>"$scratch/tree/src/swfcore/as/as_value.cpp"
expect 0 "check-layers: swfcore ok" "an allowed .cpp include"
printf '#include "swfcore/display/root.h"\n' >>"$scratch/tree/src/swfcore/as/as_value.h"
expect 1 "as/as_value.h:" "the same include from a header"

# A folder that is no layer, and an include of one.
fresh_copy
mkdir -p "$scratch/tree/src/engine/scene/misc"
printf '#pragma once\n' >"$scratch/tree/src/engine/scene/misc/Stray.h"
expect 1 "folder 'misc' is not one of the layers of scene" "a file outside the layers"
fresh_copy
printf '#include "collada/misc/Stray.h"\n' >>"$scratch/tree/src/engine/collada/nodes/CSceneNode.cpp"
expect 1 "which is in no layer" "an include of a folder that is no layer"

# Tiers: whole folders of one target in order. A tree with three tiers passes as it is; an
# include of a higher tier fails and names the file, in a header as in a .cpp file, unless an
# allow line of the tier set names that file; includes of a lower tier and of folders that
# are no tier pass.
tier_tree() {
  fresh_copy
  mkdir -p "$scratch/tree/t/low" "$scratch/tree/t/mid" "$scratch/tree/t/top"
  printf '#pragma once\n#include "core/irrTypes.h"\n' >"$scratch/tree/t/low/Low.h"
  printf '#include "low/Low.h"\n' >"$scratch/tree/t/mid/Mid.cpp"
  printf '#include "mid/Mid.h"\n#include "low/Low.h"\n' >"$scratch/tree/t/top/Top.cpp"
  printf '#pragma once\n' >"$scratch/tree/t/mid/Mid.h"
  # The table holds one set of tiers: the scratch set takes the tree's place.
  sed -i '/^tiers /d; /^allow     kestrv9q /d' "$scratch/tree/scripts/layers.table"
  printf 'tiers     shell low:t/low mid:t/mid top:t/top\n' >>"$scratch/tree/scripts/layers.table"
}
tier_tree
expect 0 "check-layers: shell ok (4 files)" "three tiers as they are"
printf '#include "top/Top.h"\n' >>"$scratch/tree/t/mid/Mid.h"
expect 1 "t/mid/Mid.h:2: includes top/Top.h from a higher tier (top)" "a header including a higher tier"
tier_tree
printf '#include "mid/Mid.h"\n' >>"$scratch/tree/t/low/Low.h"
expect 1 "check-layers: shell: layer rule broken" "the lowest tier including the one above"
sed -i 's#^tiers     shell low:t/low mid:t/mid#tiers     shell low:t/low,mid:t/mid#' "$scratch/tree/scripts/layers.table"
expect 0 "check-layers: shell ok" "folders that share a tier include each other"
printf '#include "top/Top.h"\n' >>"$scratch/tree/t/low/Low.h"
expect 1 "t/low/Low.h:4: includes top/Top.h from a higher tier (top)" "a shared tier including the one above"
tier_tree
printf '#include "top/Top.h"\n' >>"$scratch/tree/t/mid/Mid.cpp"
printf 'allow     shell t/mid/Mid.cpp top/* the middle makes the top\n' >>"$scratch/tree/scripts/layers.table"
expect 0 "check-layers: shell ok" "an allowed include of a higher tier"
printf '#include "top/Top.h"\n' >>"$scratch/tree/t/mid/Mid.h"
expect 1 "t/mid/Mid.h:2:" "the same include from a file the allow line does not name"

[ "$fails" -eq 0 ] && echo "check-layers script: all cases pass"
exit "$fails"
