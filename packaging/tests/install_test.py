#!/usr/bin/python3
"""Installs the package as a user would, in a fresh minimal Debian 12 root,
and uses the installed program:

  1. a minimal bookworm root (debootstrap --variant=minbase), made once and
     kept under /var/cache/auto-install-test, is copied afresh;
  2. `apt-get install ./auto_<version>_<arch>.deb` in it resolves the
     package's dependencies from the Debian mirror;
  3. the installed /usr/bin/auto, run inside that root, passes the
     end-to-end scenarios for a map, a track, the error box and quitting,
     on X and natively on Wayland (weston, with the recommended qt6-wayland);
  4. `apt-get purge auto` leaves no file of the package behind.

Run as root (it uses chroot and mounts, all of them in a private mount
namespace that ends with the test). Needs no terminal.

  install_test.py --deb build/package/auto_1.0_amd64.deb
"""

import argparse
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
E2E_RUNNER = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "e2e", "run_e2e.py"))
CACHE = os.environ.get("AUTO_INSTALL_TEST_CACHE", "/var/cache/auto-install-test")
MIRROR = "http://deb.debian.org/debian"
SUITE = "bookworm"
# A cached root older than this is bootstrapped again.
ROOT_MAX_AGE = 7 * 24 * 3600
# The scenarios the installed program must pass: a map, a track, the error
# box, and "Konec".
SCENARIOS = ["board_before_drawing_and_worked_map", "worked_track", "missing_file_then_map", "konec_exits"]
# On X with no window manager, and natively on Wayland (weston), which the
# recommended qt6-wayland makes possible.
DESKTOPS = ["none", "weston"]
APP_ID = "cz.autoautomobil.auto"
APT_ENV = {"DEBIAN_FRONTEND": "noninteractive", "PATH": "/usr/sbin:/usr/bin:/sbin:/bin",
           "LANG": "C.UTF-8", "HOME": "/root"}


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def run(argv, **kwargs):
    log("$ " + " ".join(argv))
    kwargs.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.run(argv, check=True, **kwargs)


def in_root(root, argv, **kwargs):
    return run(["chroot", root, *argv], env=APT_ENV, **kwargs)


def cached_root():
    """The pristine bootstrapped root, made when missing or too old. A lock
    keeps two runs from making it at once; a root is only ever renamed into
    place once complete."""
    os.makedirs(CACHE, exist_ok=True)
    pristine = os.path.join(CACHE, f"{SUITE}-minbase")
    with open(os.path.join(CACHE, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        stamp = os.path.join(pristine, ".bootstrapped")
        if os.path.exists(stamp) and time.time() - os.path.getmtime(stamp) < ROOT_MAX_AGE:
            log(f"using the cached root {pristine}")
            return pristine
        building = tempfile.mkdtemp(prefix="bootstrap-", dir=CACHE)
        os.chmod(building, 0o755)  # the root's "/", which apt's own user must pass
        run(["debootstrap", "--variant=minbase", SUITE, building, MIRROR], stdout=subprocess.DEVNULL)
        # The root's package lists are fetched by every run; the packages
        # themselves are kept here between runs.
        open(os.path.join(building, ".bootstrapped"), "w").close()
        if os.path.exists(pristine):
            shutil.rmtree(pristine)
        os.rename(building, pristine)
        return pristine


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
    return (APP_ID in path or path in ("/usr/bin/auto", "/usr/share/man/man1/auto.1.gz") or path.startswith("/usr/share/doc/auto")
            or path.startswith("/var/lib/dpkg/info/auto."))


def check(condition, message):
    if not condition:
        raise AssertionError(message)
    log("ok: " + message)


def inside(args):
    """The test proper, in a private mount namespace, on the root copied to
    args.root."""
    root = args.root
    archives = os.path.join(CACHE, "archives", "partial")
    os.makedirs(archives, exist_ok=True)
    archives = os.path.dirname(archives)
    # The root keeps its own device nodes (debootstrap made them): nothing
    # that runs inside it reaches the machine's /dev.
    run(["mount", "-t", "tmpfs", "-o", "mode=1777,nosuid,nodev", "shm", os.path.join(root, "dev", "shm")])
    run(["mount", "-t", "devpts", "-o", "newinstance,ptmxmode=0666,mode=0620", "devpts",
         os.path.join(root, "dev", "pts")])
    run(["mount", "-t", "proc", "proc", os.path.join(root, "proc")])
    run(["mount", "--bind", archives, os.path.join(root, "var", "cache", "apt", "archives")])
    shutil.copy("/etc/resolv.conf", os.path.join(root, "etc", "resolv.conf"))
    # No service starts inside the root.
    policy = os.path.join(root, "usr", "sbin", "policy-rc.d")
    with open(policy, "w") as f:
        f.write("#!/bin/sh\nexit 101\n")
    os.chmod(policy, 0o755)

    deb_name = os.path.basename(args.deb)
    shutil.copy(args.deb, os.path.join(root, "tmp", deb_name))
    in_root(root, ["apt-get", "update", "-q"], stdout=subprocess.DEVNULL)
    in_root(root, ["sh", "-c", f"cd /tmp && apt-get install -y -q ./{deb_name}"])
    status = subprocess.run(["chroot", root, "dpkg-query", "-W", "-f=${Status} ${Version}", "auto"],
                            capture_output=True, text=True, env=APT_ENV)
    check(status.stdout.startswith("install ok installed"), f"auto is installed ({status.stdout})")
    for recommended in ("qt6-wayland", "qt6-translations-l10n"):
        got = subprocess.run(["chroot", root, "dpkg-query", "-W", "-f=${Status}", recommended],
                             capture_output=True, text=True, env=APT_ENV)
        check(got.stdout == "install ok installed", f"the recommended {recommended} came along")
    listed = subprocess.run(["chroot", root, "dpkg-query", "-L", "auto"], capture_output=True, text=True,
                            env=APT_ENV, check=True).stdout.split()
    package_files = {p for p in listed if not os.path.isdir(os.path.join(root, p.lstrip("/")))}
    check("/usr/bin/auto" in package_files and len(package_files) > 10,
          f"the package installed {len(package_files)} files, /usr/bin/auto among them")
    installed = files_in(root)
    os.remove(os.path.join(root, "tmp", deb_name))

    # The installed program, run inside the root by a launcher that keeps its
    # process id (the runner finds the program on the accessibility bus by
    # it). The host's /tmp, where the runner's private desktops keep their
    # sockets and files, is seen at the same place inside the root.
    run(["mount", "--bind", "/tmp", os.path.join(root, "tmp")])
    launcher = os.path.join(args.work, "auto")
    with open(launcher, "w") as f:
        f.write(f"#!/bin/sh\nexec chroot {root} /usr/bin/auto \"$@\"\n")
    os.chmod(launcher, 0o755)
    results = {}
    for desktop in DESKTOPS:
        command = ["/usr/bin/python3", E2E_RUNNER, "--program", launcher, "--desktop", desktop]
        for scenario in SCENARIOS:
            command += ["--scenario", scenario]
        started = time.monotonic()
        results[desktop] = subprocess.run(command, stdin=subprocess.DEVNULL,
                                          env=dict(os.environ, TMPDIR="/tmp")).returncode
        log(f"end-to-end scenarios on {desktop}: {time.monotonic() - started:.1f} s")
    run(["umount", os.path.join(root, "tmp")])
    for desktop, status in results.items():
        check(status == 0, f"the installed program passes the end-to-end scenarios on {desktop}")

    in_root(root, ["apt-get", "purge", "-y", "-q", "auto"])
    status = subprocess.run(["chroot", root, "dpkg-query", "-W", "-f=${Status}", "auto"],
                            capture_output=True, text=True, env=APT_ENV)
    check(status.returncode != 0 or status.stdout.startswith("unknown ok not-installed"),
          f"dpkg knows auto no more ({status.stdout.strip() or 'no such package'})")
    after = files_in(root)
    left = sorted(p for p in package_files if p in after)
    check(not left, f"none of the package's {len(package_files)} files is left ({left})")
    gone = installed - after
    new = sorted(p for p in after - installed if not p.startswith(("/var/log/", "/var/cache/", "/var/lib/")))
    check(not new, f"the purge left no new file outside /var ({new})")
    leftover = sorted(p for p in after if named_after_package(p))
    check(not leftover, f"no file named after the package or its application id stays ({leftover})")
    check(package_files <= gone, "every file of the package went with the purge")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--deb", required=True, help="the package, auto_<version>_<arch>.deb")
    parser.add_argument("--keep", action="store_true", help="keep the root for a look after the test")
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("--root", help=argparse.SUPPRESS)
    parser.add_argument("--work", help=argparse.SUPPRESS)
    args = parser.parse_args()
    args.deb = os.path.abspath(args.deb)
    if args.inside:
        return inside(args)
    if os.geteuid() != 0:
        print("install_test.py needs root (chroot, mounts)", file=sys.stderr)
        return 77
    started = time.monotonic()
    pristine = cached_root()
    work = tempfile.mkdtemp(prefix="auto-install-test-", dir="/var/tmp")
    root = os.path.join(work, "root")
    try:
        run(["cp", "-a", pristine, root])
        os.chmod(root, 0o755)
        # The mounts live in a namespace of their own: they end with it, and
        # the root is removed from here, where it never had any.
        status = subprocess.run(["unshare", "--mount", "--propagation", "private", sys.executable,
                                 os.path.abspath(__file__), "--inside", "--deb", args.deb, "--root", root,
                                 "--work", work], stdin=subprocess.DEVNULL).returncode
    finally:
        if args.keep:
            log(f"kept {work}")
        else:
            subprocess.run(["rm", "-rf", "--one-file-system", work])
    log(f"install test {'passed' if status == 0 else 'FAILED'} in {time.monotonic() - started:.1f} s")
    return status


if __name__ == "__main__":
    sys.exit(main())
