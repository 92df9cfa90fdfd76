#!/usr/bin/python3
"""Builds, checks and tests the source package on one Debian release, in
fresh minimal roots of that release alone:

  1. a fresh copy of the release's minimal root (autopkgtest_test.py keeps
     the pristine one under /var/cache/auto-install-test);
  2. in it, the build dependencies of the .dsc from that release's archive
     (apt-get build-dep), then, with the version and Standards-Version of
     that release (packaging/set-release.sh), dpkg-buildpackage, which runs
     the build-time tests; no compiler or linker warning may be in the
     build's output;
  3. there too, that release's lintian over the .changes, with pedantic,
     info and experimental tags shown: no error and no warning;
  4. in another fresh copy, the autopkgtest and the install and purge of
     autopkgtest_test.py, against the packages built in step 2.

The packages, build.log, lintian.log, built.json (the release's Qt and
os-release) and times.json (each step's seconds)
land in OUTPUT_DIR. Run as root (chroot, mounts, in private namespaces).

  release_test.py --suite trixie --dsc build/package/auto_1.0~deb12u1.dsc --output build/package-trixie
"""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import autopkgtest_test as roots  # noqa: E402

# Lines of a build's output that are compiler or linker warnings (GCC's
# "file:line:column: warning:", cc1plus', ld's), or CMake's, but the one
# that dh_auto_configure's standard variables bring to every project that
# does not read them all (CMAKE_EXPORT_NO_PACKAGE_REGISTRY, ...).
WARNING = re.compile(r"^(?:\S+:\d+(?::\d+)?: warning: |cc1plus: warning: |\S*ld: warning: |CMake Warning)")
UNUSED_CLI = "Manually-specified variables were not used by the project:"


def build_inside(args):
    """In the root at args.root (in private namespaces): build dependencies,
    build, lintian; results to args.output."""
    root, times = args.root, {}
    # Behind the desktops' scenarios, ahead of the builds whose packages go
    # to no desktop (arch_test.py): the seats wait for this one.
    os.nice(10)
    roots.step(times, "prepare", roots.prepare, root, args.suite)
    build = os.path.join(root, "build")
    # The source package given, apart from the one built here.
    os.makedirs(os.path.join(build, "given"))
    for path in [args.dsc] + source_files(args.dsc):
        shutil.copy(path, os.path.join(build, "given"))
    dsc = "given/" + os.path.basename(args.dsc)
    roots.step(times, "build-deps", roots.in_root, root,
         ["sh", "-c", f"cd /build && apt-get build-dep -y -q --no-install-recommends ./{dsc}"],
         stdout=subprocess.DEVNULL)
    core = roots.query(root, ["dpkg-query", "--show", "--showformat=${db:Status-Abbrev}|${Version}|${Provides}\n",
                              "libqt6core6*"]).stdout
    qt, qt_provides = next(line.split("|")[1:] for line in core.splitlines() if line.startswith("ii"))
    roots.log(f"Qt on {args.suite}: {qt}")
    jobs = os.environ.get("JOBS") or str(len(os.sched_getaffinity(0)))
    env = {"DEB_BUILD_OPTIONS": f"parallel={jobs}"}
    with open(os.path.join(args.output, "build.log"), "w") as log_file:
        status = roots.step(times, "build", lambda: subprocess.run(
            ["chroot", root, "sh", "-c",
             f"cd /build && dpkg-source --extract {dsc} source && cd source && sh packaging/set-release.sh . && "
             "env DEB_BUILD_OPTIONS=\"$0\" dpkg-buildpackage --unsigned-source --unsigned-changes 2>&1",
             env["DEB_BUILD_OPTIONS"]],
            env=roots.APT_ENV, stdin=subprocess.DEVNULL, stdout=log_file, stderr=subprocess.STDOUT).returncode)
    for path in glob.glob(os.path.join(build, "*")):
        if os.path.isfile(path):
            shutil.copy(path, args.output)
    roots.check(status == 0, f"dpkg-buildpackage on {args.suite} passed (exit {status}; build.log)")
    changes = glob.glob(os.path.join(build, "*.changes"))
    roots.check(len(changes) == 1, f"the build made {[os.path.basename(c) for c in changes]}")
    # This release's dpkg-source keeps debian/control's Testsuite-Triggers.
    triggers = [re.findall(r"^Testsuite-Triggers: .*$", open(path, encoding="utf-8").read(), re.MULTILINE)
                for path in (args.dsc, os.path.join(build, dsc))]
    roots.check(triggers[0] == triggers[1] != [], f"the {args.suite} .dsc has {triggers[1]}, not {triggers[0]}")
    roots.step(times, "lintian-install", roots.in_root, root,
         ["apt-get", "install", "-y", "-q", "--no-install-recommends", "lintian", "appstream"], stdout=subprocess.DEVNULL)
    lintian = roots.step(times, "lintian", subprocess.run,
                   ["chroot", root, "lintian", "--allow-root", "-EvIL", "+pedantic", "--fail-on", "error,warning",
                    "/build/" + os.path.basename(changes[0])],
                   env=roots.APT_ENV, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    with open(os.path.join(args.output, "lintian.log"), "w") as f:
        f.write(lintian.stdout + lintian.stderr)
    roots.log(f"lintian exited {lintian.returncode}")
    # What lintian's appstream-metadata-validation-failed stands for, which
    # debian/auto.lintian-overrides overrides for the missing homepage.
    deb = os.path.basename(glob.glob(os.path.join(build, "auto_*.deb"))[0])
    appstream = roots.query(root, ["sh", "-c", f"dpkg-deb --extract /build/{deb} /tmp/tree && "
                                   "appstreamcli validate-tree --no-net /tmp/tree"])
    with open(os.path.join(args.output, "appstream.log"), "w") as f:
        f.write(appstream.stdout + appstream.stderr)
    with open(os.path.join(root, "etc", "os-release"), encoding="utf-8") as f:
        os_release = f.read()
    with open(os.path.join(args.output, "times.json"), "w") as f:
        json.dump(times, f)
    with open(os.path.join(args.output, "built.json"), "w") as f:
        json.dump({"qt": qt, "qt_provides": qt_provides, "os_release": os_release}, f)
    return 0


def source_files(dsc):
    """The files a .dsc names beside it."""
    with open(dsc, encoding="utf-8") as f:
        text = f.read()
    files = re.search(r"^Files:\n((?: .*\n)+)", text, re.MULTILINE).group(1)
    return [os.path.join(os.path.dirname(dsc), line.split()[2]) for line in files.splitlines()]


def check_build(args):
    """What the build's output and lintian's report must show."""
    with open(os.path.join(args.output, "build.log"), encoding="utf-8", errors="replace") as f:
        log = f.read()
    lines = log.splitlines()
    warnings = [line for i, line in enumerate(lines) if WARNING.match(line)
                and not (line == "CMake Warning:" and i + 1 < len(lines) and lines[i + 1].strip() == UNUSED_CLI)]
    print("\n".join(warnings) or "the build printed no compiler, linker or CMake warning", flush=True)
    roots.check(not warnings, f"the build on {args.suite} printed no compiler, linker or CMake warning "
                f"({len(warnings)} found)")
    summary = re.search(r"^100% tests passed, 0 tests failed out of (\d+)$", log, re.MULTILINE)
    roots.check(summary is not None, f"the build-time tests passed on {args.suite}"
                + (f" ({summary.group(1)} tests)" if summary else ""))
    check_fields(args)
    with open(os.path.join(args.output, "appstream.log"), encoding="utf-8") as f:
        appstream = f.read()
    print(appstream.strip(), flush=True)
    problems = [line.strip() for line in appstream.splitlines() if re.match(r"\s*[EW]: ", line)]
    roots.check(all(p.endswith(":~: url-homepage-missing") for p in problems),
                f"{args.suite}'s appstreamcli finds nothing wrong in the metadata but the missing homepage ({problems})")
    with open(os.path.join(args.output, "lintian.log"), encoding="utf-8") as f:
        report = f.read()
    print(report.strip() or "lintian: no tag at all", flush=True)
    reported = [line for line in report.splitlines() if re.match(r"[EW]: ", line)]
    roots.check(not reported, f"{args.suite}'s lintian reports no error and no warning ({reported})")
    standards = [line for line in report.splitlines() if "standards-version" in line]
    roots.check(not standards,
                f"the Standards-Version is the one {args.suite}'s lintian knows as current ({standards})")


def check_fields(args):
    """The version is the release's (packaging/set-release.sh), and no Qt
    release is pinned: the program calls Qt's private interface only on the
    Qt it was built with."""
    with open(os.path.join(args.output, "built.json")) as f:
        built = json.load(f)
    deb = glob.glob(os.path.join(args.output, "auto_*.deb"))
    roots.check(len(deb) == 1, f"the build made the program's package {deb}")
    base = re.sub(r"~deb\d+u\d+$", "", os.path.basename(args.dsc).split("_")[1].removesuffix(".dsc"))
    expected = roots.release_version(base, built["os_release"])
    version = subprocess.run(["dpkg-deb", "--field", deb[0], "Version"], capture_output=True, text=True,
                             check=True).stdout.strip()
    roots.check(version == expected, f"built on {args.suite}, the package is version {version} ({expected})")
    depends = [d.strip() for d in subprocess.run(["dpkg-deb", "--field", deb[0], "Depends"], capture_output=True,
                                                 text=True, check=True).stdout.split(",")]
    pins = [d for d in depends if re.match(r"qt6-base(-private)?-abi\b", d)]
    roots.check(not pins, f"Qt {built['qt']}: Depends pins no Qt release ({pins})")


def main():
    parser = roots.parser_for(__doc__)
    parser.add_argument("--suite", required=True, choices=sorted(roots.SUITES))
    parser.add_argument("--dsc", required=True, help="the source package to build")
    parser.add_argument("--output", required=True, help="folder for the packages and logs (emptied first)")
    args = parser.parse_args()
    args.dsc = os.path.abspath(args.dsc)
    args.output = os.path.abspath(args.output)
    if args.inside:
        return build_inside(args)
    if roots.not_root("release_test.py"):
        return 77

    started = time.monotonic()
    times = {}
    shutil.rmtree(args.output, ignore_errors=True)
    os.makedirs(args.output)
    status = roots.in_fresh_root(args.suite, [sys.executable, os.path.abspath(__file__), "--inside", "--suite",
                                              args.suite, "--dsc", args.dsc, "--output", args.output],
                                 args.keep, times)
    times_path = os.path.join(args.output, "times.json")
    if os.path.exists(times_path):
        with open(times_path) as f:
            times.update(json.load(f))
    try:
        check_build(args)
        roots.check(status == 0, f"the build and lintian ran in the {args.suite} root (exit {status})")
        changes = glob.glob(os.path.join(args.output, "*.changes"))
        test_times = os.path.join(args.output, "autopkgtest-times.json")
        status = roots.step(times, "autopkgtest-all", roots.test_packages, args.suite, changes[0], args.keep, test_times)
        if os.path.exists(test_times):
            with open(test_times) as f:
                times.update(json.load(f))
    except (AssertionError, OSError) as failure:
        print(f"FAIL: {failure}", flush=True)
        status = 1
    finally:
        times["all"] = round(time.monotonic() - started, 1)
        with open(times_path, "w") as f:
            json.dump(times, f)
        roots.log(f"{args.suite}: {json.dumps(times)}")
    return status


if __name__ == "__main__":
    sys.exit(main())
