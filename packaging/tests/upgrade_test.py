#!/usr/bin/python3
"""A Debian 12 user's upgrade to Debian 13, with the packages that
release_test.py built on each (OLD_DIR, NEW_DIR):

  e2e       by hand, in a fresh copy of the cached Debian 12 root: the 12
            build installed from its file (its Recommends along), the
            sources switched to trixie, apt-get full-upgrade; the program
            stays, at its version, on Debian 13's Qt; of the autopkgtests
            of debian/tests/control, e2e-openbox's scenarios of the window,
            loading and Orca and e2e-mutter's of the dialogs centred (which
            Qt 6.8 marks by itself) pass against it; then the 13 build
            installs over it as a newer version
  piuparts  Debian's piuparts on a copy of the same root: the 12 build
            installed (from a local archive), the root upgraded to trixie,
            the 13 build installed over it, all purged; nothing left behind

apt's plan and output, the scenarios' output and artifacts, piuparts' log
and result.json (versions and each step's seconds) land in OUTPUT_DIR. Run
as root (chroot, mounts, in private namespaces).

  upgrade_test.py e2e --old build/package-bookworm --new build/package-trixie --output build/package-upgrade-e2e
"""

import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import autopkgtest_test as roots  # noqa: E402

OLD, NEW = "bookworm", "trixie"
# Of the autopkgtests of debian/tests/control, the scenarios run on the
# upgraded root: on openbox the window, loading and Orca; on mutter the
# dialogs centred, which needs them marked modal (by Qt 6.8 itself there).
SCENARIOS = {
    "e2e-openbox": ["every_control_visible", "window_place_and_size", "minimum_size", "close_box_exits",
                    "window_is_frame_and_comes_back", "board_before_drawing_and_worked_map", "worked_track",
                    "missing_file_then_map", "error_box_is_alert", "konec_exits", "orca_load_confirmations",
                    "orca_dialog_heard_as_what_it_asks", "orca_error_is_alert", "orca_list_reads_newest_line"],
    "e2e-mutter": ["every_control_visible", "dialogs_centred_over_window"],
}
# Of apt's plan, the lines about the program and about Qt.
WATCHED = re.compile(r"^(?:Inst|Remv|Conf) (?:auto|libqt6\S*|qt6-\S*) ")


def program_deb(folder):
    debs = glob.glob(os.path.join(folder, "auto_*.deb"))
    roots.check(len(debs) == 1, f"{folder} holds the program's package {[os.path.basename(d) for d in debs]}")
    return debs[0]


def deb_version(deb):
    return subprocess.run(["dpkg-deb", "--field", deb, "Version"], capture_output=True, text=True,
                          check=True).stdout.strip()


def versions(root, pattern):
    """{package: version} of the installed packages that match pattern."""
    shown = roots.query(root, ["dpkg-query", "--show", "--showformat=${db:Status-Abbrev}|${Package}|${Version}\n",
                               pattern]).stdout
    return {p: v for s, p, v in (line.split("|") for line in shown.splitlines()) if s.startswith("ii")}


def control_tests(path):
    """{test name: (command, [dependencies])} of a debian/tests/control."""
    with open(path, encoding="utf-8") as f:
        lines = [line for line in f.read().split("\n") if not line.startswith("#")]
    tests = {}
    for paragraph in "\n".join(lines).split("\n\n"):
        fields, name = {}, None
        for line in paragraph.strip("\n").split("\n"):
            if line.startswith((" ", "\t")) and name:
                fields[name] += " " + line.strip()
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        if "Test-Command" in fields:
            test = re.search(r"test-name=(\S+)", fields.get("Features", "")).group(1)
            depends = [d.strip() for d in fields.get("Depends", "").split(",") if d.strip()]
            tests[test] = (fields["Test-Command"], depends)
    return tests


def apt(root, argv, log_path):
    """apt-get in the root, its output appended to log_path; the output."""
    roots.log("$ apt-get " + " ".join(argv))
    done = subprocess.run(["chroot", root, "apt-get", "-q", "-y", *argv], env=roots.APT_ENV,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True)
    with open(log_path, "a") as f:
        f.write(f"$ apt-get {' '.join(argv)}\n{done.stdout}{done.stderr}\n")
    roots.check(done.returncode == 0, f"apt-get {' '.join(argv)[:80]} passed (exit {done.returncode}; {log_path})")
    return done.stdout


def by_hand(args, root, result):
    """The upgrade and the scenarios, in the root (private namespaces)."""
    times = result["seconds"]
    apt_log = os.path.join(args.output, "apt.log")
    started = time.monotonic()
    roots.prepare(root, OLD)
    old_deb = program_deb(args.old)
    shutil.copy(old_deb, os.path.join(root, "tmp"))
    apt(root, ["install", f"/tmp/{os.path.basename(old_deb)}"], apt_log)
    result["before"] = dict(versions(root, "auto"), **versions(root, "libqt6*"))
    roots.check(result["before"].get("auto") == deb_version(old_deb), f"on {OLD}: {result['before']}")
    times["install-12"] = round(time.monotonic() - started, 1)

    started = time.monotonic()
    # Debian 12's packages go back to their cache; the root takes 13's.
    roots.keep_packages(root, OLD)
    roots.in_root(root, ["apt-get", "clean"])
    roots.share_packages(roots.archives(NEW), os.path.join(root, "var", "cache", "apt", "archives"))
    # As the release notes say: every bookworm in the sources becomes trixie.
    roots.in_root(root, ["sed", "-i", f"s/\\b{OLD}\\b/{NEW}/g", "/etc/apt/sources.list"])
    apt(root, ["update"], apt_log)
    plan = apt(root, ["--simulate", "full-upgrade"], apt_log)
    result["plan"] = [line for line in plan.splitlines() if WATCHED.match(line)]
    print("apt's plan for the program and Qt:\n  " + "\n  ".join(result["plan"]), flush=True)
    roots.check(not [line for line in result["plan"] if line.startswith("Remv auto ")],
                "apt's plan keeps auto")
    apt(root, ["-o", "Dpkg::Options::=--force-confdef", "-o", "Dpkg::Options::=--force-confold", "full-upgrade"],
        apt_log)
    result["after"] = dict(versions(root, "auto"), **versions(root, "libqt6*"))
    print(f"before: {result['before']}\nafter: {result['after']}", flush=True)
    roots.check(result["after"].get("auto") == result["before"]["auto"],
                f"after the upgrade auto is installed at {result['after'].get('auto')}")
    qt = result["after"].get("libqt6core6t64", "")
    roots.check(subprocess.run(["dpkg", "--compare-versions", qt, "ge", "6.8"]).returncode == 0,
                f"the upgraded root runs Debian 13's Qt (libqt6core6t64 {qt or 'missing'})")
    times["full-upgrade"] = round(time.monotonic() - started, 1)

    started = time.monotonic()
    source = os.path.join(root, "src")
    dsc = glob.glob(os.path.join(args.old, "*.dsc"))
    roots.check(len(dsc) == 1, f"the 12 build's source package is {dsc}")
    roots.run(["dpkg-source", "--extract", dsc[0], source], stdout=subprocess.DEVNULL)
    tests = control_tests(os.path.join(source, "debian", "tests", "control"))
    needed = sorted({d for test in SCENARIOS for d in tests[test][1] if d != "auto"})
    apt(root, ["install", "--no-install-recommends", *needed], apt_log)
    times["test-deps"] = round(time.monotonic() - started, 1)
    with roots.desktop_turn("the upgraded root's scenarios"):
        run_scenarios(args, root, tests, result)

    started = time.monotonic()
    new_deb = program_deb(args.new)
    roots.check(subprocess.run(["dpkg", "--compare-versions", deb_version(new_deb), "gt",
                                result["after"]["auto"]]).returncode == 0,
                f"the 13 build {deb_version(new_deb)} is newer than {result['after']['auto']}")
    shutil.copy(new_deb, os.path.join(root, "tmp"))
    output = apt(root, ["install", f"/tmp/{os.path.basename(new_deb)}"], apt_log)
    said = [line for line in output.splitlines() if re.match(r"Unpacking auto |\d+ upgraded, ", line)]
    print("\n".join(said), flush=True)
    roots.check(f"Unpacking auto ({deb_version(new_deb)}) over ({result['after']['auto']}) ..." in said
                and said[0].startswith("1 upgraded, 0 newly installed"), f"apt upgrades auto: {said}")
    result["last"] = versions(root, "auto")
    roots.check(result["last"].get("auto") == deb_version(new_deb), f"then: {result['last']}")
    times["install-13"] = round(time.monotonic() - started, 1)


def run_scenarios(args, root, tests, result):
    """The chosen scenarios of each autopkgtest, run as autopkgtest runs them."""
    times = result["seconds"]
    for test, scenarios in SCENARIOS.items():
        started = time.monotonic()
        artifacts = f"/tmp/artifacts/{test}"
        # The autopkgtest's command, with only the scenarios chosen of those it runs.
        words = tests[test][0].split(" --scenario ")
        roots.check(set(scenarios) <= set(words[1:]), f"{test} runs {scenarios}")
        command = words[0] + "".join(f" --scenario {name}" for name in scenarios)
        os.makedirs(os.path.join(root, artifacts.lstrip("/")), exist_ok=True)
        with open(os.path.join(args.output, f"{test}.log"), "w") as log_file:
            status = subprocess.run(["chroot", root, "sh", "-c", f"cd /src && {command}"],
                                    env=dict(roots.APT_ENV, AUTOPKGTEST_ARTIFACTS=artifacts),
                                    stdin=subprocess.DEVNULL, stdout=log_file, stderr=subprocess.STDOUT).returncode
        shutil.copytree(os.path.join(root, artifacts.lstrip("/")), os.path.join(args.output, test),
                        dirs_exist_ok=True)
        with open(os.path.join(args.output, f"{test}.log"), encoding="utf-8", errors="replace") as f:
            tail = f.read().splitlines()[-6:]
        print(f"{test}:\n  " + "\n  ".join(tail), flush=True)
        times[test] = round(time.monotonic() - started, 1)
        result["tests"][test] = status
        roots.check(status == 0, f"{test} passed on the upgraded root (exit {status}; {test}.log)")


def inside(args):
    result = {"seconds": {}, "tests": {}}
    try:
        by_hand(args, args.root, result)
        return 0
    except (AssertionError, OSError, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}", flush=True)
        return 1
    finally:
        with open(os.path.join(args.output, "result.json"), "w") as f:
            json.dump(result, f, indent=1)


def with_piuparts(args, work):
    """piuparts' upgrade test: the 12 build from a local archive, the
    upgrade to trixie, the 13 build's files, the purge."""
    archive = os.path.join(work, "archive")
    os.makedirs(archive)
    shutil.copy(program_deb(args.old), archive)
    packages = subprocess.run(["dpkg-scanpackages", "--multiversion", "."], cwd=archive, capture_output=True,
                              text=True, check=True).stdout
    with open(os.path.join(archive, "Packages"), "w") as f:
        f.write(packages)
    new_deb = program_deb(args.new)
    log_path = os.path.join(args.output, "piuparts.log")
    # Debian 13's apt has apt-extracttemplates itself, so debconf's
    # dpkg-preconfigure runs before every install there and leaves its
    # emptied folder behind, whatever the package.
    ignored = ["--ignore", "/var/cache/debconf/tmp.ci/"]
    argv = ["piuparts", *ignored, "--existing-chroot", roots.cached_root(OLD), "--tmpdir", work,
            "--mirror", f"{roots.MIRROR} main", "-d", OLD, "-d", NEW, "--no-eatmydata",
            "--bindmount", archive, "--extra-repo", f"deb [ trusted=yes ] file://{archive} ./",
            "--log-file", log_path, new_deb]
    return roots.in_namespaces(argv)


def check_piuparts(args):
    """piuparts passes whatever it could not install: the log must show the
    12 build installed, then the 13 build unpacked over it, then removed."""
    with open(os.path.join(args.output, "piuparts.log"), encoding="utf-8", errors="replace") as f:
        report = f.read()
    print("\n".join(line for line in report.splitlines() if re.search(r"\b(PASS|FAIL|ERROR)\b|auto \(", line)),
          flush=True)
    old, new = deb_version(program_deb(args.old)), deb_version(program_deb(args.new))
    steps = [f"Unpacking auto ({old}) ...", f"Unpacking auto ({new}) over ({old}) ...", f"Removing auto ({new}) ...",
             "PASS: Upgrading between Debian distributions."]
    places = [report.find(step) for step in steps]
    try:
        roots.check(-1 not in places and places == sorted(places), f"piuparts did, in this order: {steps}")
    except AssertionError as failure:
        print(f"FAIL: {failure} (found at {places})", flush=True)
        return 1
    return 0


def main():
    parser = roots.parser_for(__doc__)
    parser.add_argument("way", choices=["e2e", "piuparts"])
    parser.add_argument("--old", required=True, help="the packages built on Debian 12 (release_test.py's output)")
    parser.add_argument("--new", required=True, help="the packages built on Debian 13")
    parser.add_argument("--output", required=True, help="folder for the logs (emptied first)")
    args = parser.parse_args()
    for name in ("old", "new", "output"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    if args.inside:
        return inside(args)
    if roots.not_root("upgrade_test.py"):
        return 77
    shutil.rmtree(args.output, ignore_errors=True)
    os.makedirs(args.output)
    started = time.monotonic()
    if args.way == "e2e":
        status = roots.in_fresh_root(OLD, [sys.executable, os.path.abspath(__file__), args.way, "--inside", "--old",
                                           args.old, "--new", args.new, "--output", args.output],
                                     args.keep, {}, packages_of=NEW)
    else:
        work = tempfile.mkdtemp(prefix="auto-upgrade-piuparts-", dir="/var/tmp")
        try:
            status = with_piuparts(args, work)
            status = check_piuparts(args) if status == 0 else status
        finally:
            if args.keep:
                roots.log(f"kept {work}")
            else:
                subprocess.run(["rm", "-rf", "--one-file-system", work])
    roots.log(f"the upgrade test ({args.way}) {'passed' if status == 0 else 'FAILED'} "
              f"in {time.monotonic() - started:.1f} s")
    return status


if __name__ == "__main__":
    sys.exit(main())
