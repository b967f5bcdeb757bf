#!/usr/bin/env bash
# Boots the installed Debian kernel under qemu with a small initramfs and runs
# the HID layer against real hidraw nodes made by the uhid tool, and the
# headset's sound-card backend against the mixer of snd-dummy.
# Usage: run_kernel_test.sh <dir with pinecrestctl, pinecrest-uhid, pinecrest-kernel-guest,
#                            pinecrest-kernel-sound-guest> <work dir>
# Exit: 0 all steps passed, 1 a step failed or the guest never finished,
#       77 the machine lacks qemu, a kernel with its modules, or busybox.
set -euo pipefail

bin_dir="$(cd "${1:?bin dir}" && pwd)"
work="${2:?work dir}"
boot_timeout="${PINECREST_KERNEL_TEST_TIMEOUT:-300}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
log="$work/console.log"
root="$work/initramfs"
image="$work/initramfs.cpio.gz"

skip() { echo "SKIPPED: $*" >&2; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }

# ---- what the test needs from the machine ----------------------------------
qemu="$(command -v qemu-system-x86_64 || true)"
[[ -n "$qemu" ]] || skip "qemu-system-x86_64 not installed (package qemu-system-x86)"
busybox=/bin/busybox
# grep reads its whole input (no -q): with pipefail, a grep that quits early
# would make the writer die of SIGPIPE and the check fail at random.
[[ -x "$busybox" ]] && "$busybox" --list 2>/dev/null | grep -x insmod >/dev/null || skip "busybox-static not installed"
for tool in cpio gzip ldd; do command -v "$tool" >/dev/null || skip "$tool not installed"; done
kernel=""
for candidate in $(ls -1v /boot/vmlinuz-* 2>/dev/null | sort -rV); do
    version="${candidate#/boot/vmlinuz-}"
    if [[ -f "/lib/modules/$version/modules.dep" ]]; then kernel="$candidate"; break; fi
done
[[ -n "$kernel" ]] || skip "no /boot/vmlinuz-* with modules in /lib/modules (package linux-image-amd64)"
[[ -r "$kernel" ]] || skip "$kernel is not readable by this user"
moddir="/lib/modules/$version"
guests=(pinecrestctl pinecrest-uhid pinecrest-kernel-guest pinecrest-kernel-sound-guest)
for exe in "${guests[@]}"; do
    [[ -x "$bin_dir/$exe" ]] || fail "$bin_dir/$exe has not been built"
done

# ---- initramfs ---------------------------------------------------------------
rm -rf "$root"
mkdir -p "$root"/{bin,dev,proc,sys,tmp,run,lib/modules}
cp "$busybox" "$root/bin/busybox"

# Modules in load order: dependencies first, as modules.dep lists them.
declare -a load_order=()
add_module() {
    local rel="$1" dep
    for done_rel in "${load_order[@]:-}"; do [[ "$done_rel" == "$rel" ]] && return 0; done
    local line
    line="$(grep -m1 "^$rel:" "$moddir/modules.dep")" || fail "$rel not in $moddir/modules.dep"
    for dep in ${line#*:}; do add_module "$dep"; done
    load_order+=("$rel")
}
for name in hid hid-generic uhid snd-dummy; do
    rel="$(grep -m1 -E "(^|/)$name\.ko(\.[a-z]+)?:" "$moddir/modules.dep" | cut -d: -f1)" ||
        fail "module $name not found for kernel $version"
    add_module "$rel"
done
: > "$root/modules.order"
for rel in "${load_order[@]}"; do
    src="$moddir/$rel"
    dst="$root/lib/modules/$(basename "$rel")"
    case "$src" in
        *.ko) cp "$src" "$dst" ;;
        *.ko.xz) xz -dc "$src" > "${dst%.xz}"; dst="${dst%.xz}" ;;
        *.ko.zst) zstd -qdc "$src" > "${dst%.zst}"; dst="${dst%.zst}" ;;
        *.ko.gz) gzip -dc "$src" > "${dst%.gz}"; dst="${dst%.gz}" ;;
        *) fail "unknown module format: $src" ;;
    esac
    basename "$dst" >> "$root/modules.order"
done

# The programs, the libraries ldd names and the dynamic loader, at their own paths.
for exe in "${guests[@]}"; do
    cp "$bin_dir/$exe" "$root/bin/$exe"
    # Debug information only slows the boot down.
    if command -v strip >/dev/null; then strip --strip-debug "$root/bin/$exe"; fi
    while read -r lib; do
        mkdir -p "$root$(dirname "$lib")"
        cp -L "$lib" "$root$lib"
    done < <(ldd "$bin_dir/$exe" | grep -oE '(/[^ ]+)' | sort -u)
done

# ALSA's own configuration, which names the "hw" devices the mixer opens.
alsa_share=/usr/share/alsa
[[ -r "$alsa_share/alsa.conf" ]] || skip "$alsa_share/alsa.conf missing (package libasound2-data)"
mkdir -p "$root$alsa_share"
cp "$alsa_share/alsa.conf" "$root$alsa_share/"
for sub in cards pcm; do
    if [[ -d "$alsa_share/$sub" ]]; then cp -r "$alsa_share/$sub" "$root$alsa_share/"; fi
done

cat > "$root/init" <<'INIT'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
echo "KTEST BOOTED $(uname -r)"
if grep -q ktest_probe /proc/cmdline; then
    echo "KTEST PROBE-OK"
    poweroff -f
fi
for m in $(cat /modules.order); do
    insmod "/lib/modules/$m" || echo "KTEST FAIL modules insmod $m"
done
if [ -c /dev/snd/controlC0 ]; then
    /bin/pinecrest-kernel-sound-guest
    echo "KTEST SOUND-EXIT $?"
else
    echo "KTEST FAIL sound-modules /dev/snd/controlC0 missing"
fi
if [ -c /dev/uhid ]; then
    echo "KTEST PASS modules"
    /bin/pinecrest-kernel-guest
    echo "KTEST GUEST-EXIT $?"
else
    echo "KTEST FAIL modules /dev/uhid missing"
fi
poweroff -f
INIT
chmod +x "$root/init"
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1 > "$image")
echo "initramfs: $image ($(du -k "$image" | cut -f1) KB), kernel $version"

# ---- boot --------------------------------------------------------------------
run_qemu() {  # <seconds> <log> <accelerator args...> -- <extra kernel arguments>
    local seconds="$1" out="$2" extra=""
    shift 2
    local -a acc=()
    while [[ $# -gt 0 && "$1" != "--" ]]; do acc+=("$1"); shift; done
    [[ $# -gt 0 ]] && shift && extra="$*"
    timeout --kill-after=10 "$seconds" "$qemu" "${acc[@]}" -m 512 -smp 1 \
        -nographic -no-reboot -nodefaults -serial stdio -monitor none \
        -kernel "$kernel" -initrd "$image" \
        -append "console=ttyS0 panic=-1 quiet loglevel=3 rdinit=/init $extra" < /dev/null > "$out" 2>&1
}

# KVM is used only when a guest really boots on it: on some hosts /dev/kvm
# opens but the guest never gets past the boot loader.
accel=(-accel tcg -cpu max)
mode="${PINECREST_KERNEL_TEST_ACCEL:-auto}"
if [[ "$mode" == kvm ]]; then
    accel=(-accel kvm -cpu host)
elif [[ "$mode" == auto && -r /dev/kvm && -w /dev/kvm ]]; then
    if run_qemu 15 "$work/kvm-probe.log" -accel kvm -cpu host -- ktest_probe &&
        tr -d '\r' < "$work/kvm-probe.log" | grep '^KTEST PROBE-OK' >/dev/null; then
        accel=(-accel kvm -cpu host)
    else
        echo "KVM did not boot the probe guest; using software emulation (log: $work/kvm-probe.log)"
    fi
fi
echo "booting with ${accel[*]} (bounded to ${boot_timeout}s)"
set +e
run_qemu "$boot_timeout" "$log" "${accel[@]}"
qemu_status=$?
set -e

# ---- verdict -----------------------------------------------------------------
tr -d '\r' < "$log" | grep -E '^KTEST ' || true
failures="$(tr -d '\r' < "$log" | grep -c '^KTEST FAIL' || true)"
if [[ "$qemu_status" -eq 124 || "$qemu_status" -eq 137 ]]; then
    echo "qemu did not finish within ${boot_timeout}s; last lines of $log:"
    tail -n 30 "$log"
    exit 1
fi
if ! tr -d '\r' < "$log" | grep '^KTEST DONE' >/dev/null; then
    echo "the guest never reported KTEST DONE (qemu exit $qemu_status); last lines of $log:"
    tail -n 30 "$log"
    exit 1
fi
if [[ "$failures" -ne 0 ]]; then
    echo "$failures step(s) failed; full console log: $log"
    exit 1
fi
if ! tr -d '\r' < "$log" | grep '^KTEST SOUND-EXIT 0$' >/dev/null; then
    echo "the sound guest program did not exit cleanly; full console log: $log"
    exit 1
fi
# A sanitizer build reports after the last step, through the exit status.
if ! tr -d '\r' < "$log" | grep '^KTEST GUEST-EXIT 0$' >/dev/null; then
    echo "the guest program did not exit cleanly; full console log: $log"
    grep -E 'Sanitizer|runtime error' "$log" | head -n 20 || true
    exit 1
fi
echo "all kernel steps passed"
