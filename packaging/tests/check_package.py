#!/usr/bin/python3
"""Checks of the built Debian package and of what it installs.

  check_package.py --deb auto_1.0_amd64.deb --version 1.0 CHECK

CHECK is one of:
  fields     the control fields: name, version, architecture, the Depends
             computed from the linked libraries, the Recommends
  contents   the files the package installs, against the list below
  lintian    lintian reports no error and no warning
  desktop    desktop-file-validate passes the desktop entry without a word,
             and the entry names the program, its icon and its id
  metainfo   appstreamcli validate --pedantic (and validate-tree on the
             installed tree) report nothing but success
  manpage    man renders the manual page without a warning
Exit status 0 when the check passes.
"""

import argparse
import atexit
import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

APP_ID = "cz.autoautomobil.auto"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# Every file the package installs, written out by hand.
EXPECTED_FILES = sorted(
    ["/usr/bin/auto",
     f"/usr/share/applications/{APP_ID}.desktop",
     f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
     f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
     "/usr/share/man/man1/auto.1.gz",
     "/usr/share/doc/auto/README.md",
     "/usr/share/doc/auto/docs/screenshot.png",
     "/usr/share/doc/auto/examples/README.md",
     "/usr/share/doc/auto/examples/circuit.map",
     "/usr/share/doc/auto/examples/lap.track",
     "/usr/share/doc/auto/examples/off-board.track",
     "/usr/share/doc/auto/copyright",
     "/usr/share/doc/auto/changelog.gz"]
    + [f"/usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES])


def fail(message):
    print("FAIL: " + message)
    return 1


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
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    expected_name = f"auto_{args.version}_{arch}.deb"
    if os.path.basename(args.deb) != expected_name:
        return fail(f"the package file is {os.path.basename(args.deb)}, expected {expected_name}")
    for name, expected in (("Package", "auto"), ("Version", args.version), ("Architecture", arch),
                           ("Recommends", "qt6-wayland, qt6-translations-l10n")):
        got = field(args.deb, name)
        if got != expected:
            return fail(f"{name}: {got!r}, expected {expected!r}")
    depends = [d.strip() for d in field(args.deb, "Depends").split(",")]
    names = {re.match(r"[a-z0-9.+-]+", d).group(0) for d in depends}
    # The program links Qt Widgets, Gui and Core and the C++ runtime; each
    # dependency carries the minimal version that dpkg-shlibdeps found.
    for library in ("libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6"):
        if library not in names:
            return fail(f"Depends lacks {library}: {depends}")
    unversioned = [d for d in depends if "(>=" not in d]
    if unversioned:
        return fail(f"Depends without the version shlibdeps computes: {unversioned}")
    print("Depends: " + ", ".join(depends))
    return 0


def check_contents(args):
    listing = subprocess.run(["dpkg-deb", "--contents", args.deb], capture_output=True, text=True,
                             check=True).stdout.splitlines()
    files = []
    for line in listing:
        mode, owner, _size, _date, _time, path = line.split(None, 5)
        if owner != "root/root":
            return fail(f"{path} belongs to {owner}")
        if mode.startswith("-"):
            files.append(path.lstrip(".").split(" -> ")[0])
            expected_mode = "-rwxr-xr-x" if path.endswith("/usr/bin/auto") else "-rw-r--r--"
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
    result = subprocess.run(["lintian", "--allow-root", "--fail-on", "error,warning",
                             "--display-level", ">=warning", args.deb], capture_output=True, text=True)
    output = (result.stdout + result.stderr).strip()
    print(output or "lintian: no error, no warning")
    reported = [line for line in output.splitlines() if re.match(r"[EW]: ", line)]
    if result.returncode != 0 or reported:
        return fail(f"lintian exited {result.returncode}: {reported}")
    return 0


def check_desktop(args):
    root = extract(args.deb)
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
    root = extract(args.deb)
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
    root = extract(args.deb)
    page = os.path.join(root, "usr/share/man/man1/auto.1.gz")
    result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", page],
                            capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
    if result.returncode != 0 or result.stderr.strip():
        return fail(f"man exited {result.returncode}: {result.stderr.strip()}")
    text = re.sub(r".\x08", "", result.stdout)
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "FILE FORMATS", "DIAGNOSTICS", "FILES"):
        if not re.search(rf"^{section}$", text, re.MULTILINE):
            return fail(f"the manual page has no {section} section")
    for words in ("256 lines of at most 256 bytes", "99 moves", "File not found.", "Division by zero."):
        if words not in " ".join(text.split()):
            return fail(f"the manual page does not say {words!r}")
    print("man: no warning")
    return 0


CHECKS = {"fields": check_fields, "contents": check_contents, "lintian": check_lintian,
          "desktop": check_desktop, "metainfo": check_metainfo, "manpage": check_manpage}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--deb", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("check", choices=sorted(CHECKS))
    args = parser.parse_args()
    return CHECKS[args.check](args)


if __name__ == "__main__":
    sys.exit(main())
