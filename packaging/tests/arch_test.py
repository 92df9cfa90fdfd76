#!/usr/bin/python3
"""Builds the source package for another Debian architecture and runs its
build-time tests there, as Debian's build daemons do on each architecture:

  1. a fresh copy of the release's minimal root of the machine's own
     architecture (autopkgtest_test.py keeps the pristine one), with the
     target architecture added to dpkg;
  2. in it, crossbuild-essential-<arch> and the build dependencies of the
     .dsc for the target (apt-get build-dep -a <arch>), then
     dpkg-buildpackage -a <arch>: compiled by the cross compiler, with Qt's
     moc, rcc and uic of the machine's architecture, and the build-time
     tests (race, support and the window on Qt's offscreen platform) run
     through qemu-user-static, which binfmt_misc starts for every program
     of the target's (no emulator for i386, which the machine runs itself);
  3. the limit tests of the same build (files past 4 GiB, memory held,
     bytes read), which the package build leaves out;
  4. the build must pass with its tests, print no compiler, linker or CMake
     warning, and give a package of the target architecture;
  5. for i386 only: the autopkgtest and the install and purge of
     autopkgtest_test.py in a fresh i386 root, against the packages built.

With --model-only, step 2 installs no Qt and builds the race model
and its tests alone with CMake (-DAUTO_BUILD_UI=OFF, dpkg-buildflags' flags
for the target) and runs those labelled race, support and limits: no
package.

Debian 13 (trixie) for arm64, armhf, riscv64 and i386; Debian 12 (bookworm)
for armel, ppc64el and s390x, whose Debian 13 packages the mirror does not
serve. The packages, build.log and times.json (each step's seconds) land in
OUTPUT_DIR. Run as root (chroot, mounts, binfmt_misc).

  arch_test.py --arch arm64 --dsc build/package/auto_1.0.dsc --output build/package-arm64
"""

import glob
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import autopkgtest_test as roots  # noqa: E402
import release_test  # noqa: E402

# Each architecture's release, and the ELF machine its programs are for
# (readelf's "Machine:" line).
ARCHES = {
    "arm64": ("trixie", "AArch64"),
    "armhf": ("trixie", "ARM"),
    "riscv64": ("trixie", "RISC-V"),
    "i386": ("trixie", "Intel 80386"),
    "armel": ("bookworm", "ARM"),
    "ppc64el": ("bookworm", "PowerPC64"),
    "s390x": ("bookworm", "IBM S/390"),
}
# The architectures whose packages also run the autopkgtest in a root of
# their own: those the machine runs natively.
NATIVE = {"i386"}
# qemu-user-static's binfmt_misc entry for each emulated architecture.
QEMU = {"arm64": "qemu-aarch64", "armhf": "qemu-arm", "armel": "qemu-arm", "riscv64": "qemu-riscv64",
        "ppc64el": "qemu-ppc64le", "s390x": "qemu-s390x"}
BINFMT = "/proc/sys/fs/binfmt_misc"
# The processor qemu emulates, where its default is slow to emulate: for
# arm64 its "max" keeps pointer authentication, which the build's
# -mbranch-protection uses, with the cheaper implementation-defined hash
# instead of QARMA (the tests took 24 s instead of 76 s).
QEMU_CPU = {"arm64": "max,pauth-impdef=on"}
# The labels of the package build's tests (debian/rules), each of which must
# have run.
LABELS = ["race", "support", "ui"]
# Those of the model alone (--model-only): no Qt, no package. The limit
# tests (file sizes past 4 GiB, memory held in pages, bytes read) run on
# every architecture too, after the package build: they are what 32-bit
# offsets and other page sizes could break.
MODEL_LABELS = ["race", "support", "limits"]


def binfmt_ready(arch):
    """binfmt_misc mounted, and qemu's entry for arch enabled with the F flag,
    with which the kernel opens the emulator once, so that it runs the
    target's programs inside a root that has no emulator of its own."""
    if arch not in QEMU:
        return
    if not os.path.exists(os.path.join(BINFMT, "status")):
        roots.run(["mount", "-t", "binfmt_misc", "binfmt_misc", BINFMT])
    entry = os.path.join(BINFMT, QEMU[arch])
    if not os.path.exists(entry) or not open(entry).readline().startswith("enabled"):
        roots.run(["update-binfmts", "--enable", QEMU[arch]])
    with open(entry) as f:
        fields = dict(line.split(" ", 1) for line in f.read().splitlines() if " " in line)
    roots.check("F" in fields.get("flags:", ""), f"binfmt_misc runs {arch} programs through {fields.get('interpreter')} "
                f"with the F flag ({fields.get('flags:', '').strip()})")


def build_inside(args):
    """In the root at args.root (in private namespaces): the target
    architecture, the cross tools and the build dependencies, then the
    build; results to args.output."""
    root, times, suite = args.root, {}, ARCHES[args.arch][0]
    # The build takes what processor time the other package tests leave:
    # beside it, on two cores, the releases' Orca scenarios missed their
    # 1.5 s bounds. One whose packages go on to a desktop comes first.
    os.nice(10 if args.arch in NATIVE and not args.model_only else 19)
    roots.step(times, "prepare", roots.prepare, root, suite)
    roots.in_root(root, ["dpkg", "--add-architecture", args.arch])
    roots.in_root(root, ["apt-get", "update", "-q"], stdout=subprocess.DEVNULL)
    build = os.path.join(root, "build")
    os.makedirs(build)
    for path in [args.dsc] + release_test.source_files(args.dsc):
        shutil.copy(path, build)
    dsc = os.path.basename(args.dsc)
    tools = f"cd /build && apt-get install -y -q --no-install-recommends build-essential crossbuild-essential-{args.arch}"
    if args.model_only:
        deps = f"{tools} cmake libstdc++6:{args.arch} libgtest-dev:{args.arch} libgmock-dev:{args.arch}"
    else:
        deps = f"{tools} && apt-get build-dep -y -q --no-install-recommends -a {args.arch} ./{dsc}"
    roots.step(times, "build-deps", roots.in_root, root, ["sh", "-c", deps], stdout=subprocess.DEVNULL)
    jobs = os.environ.get("JOBS") or str(len(os.sched_getaffinity(0)))
    if args.model_only:
        # As debian/rules builds, with dpkg-buildflags' flags for the target
        # and without the window; the model's tests alone.
        build_command = (
            f"dpkg-architecture --host-arch {args.arch} --command sh -c '"
            "export DEB_BUILD_MAINT_OPTIONS=hardening=+all && "
            "CXXFLAGS=\"$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)\" "
            "LDFLAGS=\"$(dpkg-buildflags --get LDFLAGS)\" cmake -S . -B obj -DCMAKE_BUILD_TYPE=None "
            "-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=$DEB_HOST_GNU_CPU "
            "-DCMAKE_CXX_COMPILER=$DEB_HOST_GNU_TYPE-g++ -DAUTO_BUILD_UI=OFF && "
            f"cmake --build obj --verbose -j {jobs} && ctest --test-dir obj --output-on-failure --no-tests=error "
            f"-j {jobs} -L \"^(race|support|limits)$\"'")
    else:
        build_command = (f"env DEB_BUILD_OPTIONS=parallel={jobs} dpkg-buildpackage --host-arch {args.arch} "
                         "--build=any --unsigned-source --unsigned-changes && "
                         f"ctest --test-dir obj-$(dpkg-architecture --host-arch {args.arch} -qDEB_HOST_GNU_TYPE) "
                         "--output-on-failure --no-tests=error -L '^limits$'")
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu_before = used.ru_utime + used.ru_stime
    with open(os.path.join(args.output, "build.log"), "w") as log_file:
        status = roots.step(times, "build", lambda: subprocess.run(
            ["chroot", root, "sh", "-c",
             f"cd /build && dpkg-source --extract {dsc} source && cd source && sh packaging/set-release.sh . && "
             f"{build_command} 2>&1"],
            env=dict(roots.APT_ENV, **({"QEMU_CPU": QEMU_CPU[args.arch]} if args.arch in QEMU_CPU else {})),
            stdin=subprocess.DEVNULL, stdout=log_file, stderr=subprocess.STDOUT).returncode)
    # The processor time of the build and its tests (the emulated ones
    # included), which does not depend on what else the machine runs.
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    times["build-cpu"] = round(used.ru_utime + used.ru_stime - cpu_before, 1)
    for path in glob.glob(os.path.join(build, "*")):
        if os.path.isfile(path):
            shutil.copy(path, args.output)
    if args.model_only:
        shutil.copy(os.path.join(build, "source", "obj", "tests", "race", "BoardTest"), args.output)
    with open(os.path.join(args.output, "times.json"), "w") as f:
        json.dump(times, f)
    roots.check(status == 0, f"the build for {args.arch} on {suite} passed (exit {status}; build.log)")
    return 0


def check_build(args):
    """What the build's output and its package must show."""
    with open(os.path.join(args.output, "build.log"), encoding="utf-8", errors="replace") as f:
        log = f.read()
    lines = log.splitlines()
    warnings = [line for i, line in enumerate(lines) if release_test.WARNING.match(line)
                and not (line == "CMake Warning:" and i + 1 < len(lines)
                         and lines[i + 1].strip() == release_test.UNUSED_CLI)]
    print("\n".join(warnings) or "the build printed no compiler, linker or CMake warning", flush=True)
    roots.check(not warnings, f"the build for {args.arch} printed no compiler, linker or CMake warning "
                f"({len(warnings)} found)")
    # One ctest run for the model alone; for the package, the build's, then
    # the limit tests'.
    runs = 1 if args.model_only else 2
    summaries = re.findall(r"^(\d+)% tests passed, (\d+) tests failed out of (\d+)$", log, re.MULTILINE)
    roots.check(len(summaries) == runs and all(s[1] == "0" and s[0] == "100" for s in summaries),
                f"the tests passed for {args.arch} ({summaries})")
    ran = [label for block in re.findall(r"^Label Time Summary:\n((?:\S+ +=.*\n)+)", log, re.MULTILINE)
           for label in re.findall(r"^(\S+) +=", block, re.MULTILINE)]
    labels = MODEL_LABELS if args.model_only else LABELS + ["limits"]
    roots.check(all(label in ran for label in labels), f"the tests labelled {labels} ran (labels: {ran})")
    if args.model_only:
        check_machine(args, os.path.join(args.output, "BoardTest"))
        return
    deb = glob.glob(os.path.join(args.output, "auto_*.deb"))
    roots.check(len(deb) == 1, f"the build made {[os.path.basename(d) for d in deb]}")
    field = subprocess.run(["dpkg-deb", "--field", deb[0], "Architecture"], capture_output=True, text=True,
                           check=True).stdout.strip()
    roots.check(field == args.arch, f"the package is for {field}")
    with tempfile.TemporaryDirectory() as tree:
        subprocess.run(["dpkg-deb", "--extract", deb[0], tree], check=True)
        check_machine(args, os.path.join(tree, "usr", "games", "auto"))


def check_machine(args, program):
    """program is for the architecture's processor, as readelf tells."""
    header = subprocess.run(["readelf", "--file-header", program], capture_output=True, text=True,
                            check=True).stdout
    machine = re.search(r"^\s*Machine:\s*(.*)$", header, re.MULTILINE).group(1).strip()
    roots.check(machine.startswith(ARCHES[args.arch][1]),
                f"{os.path.basename(program)} is a program for {machine}")


def main():
    parser = roots.parser_for(__doc__)
    parser.add_argument("--arch", required=True, choices=sorted(ARCHES))
    parser.add_argument("--dsc", required=True, help="the source package to build")
    parser.add_argument("--output", required=True, help="folder for the packages and logs (emptied first)")
    parser.add_argument("--model-only", action="store_true",
                        help="build the race model and its tests alone with CMake, not the package")
    args = parser.parse_args()
    args.dsc = os.path.abspath(args.dsc)
    args.output = os.path.abspath(args.output)
    if args.inside:
        return build_inside(args)
    if roots.not_root("arch_test.py", "chroot, mounts, binfmt_misc"):
        return 77

    suite = ARCHES[args.arch][0]
    started = time.monotonic()
    times = {}
    shutil.rmtree(args.output, ignore_errors=True)
    os.makedirs(args.output)
    status = 1
    try:
        binfmt_ready(args.arch)
        status = roots.in_fresh_root(suite, [sys.executable, os.path.abspath(__file__), "--inside", "--arch",
                                             args.arch, "--dsc", args.dsc, "--output", args.output]
                                     + (["--model-only"] if args.model_only else []), args.keep, times)
        times_path = os.path.join(args.output, "times.json")
        if os.path.exists(times_path):
            with open(times_path) as f:
                times.update(json.load(f))
        check_build(args)
        roots.check(status == 0, f"the build ran in the {suite} root (exit {status})")
        if args.arch in NATIVE and not args.model_only:
            changes = glob.glob(os.path.join(args.output, "*.changes"))
            test_times = os.path.join(args.output, "autopkgtest-times.json")
            status = roots.step(times, "autopkgtest-all", roots.test_packages, suite, changes[0], args.keep,
                                test_times, args.arch)
            if os.path.exists(test_times):
                with open(test_times) as f:
                    times.update(json.load(f))
    except (AssertionError, OSError, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", flush=True)
        status = 1
    finally:
        times["all"] = round(time.monotonic() - started, 1)
        with open(os.path.join(args.output, "times.json"), "w") as f:
            json.dump(times, f)
        roots.log(f"{args.arch}: {json.dumps(times)}")
    return status


if __name__ == "__main__":
    sys.exit(main())
