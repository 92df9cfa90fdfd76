#!/usr/bin/python3
"""Runs the package's autopkgtest (debian/tests/control) in a fresh minimal
Debian root of one release, then installs and purges the package there as a
user would:

  1. a minimal root of the release (debootstrap --variant=minbase), made
     once and kept under /var/cache/auto-install-test, is copied afresh;
  2. autopkgtest, with the chroot virtualisation server on that copy,
     installs the built packages and each test's dependencies from the
     Debian mirror, and runs the tests of the source package (unpacked from
     the .dsc): the end-to-end scenarios against /usr/games/auto with no
     window manager, under openbox, weston, mutter and KWin;
  3. `apt-get install ./auto_<version>_<arch>.deb` brings the recommended
     packages along, and `apt-get purge auto` leaves no file behind.

Run as root (chroot, mounts, all of them in private mount and process
namespaces that end with the test). Needs no terminal.

  autopkgtest_test.py [--suite bookworm|trixie|forky] --changes build/package/auto_1.0~deb12u1_amd64.changes
"""

import argparse
import contextlib
import fcntl
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

CACHE = os.environ.get("AUTO_INSTALL_TEST_CACHE", "/var/cache/auto-install-test")
MIRROR = "http://deb.debian.org/debian"
# The releases a root can be made of; forky (Debian testing) is made with
# debootstrap's sid script, which debootstrap 1.0.128 has for it.
SUITES = {"bookworm": [], "trixie": [], "forky": ["/usr/share/debootstrap/scripts/sid"]}
# Testing's Release is served past its Valid-Until at times.
APT_CONFIG = {"forky": 'Acquire::Check-Valid-Until "false";\n'}
# A cached root older than this is bootstrapped again.
ROOT_MAX_AGE = 7 * 24 * 3600
APP_ID = "cz.autoautomobil.auto"
# The tests of debian/tests/control, each of which must pass.
TESTS = ["e2e-none", "e2e-openbox", "e2e-weston", "e2e-mutter", "e2e-kwin"]
# The tests that a release cannot run, and why: the runner finds the
# desktop missing and exits 77, which autopkgtest calls SKIP.
SKIPPED = {"forky": {"e2e-mutter": "mutter 50 has no nested mode"}}
RECOMMENDED = ["qt6-wayland", "qt6-translations-l10n"]
APT_ENV = {"DEBIAN_FRONTEND": "noninteractive", "PATH": "/usr/sbin:/usr/bin:/sbin:/bin",
           "LANG": "C.UTF-8", "HOME": "/root"}


def release_version(base, os_release):
    """The version packaging/set-release.sh gives a build of version base on
    the Debian release whose /etc/os-release reads os_release: base~debNNu1
    on stable release NN, base on testing and unstable (no VERSION_ID)."""
    fields = dict(line.split("=", 1) for line in os_release.splitlines() if "=" in line)
    release = fields.get("VERSION_ID", "").strip().strip('"')
    return f"{base}~deb{release}u1" if release.isdigit() else base


@contextlib.contextmanager
def desktop_turn(what):
    """Waits for a free one of the desktop seats that AUTO_DESKTOP_SEATS
    names (a folder and a number, "DIR:N"), and holds it while what runs:
    the package tests' desktops and Orca, each timed against a person's
    patience, take turns instead of sharing two cores four ways. Without
    it, what runs at once."""
    seats = os.environ.get("AUTO_DESKTOP_SEATS")
    if not seats:
        yield
        return
    folder, count = seats.rsplit(":", 1)
    os.makedirs(folder, exist_ok=True)
    started = time.monotonic()
    while True:
        for seat in range(int(count)):
            lock = open(os.path.join(folder, f"seat-{seat}.lock"), "w")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                lock.close()
                continue
            log(f"{what}: desktop seat {seat} after {time.monotonic() - started:.1f} s")
            try:
                yield
            finally:
                lock.close()
            return
        time.sleep(1)


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def step(times, name, function, *args, **kwargs):
    """function(*args, **kwargs), its seconds logged and kept as times[name]."""
    started = time.monotonic()
    try:
        return function(*args, **kwargs)
    finally:
        times[name] = round(time.monotonic() - started, 1)
        log(f"{name}: {times[name]} s")


def parser_for(doc):
    """A test script's command line: its own options, then these, which every
    script of the roots has (--inside and the rest: the run in the root)."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--keep", action="store_true", help="keep the roots for a look after the test")
    for hidden in ("--root", "--work"):
        parser.add_argument(hidden, help=argparse.SUPPRESS)
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    return parser


def not_root(script, needs="chroot, mounts"):
    """True, having said why, where script cannot run: it needs root."""
    if os.geteuid() == 0:
        return False
    print(f"{script} needs root ({needs})", file=sys.stderr)
    return True


def in_fresh_root(suite, argv, keep, times, arch=None, packages_of=None):
    """argv with "--root ROOT --work WORK" added, in private namespaces, on a
    fresh copy ROOT of suite's cached root (of arch's, if given) in a new
    folder WORK; its exit status. Then the packages apt fetched there are
    kept for the next run, as those of packages_of (a release, suite if not
    given), and WORK goes unless keep. times gets the steps "root", "copy"."""
    pristine = step(times, "root", cached_root, suite, arch)
    work = tempfile.mkdtemp(prefix=f"auto-{suite}-{arch or 'root'}-", dir="/var/tmp")
    try:
        root = step(times, "copy", fresh_copy, pristine, work, "root")
        return in_namespaces(argv + ["--root", root, "--work", work])
    finally:
        keep_packages(os.path.join(work, "root"), packages_of or suite, arch)
        if keep:
            log(f"kept {work}")
        else:
            subprocess.run(["rm", "-rf", "--one-file-system", work])


def run(argv, **kwargs):
    log("$ " + " ".join(argv))
    kwargs.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.run(argv, check=True, **kwargs)


def in_root(root, argv, **kwargs):
    return run(["chroot", root, *argv], env=APT_ENV, **kwargs)


def query(root, argv):
    return subprocess.run(["chroot", root, *argv], capture_output=True, text=True, env=APT_ENV)


def cached_root(suite, arch=None):
    """The pristine bootstrapped root of suite (of the machine's architecture,
    or of arch), made when missing or too old. A lock per root keeps two runs
    from making it at once; a root is only ever renamed into place once
    complete, and never changed after."""
    os.makedirs(CACHE, exist_ok=True)
    name = f"{suite}-{arch}" if arch else suite
    pristine = os.path.join(CACHE, f"{name}-minbase")
    with open(os.path.join(CACHE, f"lock-{name}"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        stamp = os.path.join(pristine, ".bootstrapped")
        if os.path.exists(stamp) and time.time() - os.path.getmtime(stamp) < ROOT_MAX_AGE:
            log(f"using the cached root {pristine}")
            return pristine
        building = tempfile.mkdtemp(prefix=f"bootstrap-{name}-", dir=CACHE)
        os.chmod(building, 0o755)  # the root's "/", which apt's own user must pass
        run(["debootstrap", "--variant=minbase", *([f"--arch={arch}"] if arch else []), suite, building, MIRROR,
             *SUITES[suite]],
            stdout=subprocess.DEVNULL)
        configure_apt(building, suite)
        # The root's package lists are fetched by every run; the packages
        # themselves are kept in the cache between runs.
        open(os.path.join(building, ".bootstrapped"), "w").close()
        if os.path.exists(pristine):
            shutil.rmtree(pristine)
        os.rename(building, pristine)
        return pristine


def configure_apt(root, suite):
    if suite in APT_CONFIG:
        with open(os.path.join(root, "etc", "apt", "apt.conf.d", "99auto-install-test"), "w") as f:
            f.write(APT_CONFIG[suite])


def fresh_copy(pristine, work, name):
    """A copy of the pristine root, in which a test may change anything."""
    root = os.path.join(work, name)
    run(["cp", "-a", pristine, root])
    os.chmod(root, 0o755)
    return root


def in_namespaces(argv):
    """Runs argv in mount and process namespaces of its own: its mounts end
    with it, and what runs in a root (Orca looks for another Orca of its
    user) sees only its own processes, not those of another test's root."""
    return subprocess.run(["unshare", "--mount", "--propagation", "private", "--pid", "--fork", *argv],
                          stdin=subprocess.DEVNULL).returncode


def files_in(root, skip=("proc", "dev", "sys", "tmp", "run")):
    """Every path in root, relative to it, except the mount points' contents."""
    paths = set()
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel == ".":
            dirs[:] = [d for d in dirs if d not in skip]
        for name in dirs + files:
            paths.add(os.path.normpath(os.path.join("/", rel, name)))
    return paths


def named_after_package(path):
    """Whether path is named after the package (the program, its manual page,
    its documentation, dpkg's records of it) or its application id."""
    return (APP_ID in path or path in ("/usr/games/auto", "/usr/share/man/man6/auto.6.gz")
            or path.startswith("/usr/share/doc/auto") or path.startswith("/var/lib/dpkg/info/auto."))


def check(condition, message):
    if not condition:
        raise AssertionError(message)
    log("ok: " + message)


def installed(root, package):
    return query(root, ["dpkg-query", "-W", "-f=${Status}", package]).stdout == "install ok installed"


def archives(suite, arch=None):
    """The cache of suite's downloaded packages (for a root of arch's)."""
    folder = os.path.join(CACHE, f"archives-{suite}-{arch}" if arch else f"archives-{suite}")
    os.makedirs(folder, exist_ok=True)
    return folder


def share_packages(source, target):
    """Links (or copies) each .deb of source that target lacks into it, each
    under a temporary name first, so that a reader never sees half a file."""
    for name in os.listdir(source):
        if name.endswith(".deb") and not os.path.exists(os.path.join(target, name)):
            partial = os.path.join(target, f".{name}.{os.getpid()}")
            try:
                os.link(os.path.join(source, name), partial)
            except OSError:
                shutil.copy2(os.path.join(source, name), partial)
            os.replace(partial, os.path.join(target, name))


def keep_packages(root, suite, arch=None):
    """The packages the root downloaded, kept in the cache for the next run."""
    downloaded = os.path.join(root, "var", "cache", "apt", "archives")
    if os.path.isdir(downloaded):
        share_packages(downloaded, archives(suite, arch))


def prepare(root, suite, arch=None):
    """Mounts what the programs in the root need, from the root's own device
    nodes (debootstrap made them): nothing that runs inside reaches the
    machine's /dev. The root's apt starts with the packages that earlier
    runs downloaded for the release, in a folder of its own: two roots of
    one release, at work at once, each take their own apt lock."""
    share_packages(archives(suite, arch), os.path.join(root, "var", "cache", "apt", "archives"))
    run(["mount", "-t", "tmpfs", "-o", "mode=1777,nosuid,nodev", "shm", os.path.join(root, "dev", "shm")])
    run(["mount", "-t", "devpts", "-o", "newinstance,ptmxmode=0666,mode=0620", "devpts",
         os.path.join(root, "dev", "pts")])
    run(["mount", "-t", "proc", "proc", os.path.join(root, "proc")])
    run(["mount", "-t", "tmpfs", "-o", "mode=1777,nosuid,nodev", "tmp", os.path.join(root, "tmp")])
    shutil.copy("/etc/resolv.conf", os.path.join(root, "etc", "resolv.conf"))
    # No service starts inside the root.
    policy = os.path.join(root, "usr", "sbin", "policy-rc.d")
    with open(policy, "w") as f:
        f.write("#!/bin/sh\nexit 101\n")
    os.chmod(policy, 0o755)
    # A root lives for one test: dpkg need not sync each file it unpacks (as
    # sbuild's and mmdebstrap's roots do).
    with open(os.path.join(root, "etc", "dpkg", "dpkg.cfg.d", "auto-unsafe-io"), "w") as f:
        f.write("force-unsafe-io\n")
    configure_apt(root, suite)
    in_root(root, ["apt-get", "update", "-q"], stdout=subprocess.DEVNULL)


def first_test_depends(control):
    """The packages that the first test of a debian/tests/control depends on,
    but the one under test."""
    with open(control, encoding="utf-8") as f:
        text = f.read()
    field = re.search(r"^Depends:(.*(?:\n[ \t].*)*)", text, re.MULTILINE).group(1)
    return [d.strip() for d in field.split(",") if d.strip() and d.strip() not in ("auto", "@")]


def run_autopkgtest(args, root):
    """autopkgtest on the source package's own tests, with the built
    binaries; returns its exit status after printing its summary."""
    source = os.path.join(args.work, "source")
    dsc = glob.glob(os.path.join(os.path.dirname(args.changes), "*.dsc"))
    check(len(dsc) == 1, f"the source package is {dsc}")
    run(["dpkg-source", "--extract", dsc[0], source], stdout=subprocess.DEVNULL)
    debs = sorted(glob.glob(os.path.join(os.path.dirname(args.changes), "*.deb")))
    # autopkgtest's log and each test's output, kept beside the packages.
    output = os.path.join(os.path.dirname(args.changes), "autopkgtest")
    shutil.rmtree(output, ignore_errors=True)
    summary = os.path.join(args.work, "summary")
    # The first test's dependencies come before the seat, as autopkgtest would
    # install them: the seat is for the desktops, not for dpkg.
    first = first_test_depends(os.path.join(source, "debian", "tests", "control"))
    in_root(root, ["apt-get", "install", "-y", "-q", "--no-install-recommends", *first], stdout=subprocess.DEVNULL)
    with desktop_turn(f"autopkgtest on {args.suite}"):
        started = time.monotonic()
        status = subprocess.run(["autopkgtest", "--no-built-binaries", f"--output-dir={output}",
                                 f"--summary={summary}", *debs, source + "/", "--", "chroot", root],
                                stdin=subprocess.DEVNULL).returncode
    log(f"autopkgtest exited {status} in {time.monotonic() - started:.1f} s; its summary:")
    with open(summary) as f:
        lines = f.read().split("\n")
    print("\n".join(lines), flush=True)
    results = dict(line.split()[:2] for line in lines if line.strip())
    for test in TESTS:
        if test in SKIPPED.get(args.suite, {}):
            check(results.get(test) == "SKIP", f"the autopkgtest {test} is skipped: {SKIPPED[args.suite][test]}")
        else:
            check(results.get(test) == "PASS", f"the autopkgtest {test} passes")
    # autopkgtest exits 2 when a test was skipped, 0 when all passed.
    expected = 2 if SKIPPED.get(args.suite) else 0
    check(status == expected, f"autopkgtest exited {status}, as expected")


def install_and_purge(args, root):
    """The package installed from its file, then purged: every file it
    brought goes, and nothing is left outside /var's logs and caches."""
    if installed(root, "auto"):
        in_root(root, ["apt-get", "purge", "-y", "-q", "auto"], stdout=subprocess.DEVNULL)
    deb = glob.glob(os.path.join(os.path.dirname(args.changes), "auto_*.deb"))
    check(len(deb) == 1, f"the package is {deb}")
    deb_name = os.path.basename(deb[0])
    shutil.copy(deb[0], os.path.join(root, "tmp", deb_name))
    in_root(root, ["sh", "-c", f"cd /tmp && apt-get install -y -q ./{deb_name}"], stdout=subprocess.DEVNULL)
    os.remove(os.path.join(root, "tmp", deb_name))
    check(installed(root, "auto"), "auto is installed")
    for recommended in RECOMMENDED:
        check(installed(root, recommended), f"the recommended {recommended} came along")
    listed = query(root, ["dpkg-query", "-L", "auto"]).stdout.split()
    package_files = {p for p in listed if not os.path.isdir(os.path.join(root, p.lstrip("/")))}
    check("/usr/games/auto" in package_files and len(package_files) > 10,
          f"the package installed {len(package_files)} files, /usr/games/auto among them")
    with_package = files_in(root)

    in_root(root, ["apt-get", "purge", "-y", "-q", "auto"], stdout=subprocess.DEVNULL)
    status = query(root, ["dpkg-query", "-W", "-f=${Status}", "auto"])
    check(status.returncode != 0 or status.stdout.startswith("unknown ok not-installed"),
          f"dpkg knows auto no more ({status.stdout.strip() or 'no such package'})")
    after = files_in(root)
    left = sorted(p for p in package_files if p in after)
    check(not left, f"none of the package's {len(package_files)} files is left ({left})")
    new = sorted(p for p in after - with_package if not p.startswith(("/var/log/", "/var/cache/", "/var/lib/")))
    check(not new, f"the purge left no new file outside /var ({new})")
    leftover = sorted(p for p in after if named_after_package(p))
    check(not leftover, f"no file named after the package or its application id stays ({leftover})")
    check(package_files <= with_package - after, "every file of the package went with the purge")


def inside(args):
    """The test proper, in a private mount namespace, on the root copied to
    args.root."""
    times = {}
    for name, step in (("autopkgtest-prepare", lambda: prepare(args.root, args.suite, args.arch)),
                       ("autopkgtest", lambda: run_autopkgtest(args, args.root)),
                       ("install-purge", lambda: install_and_purge(args, args.root))):
        started = time.monotonic()
        step()
        times[name] = round(time.monotonic() - started, 1)
        if args.times:
            with open(args.times, "w") as f:
                json.dump(times, f)
    return 0


def test_packages(suite, changes, keep=False, times=None, arch=None):
    """The autopkgtest and the install and purge in a fresh copy of suite's
    root (of arch's, if given), against the packages that changes lists; the
    exit status. times, a file, gets the seconds of each step."""
    started = time.monotonic()
    status = in_fresh_root(suite, [sys.executable, os.path.abspath(__file__), "--inside", "--suite", suite,
                                   "--changes", changes]
                           + (["--times", times] if times else []) + (["--arch", arch] if arch else []),
                           keep, {}, arch)
    log(f"autopkgtest and install test on {suite} {'passed' if status == 0 else 'FAILED'} "
        f"in {time.monotonic() - started:.1f} s")
    return status


def main():
    parser = parser_for(__doc__)
    parser.add_argument("--changes", required=True, help="the .changes file of the built packages")
    parser.add_argument("--suite", choices=sorted(SUITES), default="bookworm", help="the Debian release of the root")
    parser.add_argument("--arch", help="the root's architecture, if not the machine's")
    parser.add_argument("--times", help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.changes = os.path.abspath(args.changes)
    if args.inside:
        return inside(args)
    if not_root("autopkgtest_test.py"):
        return 77
    return test_packages(args.suite, args.changes, args.keep, arch=args.arch)


if __name__ == "__main__":
    sys.exit(main())
