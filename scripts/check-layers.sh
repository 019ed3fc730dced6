#!/usr/bin/env bash
# Checks the layers of the engine's video folder: a file includes video headers of its own
# folder and of lower folders only. The one exception: a .cpp file of a lower folder may
# include driver/IVideoDriver.h to ask the driver that owns it. The multiplayer library's
# folders (src/net, see its README) follow the same rule, without exception.
#
#   scripts/check-layers.sh            # this checkout
#   scripts/check-layers.sh <root>     # another copy of the tree
#
# Prints each include that goes up and exits with 1 when there is one.
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
video="$root/src/engine/video"
[ -d "$video" ] || { echo "check-layers: no folder $video" >&2; exit 2; }

# From lowest to highest; "" is video/ itself.
layers=("" image texture shader material driver null gles2)

rank_of() {
  local folder="$1" i
  for i in "${!layers[@]}"; do
    if [ "${layers[$i]}" = "$folder" ]; then
      echo "$i"
      return
    fi
  done
  echo -1
}

# The layer folder of a path below video/ ("" for a file of video/ itself).
folder_of() {
  case "$1" in
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}

failed=0
while IFS= read -r -d '' file; do
  rel="${file#"$video"/}"
  own="$(folder_of "$rel")"
  own_rank="$(rank_of "$own")"
  if [ "$own_rank" -lt 0 ]; then
    echo "$rel: folder '$own' is not one of the layers" >&2
    failed=1
    continue
  fi
  while IFS= read -r line; do
    number="${line%%:*}"
    included="${line#*:}"
    included="${included#*\"video/}"
    included="${included%%\"*}"
    target="$(folder_of "$included")"
    target_rank="$(rank_of "$target")"
    if [ "$target_rank" -lt 0 ]; then
      echo "src/engine/video/$rel:$number: includes video/$included, which is in no layer" >&2
      failed=1
    elif [ "$target_rank" -gt "$own_rank" ]; then
      if [ "$included" = "driver/IVideoDriver.h" ] && [ "${rel##*.}" = "cpp" ]; then
        continue
      fi
      echo "src/engine/video/$rel:$number: includes video/$included from a higher layer" >&2
      failed=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"video/' "$file" || true)
done < <(find "$video" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$failed" -ne 0 ]; then
  echo "check-layers: video layer rule broken (see above)" >&2
  exit 1
fi
echo "check-layers: video layers ok"

# The multiplayer library: src/net/<layer>/ includes "net/<layer>/..." of its own layer or
# lower ones.
net="$root/src/net"
[ -d "$net" ] || exit 0
net_layers=(core transport connection packet message players matching game vexnet root)
net_rank() {
  local folder="$1" i
  for i in "${!net_layers[@]}"; do
    if [ "${net_layers[$i]}" = "$folder" ]; then
      echo "$i"
      return
    fi
  done
  echo -1
}
while IFS= read -r -d '' file; do
  rel="${file#"$net"/}"
  own="${rel%%/*}"
  own_rank="$(net_rank "$own")"
  if [ "$own_rank" -lt 0 ]; then
    echo "src/net/$rel: folder '$own' is not one of the layers" >&2
    failed=1
    continue
  fi
  while IFS= read -r line; do
    number="${line%%:*}"
    included="${line#*:}"
    included="${included#*\"net/}"
    included="${included%%\"*}"
    target="${included%%/*}"
    target_rank="$(net_rank "$target")"
    if [ "$target_rank" -lt 0 ] || [ "$target_rank" -gt "$own_rank" ]; then
      echo "src/net/$rel:$number: includes net/$included from a higher layer or none" >&2
      failed=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"net/' "$file" || true)
done < <(find "$net" -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$failed" -ne 0 ]; then
  echo "check-layers: net layer rule broken (see above)" >&2
  exit 1
fi
echo "check-layers: net layers ok"
