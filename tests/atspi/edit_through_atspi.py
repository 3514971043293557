#!/usr/bin/python3
"""Drives the editor from outside through AT-SPI, as a screen reader does:
chooses a node, types into a field, presses Close, and reads the file.

Run under a session bus and an X server of its own:
  dbus-run-session -- xvfb-run -a /usr/bin/python3 edit_through_atspi.py KAE THEME
Exits 0 when the edit reached the file, 1 when it did not, 77 when pyatspi
or the AT-SPI bus launcher is not installed here (the test is then skipped)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    print("pyatspi is not installed")
    sys.exit(77)


def wait_for(what, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def find(root, role, name=None):
    for node in walk(root):
        try:
            if node.getRole() == role and (name is None or node.name == name):
                return node
        except Exception:
            continue
    return None


def main():
    editor, theme_source = sys.argv[1], sys.argv[2]
    launcher = "/usr/libexec/at-spi-bus-launcher"
    if not os.path.exists(launcher):
        print("no AT-SPI bus launcher")
        return 77
    bus = subprocess.Popen([launcher, "--launch-immediately"])
    work = tempfile.mkdtemp()
    theme = os.path.join(work, "theme")
    shutil.copytree(theme_source, theme)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               VARNISK_REGISTRY=os.path.join(work, "registry.reg"))
    env.pop("QT_QPA_PLATFORM", None)  # the X server's platform: the offscreen one has no AT-SPI bridge
    kae = None
    try:
        time.sleep(1)
        kae = subprocess.Popen([editor, theme, "1001", "0", "0"], env=env)
        app = wait_for(lambda: next((a for a in pyatspi.Registry.getDesktop(0)
                                     if a is not None and a.name.lower() in ("kae", "kae-bin")), None))
        if app is None:
            print("the editor did not appear on the accessibility bus")
            return 1
        # The form on the page: its grid field, typed into as dictation does.
        grid = wait_for(lambda: find(app, pyatspi.ROLE_TEXT, "Grid size:"))
        if grid is None:
            print("no field named 'Grid size:'")
            return 1
        grid.queryEditableText().setTextContents("7")
        close = find(app, pyatspi.ROLE_PUSH_BUTTON, "Close")
        if close is None:
            print("no Close button")
            return 1
        close.queryAction().doAction(0)
        if wait_for(lambda: kae.poll() is not None, 20) is None:
            print("the editor did not close")
            return 1
        with open(os.path.join(theme, "form1.ini"), "rb") as f:
            text = f.read().decode("latin-1")
        if "grid=7" not in text.split("[button_1]")[0]:
            print("the edit did not reach form1.ini:\n" + text)
            return 1
        print("grid=7 written through AT-SPI")
        return 0
    finally:
        if kae and kae.poll() is None:
            kae.kill()
        bus.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
