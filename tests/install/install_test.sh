#!/usr/bin/env bash
# The program as a user gets it: installed into a scratch prefix and unpacked
# from the .deb, each copy started from its own tree; the desktop files, the
# icons and the udev rule checked with the desktop's own validators.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
build="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
id=com.norda.Pinecrest104

fail() { echo "FAIL: $*" >&2; exit 1; }

# Nothing of the user's real home is touched; each start is its own instance.
export QT_QPA_PLATFORM=offscreen
export HOME="$scratch/home"
export XDG_DATA_HOME="$HOME/data" XDG_CONFIG_HOME="$HOME/config" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

starts_from() {  # the installed program comes up on the demo devices
  local program="$1" out
  export PINECREST_INSTANCE_NAME="install-test-$$-$RANDOM"
  out="$(timeout 120 "$program" --demo --measure-startup 2>"$scratch/stderr")" || { cat "$scratch/stderr" >&2; fail "$program did not start"; }
  grep -q '^startup_to_window_shown_ms [0-9]' <<<"$out" || fail "$program printed no start-up figure: $out"
  echo "$program: $(tr '\n' ' ' <<<"$out")"
}

echo "== cmake --install into a scratch prefix"
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/pinecrest bin/pinecrestctl share/pinecrest/skin/main.ui share/pinecrest/skin/DeviceXml/keyboarddevice.ui \
         share/pinecrest/skin/lan_en.xml share/pinecrest/DefaultData lib/udev/rules.d/70-pinecrest.rules \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png; do
  [[ -e "$prefix/$f" ]] || fail "not installed: $f"
done
if find "$prefix" -name '*audio_stub*' -o -name 'test_*' -o -name '*_bench' | grep .; then
  fail "test files installed"
fi
starts_from "$prefix/bin/pinecrest"
"$prefix/bin/pinecrestctl" --simulate list >"$scratch/list" || fail "pinecrestctl --simulate list"
grep -qi keyboard "$scratch/list" || fail "pinecrestctl list shows no keyboard"

echo "== desktop files"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

echo "== udev rule"
rule="$prefix/lib/udev/rules.d/70-pinecrest.rules"
grep -q 'TAG+="uaccess"' "$rule" || fail "rule without uaccess"
if grep -Eq 'MODE|GROUP' "$rule"; then fail "rule widens access beyond the seat's user"; fi

echo "== .deb"
deb="$("$src/scripts/package.sh" "$build" | tail -n 1)"
[[ -f "$deb" ]] || fail "package.sh made no .deb"
dpkg-deb --contents "$deb" >"$scratch/contents"
for f in ./usr/bin/pinecrest ./usr/bin/pinecrestctl ./usr/share/pinecrest/skin/main.ui ./usr/share/pinecrest/DefaultData/ \
         ./usr/lib/udev/rules.d/70-pinecrest.rules ./usr/share/applications/$id.desktop \
         ./usr/share/metainfo/$id.metainfo.xml ./usr/share/icons/hicolor/128x128/apps/$id.png; do
  grep -q " $f\$\| $f " "$scratch/contents" || fail "not in the package: $f"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6widgets6 libhidapi-hidraw0 libjsoncpp25 libudev1; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
dpkg-deb -x "$deb" "$scratch/root"
starts_from "$scratch/root/usr/bin/pinecrest"
echo "install test passed ($(basename "$deb"))"
