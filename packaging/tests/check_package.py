#!/usr/bin/python3
"""Checks of the Debian packages that packaging/build-package.sh built into
one folder, and of what they install.

  check_package.py --dir build/package --version 1.0~deb12u1 CHECK

CHECK is one of:
  fields     the control fields: name, version (the CMake project's, for
             the machine's Debian release), architecture, section, the
             Depends computed from the linked libraries and no Qt release
             pinned, the Recommends, the source's Testsuite-Triggers; the
             .changes holds the source and both binary packages
  dbgsym     auto-dbgsym holds the debug information of the packaged
             program, which is stripped, has no RPATH or RUNPATH and is
             built with dpkg-buildflags' flags; the build ran the fast tests
  options    DEB_BUILD_OPTIONS="noopt nostrip nocheck" (a build of its own)
             gives an unoptimised, unstripped program, no auto-dbgsym, and
             builds and runs no test
  contents   the files the package installs, against the list below
  lintian    lintian over the .changes (source and binary packages) reports
             no error and no warning, and no info or pedantic tag but those
             explained below
  desktop    desktop-file-validate passes the desktop entry without a word,
             and the entry names the program, its icon and its id
  metainfo   appstreamcli validate --pedantic (and validate-tree on the
             installed tree) report nothing but success
  manpage    man renders the manual page without a warning, and every
             file it names is in the package
Exit status 0 when the check passes.
"""

import argparse
import atexit
import configparser
import glob
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import autopkgtest_test as roots  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
APP_ID = "cz.autoautomobil.auto"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# Every file the package installs, written out by hand.
EXPECTED_FILES = sorted(
    ["/usr/games/auto",
     f"/usr/share/applications/{APP_ID}.desktop",
     f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
     f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
     "/usr/share/man/man6/auto.6.gz",
     "/usr/share/doc/auto/README.md",
     "/usr/share/doc/auto/docs/maps-and-tracks.md",
     "/usr/share/doc/auto/docs/screenshot.png",
     "/usr/share/doc/auto/examples/README.md",
     "/usr/share/doc/auto/examples/circuit.map",
     "/usr/share/doc/auto/examples/lap.track",
     "/usr/share/doc/auto/examples/off-board.track",
     "/usr/share/doc/auto/copyright",
     "/usr/share/doc/auto/changelog.gz"]
    + [f"/usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES])


# The packages whose new version runs the autopkgtest, beside those the
# program depends on: what it loads (Qt's Wayland platform, Qt's
# translations) or speaks to (the accessibility bus).
TESTSUITE_TRIGGERS = ["at-spi2-core", "qt6-translations-l10n", "qt6-wayland"]


def fail(message):
    print("FAIL: " + message)
    return 1


# lintian's info, pedantic and experimental tags that the package keeps, each
# with the reason it stays.
EXPLAINED_TAGS = {
    # The program calls memcpy, memset and memchr only with sizes that are
    # not known when it is compiled, so _FORTIFY_SOURCE (which is on) has no
    # call to turn into its checked form.
    "hardening-no-fortify-functions": "usr/games/auto",
    # The fuzzers' seed inputs are long lines on purpose.
    "very-long-line-length-in-source-file": "fuzz/corpus/",
}


def package_file(args, name):
    return os.path.join(args.dir, name)


def deb_path(args, package="auto"):
    return package_file(args, f"{package}_{args.version}_{architecture()}.deb")


def architecture():
    return subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()


def field(deb, name):
    return subprocess.run(["dpkg-deb", "--field", deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def extract(deb):
    """The package's files, unpacked into a folder removed at exit."""
    folder = tempfile.mkdtemp(prefix="auto-deb-")
    atexit.register(shutil.rmtree, folder, True)
    subprocess.run(["dpkg-deb", "--extract", deb, folder], check=True)
    return folder


def check_fields(args):
    with open("/etc/os-release", encoding="utf-8") as f:
        expected = roots.release_version(args.project_version, f.read())
    if args.version != expected:
        return fail(f"the package's version is {args.version}; from the CMake project's {args.project_version}, "
                    f"built on this release, it should be {expected}")
    deb = deb_path(args)
    if not os.path.exists(deb):
        return fail(f"no package {deb}")
    for name, expected in (("Package", "auto"), ("Version", args.version), ("Architecture", architecture()),
                           ("Section", "games"), ("Recommends", "qt6-translations-l10n, qt6-wayland"),
                           ("Homepage", "")):
        got = field(deb, name)
        if got != expected:
            return fail(f"{name}: {got!r}, expected {expected!r}")
    changes = package_file(args, f"auto_{args.version}_{architecture()}.changes")
    with open(changes, encoding="utf-8") as f:
        text = f.read()
    binaries = re.search(r"^Binary: (.*)$", text, re.MULTILINE).group(1).split()
    arches = re.search(r"^Architecture: (.*)$", text, re.MULTILINE).group(1).split()
    if sorted(binaries) != ["auto", "auto-dbgsym"] or sorted(arches) != sorted(["source", architecture()]):
        return fail(f"the .changes holds {binaries} for {arches}")
    for name in (f"auto_{args.version}.dsc", f"auto_{args.version}.tar.xz",
                 f"auto_{args.version}_{architecture()}.buildinfo"):
        if name not in text or not os.path.exists(package_file(args, name)):
            return fail(f"the .changes does not list {name}, or it is missing")
    # debian/control's narrow Testsuite-Triggers, not dpkg-source's union of
    # every test's Depends; each of them is a test's dependency.
    with open(package_file(args, f"auto_{args.version}.dsc"), encoding="utf-8") as f:
        triggers = re.search(r"^Testsuite-Triggers: (.*)$", f.read(), re.MULTILINE)
    with open(package_file(args, f"auto-{args.version}/debian/tests/control"), encoding="utf-8") as f:
        test_depends = set(re.findall(r"^ *(?:Depends:)? *([a-z0-9][a-z0-9.+-]+),?$", f.read(), re.MULTILINE))
    got = triggers.group(1).split(", ") if triggers else []
    if got != TESTSUITE_TRIGGERS or not set(got) <= test_depends:
        return fail(f"Testsuite-Triggers: {got}, expected {TESTSUITE_TRIGGERS}, each a test's dependency")
    depends = [d.strip() for d in field(deb, "Depends").split(",")]
    names = {re.match(r"[a-z0-9.+-]+", d).group(0) for d in depends}
    # The program links Qt Widgets, Gui and Core and the C++ runtime; each
    # dependency carries the minimal version that dpkg-shlibdeps found.
    for library in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
        if library not in names:
            return fail(f"Depends lacks {library}: {depends}")
    # No Qt release is pinned: built before Qt 6.8, the program calls Qt's
    # private interface only on the Qt release it was built with.
    pins = [d for d in depends if re.match(r"qt6-base(-private)?-abi\b", d)]
    if pins:
        return fail(f"Depends pins a Qt release: {pins}")
    unversioned = [d for d in depends if "(>=" not in d]
    if unversioned:
        return fail(f"Depends without the version shlibdeps computes: {unversioned}")
    print("Depends: " + ", ".join(depends))
    return 0


def producer(path):
    """The compiler and flags recorded for the first compilation unit."""
    dump = subprocess.run(["readelf", "--debug-dump=info", path], capture_output=True, text=True,
                          check=True).stdout
    found = re.search(r"DW_AT_producer\s*:.*?: (GNU .*)", dump)
    return found.group(1) if found else None


def build_id(path):
    notes = subprocess.run(["readelf", "--notes", path], capture_output=True, text=True).stdout
    found = re.search(r"Build ID: ([0-9a-f]+)", notes)
    return found.group(1) if found else None


def sections(path):
    headers = subprocess.run(["readelf", "--section-headers", "--wide", path], capture_output=True, text=True,
                             check=True).stdout
    return set(re.findall(r"\]\s+(\.\S+)", headers))


def check_dbgsym(args):
    program = os.path.join(extract(deb_path(args)), "usr/games/auto")
    dbgsym = deb_path(args, "auto-dbgsym")
    if not os.path.exists(dbgsym):
        return fail(f"no {dbgsym}")
    if field(dbgsym, "Depends") != f"auto (= {args.version})":
        return fail(f"auto-dbgsym depends on {field(dbgsym, 'Depends')!r}")
    if ".debug_info" in sections(program) or ".symtab" in sections(program):
        return fail("the packaged program is not stripped")
    # Its libraries are all in the loader's own folders.
    dynamic = subprocess.run(["readelf", "--dynamic", program], capture_output=True, text=True,
                             check=True).stdout
    if re.search(r"\((RPATH|RUNPATH)\)", dynamic):
        return fail("the packaged program has a library path: "
                    + " ".join(re.findall(r"\((?:RPATH|RUNPATH)\).*", dynamic)))
    identity = build_id(program)
    debug = os.path.join(extract(dbgsym), "usr/lib/debug/.build-id", identity[:2], identity[2:] + ".debug")
    if not os.path.exists(debug):
        return fail(f"auto-dbgsym has no debug file for the build id {identity}")
    flags = producer(debug)
    print(f"build id {identity}; compiled by {flags}")
    if not flags or " -O2" not in flags or "-O3" in flags:
        return fail(f"the program was not built with dpkg-buildflags' -O2 alone: {flags}")
    with open(package_file(args, "build.log"), encoding="utf-8", errors="replace") as f:
        log = f.read()
    summary = re.search(r"^100% tests passed, 0 tests failed out of (\d+)$", log, re.MULTILINE)
    labels = set(re.findall(r"^(\w+)\s+=\s+[0-9.]+ sec\*proc", log, re.MULTILINE))
    if not summary or labels != {"race", "support", "ui"}:
        return fail(f"the build did not run the fast tests, and those alone: labels {sorted(labels)}")
    print(f"the build ran {summary.group(1)} tests, labelled {', '.join(sorted(labels))}")
    return 0


def check_options(args):
    work = tempfile.mkdtemp(prefix="auto-options-", dir="/var/tmp")
    atexit.register(shutil.rmtree, work, True)
    env = dict(os.environ, DEB_BUILD_OPTIONS=" ".join(["noopt nostrip nocheck", os.environ.get("DEB_BUILD_OPTIONS", "")]).strip())
    result = subprocess.run(["bash", os.path.join(HERE, "..", "build-package.sh"), "--tree", args.tree, work],
                            env=env, capture_output=True, text=True)
    if result.returncode != 0:
        print(result.stdout[-5000:] + result.stderr[-5000:])
        return fail("the build with noopt nostrip nocheck failed")
    built = {"dir": work, "version": args.version}
    built = argparse.Namespace(**built)
    if os.path.exists(deb_path(built, "auto-dbgsym")):
        return fail("nostrip still made auto-dbgsym")
    program = os.path.join(extract(deb_path(built)), "usr/games/auto")
    if ".debug_info" not in sections(program):
        return fail("nostrip: the packaged program has no debug information")
    flags = producer(program)
    print(f"noopt: compiled by {flags}")
    if not flags or " -O0" not in flags or " -O2" in flags:
        return fail(f"noopt: the program was not built with -O0: {flags}")
    tests = [path for path in glob.glob(os.path.join(work, f"auto-{args.version}", "obj-*", "tests", "**"),
                                        recursive=True) if os.path.isfile(path) and os.access(path, os.X_OK)]
    if "tests passed" in result.stdout or tests:
        return fail(f"nocheck: tests were built or run ({tests})")
    print("nocheck: no test built, none run")
    return 0


def check_contents(args):
    listing = subprocess.run(["dpkg-deb", "--contents", deb_path(args)], capture_output=True, text=True,
                             check=True).stdout.splitlines()
    files = []
    for line in listing:
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        if owner != "root/root":
            return fail(f"{path} belongs to {owner}")
        if mode.startswith("-"):
            files.append(path.lstrip(".").split(" -> ")[0])
            expected_mode = "-rwxr-xr-x" if path.endswith("/usr/games/auto") else "-rw-r--r--"
            if mode != expected_mode:
                return fail(f"{path} has mode {mode}, expected {expected_mode}")
        elif not mode.startswith("d"):
            return fail(f"unexpected entry {line}")
    files.sort()
    if files != EXPECTED_FILES:
        missing = sorted(set(EXPECTED_FILES) - set(files))
        extra = sorted(set(files) - set(EXPECTED_FILES))
        return fail(f"the package's files differ: missing {missing}, unexpected {extra}")
    print(f"{len(files)} files as expected")
    return 0


def check_lintian(args):
    changes = package_file(args, f"auto_{args.version}_{architecture()}.changes")
    result = subprocess.run(["lintian", "--allow-root", "--fail-on", "error,warning", "--pedantic",
                             "--display-info", "--display-experimental", changes], capture_output=True, text=True)
    output = (result.stdout + result.stderr).strip()
    print(output or "lintian: no tag at all")
    reported = [line for line in output.splitlines() if re.match(r"[EW]: ", line)]
    if result.returncode != 0 or reported:
        return fail(f"lintian exited {result.returncode}: {reported}")
    unexplained = []
    for line in output.splitlines():
        tag = re.match(r"[IPXON]: auto(?: source)?: (\S+) (.*)", line)
        if tag and not (tag.group(1) in EXPLAINED_TAGS and EXPLAINED_TAGS[tag.group(1)] in tag.group(2)):
            unexplained.append(line)
    if unexplained:
        return fail(f"lintian tags without a reason in EXPLAINED_TAGS: {unexplained}")
    return 0


def check_desktop(args):
    root = extract(deb_path(args))
    path = os.path.join(root, "usr/share/applications", APP_ID + ".desktop")
    result = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
    output = (result.stdout + result.stderr).strip()
    if result.returncode != 0 or output:
        return fail(f"desktop-file-validate exited {result.returncode}: {output}")
    entry = configparser.RawConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    section = entry["Desktop Entry"]
    expected = {"Type": "Application", "Name": "Auto - automobil", "Exec": "auto", "Icon": APP_ID,
                "Terminal": "false"}
    for key, value in expected.items():
        if section.get(key) != value:
            return fail(f"{key}={section.get(key)!r}, expected {value!r}")
    for key in ("GenericName", "Comment", "Keywords"):
        if not section.get(key) or not section.get(key + "[cs]"):
            return fail(f"{key} needs an English and a Czech ([cs]) value")
    if not os.path.exists(os.path.join(root, "usr/share/icons/hicolor/scalable/apps", APP_ID + ".svg")):
        return fail("the icon the entry names is not installed")
    print("desktop-file-validate: no error, no warning")
    return 0


def check_metainfo(args):
    root = extract(deb_path(args))
    path = os.path.join(root, "usr/share/metainfo", APP_ID + ".metainfo.xml")
    for command in (["appstreamcli", "validate", "--pedantic", "--no-net", path],
                    ["appstreamcli", "validate-tree", "--pedantic", "--no-net", root]):
        result = subprocess.run(command, capture_output=True, text=True)
        output = (result.stdout + result.stderr).strip()
        print(f"{' '.join(command[:3])}: {output}")
        if result.returncode != 0 or output != "✔ Validation was successful.":
            return fail(f"{command[1]} exited {result.returncode}: {output}")
    component = ElementTree.parse(path).getroot()
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    checks = [
        (component.get("type") == "desktop-application", "a desktop application"),
        (component.findtext("id") == APP_ID, f"the id {APP_ID}"),
        (component.findtext("name") == "Auto - automobil", "the name"),
        (component.findtext("metadata_license") == "MIT", "the metadata licence MIT"),
        (component.findtext("project_license") == "MIT", "the project licence MIT"),
        (component.findtext("launchable") == APP_ID + ".desktop", "the desktop entry as launchable"),
        (component.find("content_rating") is not None, "a content rating"),
        ({s.get(lang) for s in component.findall("summary")} == {None, "cs"}, "an English and a Czech summary"),
        ({p.get(lang) for p in component.findall("description/p")} == {None, "cs"},
         "an English and a Czech description"),
        (component.find("screenshots") is None, "no screenshot (AppStream takes them by URL only)"),
    ]
    for ok, what in checks:
        if not ok:
            return fail("the metadata lacks " + what)
    return 0


def check_manpage(args):
    root = extract(deb_path(args))
    page = os.path.join(root, "usr/share/man/man6/auto.6.gz")
    result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", page],
                            capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
    if result.returncode != 0 or result.stderr.strip():
        return fail(f"man exited {result.returncode}: {result.stderr.strip()}")
    text = re.sub(r".\x08", "", result.stdout)
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILE FORMATS", "DIAGNOSTICS", "FILES"):
        if not re.search(rf"^{section}$", text, re.MULTILINE):
            return fail(f"the manual page has no {section} section")
    for words in ("256 lines of at most 256 bytes", "99 moves", "File not found.", "Division by zero.", "--help",
                  "--version"):
        if words not in " ".join(text.split()):
            return fail(f"the manual page does not say {words!r}")
    # The files the page names by their installed path, in its roff source,
    # where no line break or hyphen can split them.
    with gzip.open(page, "rt", encoding="utf-8") as f:
        source = f.read().replace("\\-", "-").replace("\\&", "")
    named = sorted({path.rstrip(".,;:") for path in re.findall(r"/usr/[^\s\"\\]+", source)})
    see_also = re.search(r"^\.SH SEE ALSO\n(.*?)(?=^\.SH|\Z)", source, re.MULTILINE | re.DOTALL)
    if not see_also or not re.search(r"/usr/", see_also.group(1)):
        return fail("the manual page's SEE ALSO names no installed file")
    missing = [path for path in named if not os.path.exists(os.path.join(root, path.lstrip("/")))]
    if missing:
        return fail(f"the manual page names files the package does not install: {missing}")
    print(f"man: no warning; the files it names are installed: {', '.join(named)}")
    return 0


# A Markdown link's or image's target: ](target) or <img src="target">.
LINK = re.compile(r'\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)|<img\s[^>]*src="([^"]+)"')


def check_links(args):
    """Every relative link of the installed Markdown files points to a file
    the package installs."""
    root = extract(deb_path(args))
    docs = os.path.join(root, "usr/share/doc/auto")
    pages = sorted(os.path.join(folder, name) for folder, _, names in os.walk(docs)
                   for name in names if name.endswith(".md"))
    for required in ("README.md", "examples/README.md"):
        if os.path.join(docs, required) not in pages:
            return fail(f"/usr/share/doc/auto/{required} is not installed uncompressed")
    broken = []
    count = 0
    for page in pages:
        with open(page, encoding="utf-8") as f:
            text = f.read()
        for match in LINK.finditer(text):
            target = match.group(1) or match.group(2)
            if re.match(r"[a-z][a-z0-9+.-]*:", target) or target.startswith("#"):
                continue
            count += 1
            path = os.path.normpath(os.path.join(os.path.dirname(page), target.split("#")[0]))
            if not os.path.isfile(path):
                broken.append(f"{os.path.relpath(page, root)} -> {target}")
    if broken:
        return fail(f"links to files the package does not install: {broken}")
    print(f"{count} relative links in {len(pages)} installed Markdown files, each to an installed file")
    return 0


CHECKS = {"links": check_links, "fields": check_fields, "dbgsym": check_dbgsym, "options": check_options, "contents": check_contents, "lintian": check_lintian,
          "desktop": check_desktop, "metainfo": check_metainfo, "manpage": check_manpage}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dir", required=True, help="the folder of the built packages")
    parser.add_argument("--version", required=True, help="the packages' version (OUTPUT_DIR/version)")
    parser.add_argument("--project-version", help="the version of the CMake project")
    parser.add_argument("--tree", help="the source tree to build (options)")
    parser.add_argument("check", choices=sorted(CHECKS))
    args = parser.parse_args()
    return CHECKS[args.check](args)


if __name__ == "__main__":
    sys.exit(main())
