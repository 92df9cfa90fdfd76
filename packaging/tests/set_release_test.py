#!/usr/bin/python3
"""packaging/set-release.sh over copies of the tree's debian/changelog and
debian/control, for each kind of Debian release and each source it may be
given (the tree's own, or one already set for another release): the
version, the Standards-Version, the changelog's date, and that the versions
sort by release.

  set_release_test.py
"""

import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
SCRIPT = os.path.join(TOP, "packaging", "set-release.sh")

OS_RELEASE = {
    "bookworm": 'PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\nVERSION_ID="12"\nVERSION_CODENAME=bookworm\nID=debian\n',
    "trixie": 'PRETTY_NAME="Debian GNU/Linux 13 (trixie)"\nVERSION_ID="13"\nVERSION_CODENAME=trixie\nID=debian\n',
    "forky": 'PRETTY_NAME="Debian GNU/Linux forky/sid"\nVERSION_CODENAME=forky\nID=debian\n',
    "sid": 'PRETTY_NAME="Debian GNU/Linux trixie/sid"\nID=debian\n',
    "duke": 'PRETTY_NAME="Debian GNU/Linux 15 (duke)"\nVERSION_ID="15"\nVERSION_CODENAME=duke\nID=debian\n',
}

# (release, the release the source was set for first or None, version, Standards-Version)
CASES = [
    ("bookworm", None, "1.0~deb12u1", "4.6.2"),
    ("trixie", None, "1.0~deb13u1", "4.7.2"),
    ("forky", None, "1.0", "4.7.4"),
    ("sid", None, "1.0", "4.7.4"),
    ("trixie", "bookworm", "1.0~deb13u1", "4.7.2"),
    ("forky", "bookworm", "1.0", "4.7.4"),
    ("bookworm", "trixie", "1.0~deb12u1", "4.6.2"),
    ("bookworm", "bookworm", "1.0~deb12u1", "4.6.2"),
]


def changelog_field(tree, name):
    return subprocess.run(["dpkg-parsechangelog", "--file", os.path.join(tree, "debian", "changelog"),
                           "--show-field", name], capture_output=True, text=True, check=True).stdout.strip()


class SetRelease(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="auto-set-release-")
        self.addCleanup(shutil.rmtree, self.work)

    def tree(self, name):
        """A copy of the tree's debian/changelog and debian/control."""
        tree = os.path.join(self.work, name)
        os.makedirs(os.path.join(tree, "debian"))
        for part in ("changelog", "control"):
            shutil.copy(os.path.join(TOP, "debian", part), os.path.join(tree, "debian", part))
        return tree

    def set_release(self, tree, release):
        path = os.path.join(self.work, f"os-release-{release}")
        with open(path, "w") as f:
            f.write(OS_RELEASE[release])
        return subprocess.run(["sh", SCRIPT, tree, path], capture_output=True, text=True)

    def test_version_and_standards_by_release(self):
        with open(os.path.join(TOP, "debian", "changelog")) as f:
            original = f.read()
        for number, (release, first, version, standards) in enumerate(CASES):
            with self.subTest(release=release, set_first_for=first):
                tree = self.tree(f"case-{number}")
                if first:
                    self.assertEqual(self.set_release(tree, first).returncode, 0)
                done = self.set_release(tree, release)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout.strip(), version)
                self.assertEqual(changelog_field(tree, "Version"), version)
                with open(os.path.join(tree, "debian", "control")) as f:
                    self.assertIn(f"\nStandards-Version: {standards}\n", f.read())
                # The date is SOURCE_DATE_EPOCH: the tree's own, or a second
                # later for a release's entry, which must be newer.
                self.assertEqual(int(changelog_field(tree, "Timestamp")),
                                 int(changelog_field(TOP, "Timestamp")) + (version != "1.0"))
                with open(os.path.join(tree, "debian", "changelog")) as f:
                    text = f.read()
                # What the tree's changelog holds stays, below one entry at most.
                self.assertTrue(text.endswith(original), text)
                self.assertEqual(text.count(" -- "), original.count(" -- ") + (version != "1.0"))

    def test_versions_sort_by_release(self):
        versions = []
        for release in ("bookworm", "trixie", "forky"):
            done = self.set_release(self.tree(release), release)
            self.assertEqual(done.returncode, 0, done.stderr)
            versions.append(done.stdout.strip())
        for older, newer in zip(versions, versions[1:]):
            self.assertEqual(subprocess.run(["dpkg", "--compare-versions", older, "lt", newer]).returncode, 0,
                             f"{older} < {newer}")

    def test_unknown_release_is_refused(self):
        tree = self.tree("duke")
        done = self.set_release(tree, "duke")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("no Standards-Version known for Debian 15", done.stderr)
        self.assertEqual(changelog_field(tree, "Version"), changelog_field(TOP, "Version"))


if __name__ == "__main__":
    unittest.main()
