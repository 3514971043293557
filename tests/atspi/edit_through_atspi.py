#!/usr/bin/python3
"""Drives the editor from outside through AT-SPI, as a screen reader user
does: moves through the object tree with the arrow keys, types into fields,
toggles boxes, presses buttons through their actions, and reads the files
back once the editor has closed.

Run one scenario under a session bus of its own (the script starts its own
X server and accessibility bus):
  dbus-run-session -- /usr/bin/python3 edit_through_atspi.py SCENARIO KAE THEME [TOOL]
Exits 0 when the scenario held, 1 with the reason when it did not, 77 when
pyatspi, Xvfb or the AT-SPI bus launcher is not installed here (the test is
then skipped). The theme is copied first; the copy is what is edited."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # the tests run from the source tree: leave no cache in it
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import Failure, key_of, run, wait_for  # noqa: E402

KEY_DOWN, KEY_UP = 0xFF54, 0xFF52


def labelled(s, root, caption):
    """The control the label `caption` names (its buddy), as a screen reader
    finds a combo box, whose own name is its current text."""
    label = s.find(root, s.pyatspi.ROLE_LABEL, caption)
    for relation in label.getRelationSet():
        if relation.getRelationType() == s.pyatspi.RELATION_LABEL_FOR and relation.getNTargets() > 0:
            return relation.getTarget(0)
    raise Failure("the label %r names no control" % caption)


def editable_part(s, combo):
    for i in range(combo.childCount):
        child = combo.getChildAtIndex(i)
        if child.getRole() == s.pyatspi.ROLE_TEXT:
            return child
    raise Failure("the combo box %r has no field to type into" % combo.name)


def checked(s, box):
    return box.getState().contains(s.pyatspi.STATE_CHECKED)


def choose_in_tree(s, app, tree_name, node):
    """Walks the tree with the arrow keys to the cell named `node`, one key
    at a time, each time waiting until the selection has moved."""
    P = s.pyatspi
    tree = s.find(app, P.ROLE_TREE, tree_name)

    def selected():
        for index, (name, cell) in enumerate(s.items(tree)):
            if cell.getState().contains(P.STATE_SELECTED):
                return index, name
        return None

    names = [name for name, _ in s.items(tree)]
    if node not in names:
        raise Failure("the tree %r has no node %r: %s" % (tree_name, node, names))
    target = names.index(node)
    # The keys go to the focused control: the tree has the focus at start.
    if not wait_for(lambda: any(cell.getState().contains(P.STATE_FOCUSED) for _, cell in s.items(tree))):
        raise Failure("the tree %r does not have the keyboard focus" % tree_name)
    for _ in range(len(names)):
        now = wait_for(selected)
        if now is None:
            raise Failure("no node of %r is selected" % tree_name)
        if now[1] == node:
            return
        P.Registry.generateKeyboardEvent(KEY_DOWN if now[0] < target else KEY_UP, None, P.KEY_SYM)
        if not wait_for(lambda: selected() not in (None, now)):
            raise Failure("the arrow key did not move the selection in %r from %r" % (tree_name, now[1]))
    raise Failure("the arrow keys did not reach %r in %r" % (node, tree_name))


def header_shows(s, app, text):
    """Waits until the page header (the label above the page) names `text`."""
    P = s.pyatspi

    def look():
        return any(n.getRole() == P.ROLE_LABEL and text in n.name for n in s.walk(app))

    if not wait_for(look):
        raise Failure("the page header never showed %r" % text)


# --- scenarios ----------------------------------------------------------------


def form_grid(s):
    """A form's grid field, typed into as dictation does."""
    app = s.start_editor([1001, 0, 0])
    s.set_text(s.find(app, s.pyatspi.ROLE_TEXT, "Grid size:"), "7")
    s.close_editor(app)
    text = s.read("form1.ini").decode("latin-1")
    if "grid=7" not in text.split("[button_1]")[0]:
        raise Failure("the edit did not reach form1.ini:\n" + text)
    return "grid=7 written through AT-SPI"


def digital_clock(s):
    """The clock page (start mode 5): a format typed into the format box
    shows in the preview, which ticks, and reaches the clock's section on Ok."""
    P = s.pyatspi
    app = s.start_editor([0, 0, 5])
    preview = s.find(app, P.ROLE_LABEL, "Clock preview")
    fmt = editable_part(s, labelled(s, app, "Clock Format:"))
    s.set_text(fmt, "hh:mm:ss")
    # The time under the preview's fixed name is read as its description.
    seconds = lambda text: len(text) == 8 and text[2] == ":" and text[5] == ":"  # noqa: E731
    first = wait_for(lambda: preview.description if seconds(preview.description) else None)
    if not first:
        raise Failure("the clock preview does not show the typed format: it reads %r" % preview.description)
    second = wait_for(lambda: preview.description if preview.description != first else None, 30)
    if not second:
        raise Failure("the clock preview stayed at %r: it does not tick" % first)
    s.close_editor(app, "Ok")
    written = key_of(s.read("desktop0.ini"), "clock", "format")
    if written != "hh:mm:ss":
        raise Failure("[clock] format= is %r after Ok, not 'hh:mm:ss'" % written)
    return "the preview ticked (%r, then %r) and format=hh:mm:ss was written" % (first, second)


def panel(s):
    """The panel page (start mode 2): a visibility box toggled and a
    work-area field set reach desktop0.ini on Ok."""
    P = s.pyatspi
    before = s.read("desktop0.ini")
    was_visible = key_of(before, "clock", "visible")
    app = s.start_editor([0, 0, 2])
    box = s.find(app, P.ROLE_CHECK_BOX, "Varnisk Clock")
    state = checked(s, box)
    s.press(box)
    if not wait_for(lambda: checked(s, box) != state):
        raise Failure("'Varnisk Clock' did not toggle through its action")
    s.set_text(s.find(app, P.ROLE_TEXT, "Top:"), "12")
    s.close_editor(app, "Ok")
    after = s.read("desktop0.ini")
    expected = {("clock", "visible"): "0" if state else "1", ("theme", "wy"): "12"}
    got = {k: key_of(after, *k) for k in expected}
    if got != expected:
        raise Failure("desktop0.ini holds %s, expected %s (visible was %r)" % (got, expected, was_visible))
    return "visible=%s and wy=12 written through AT-SPI" % expected[("clock", "visible")]


def analog_clock(s, kae_theme):
    """The analog clock chosen in the object tree; a hand's width changed."""
    P = s.pyatspi
    clock_file = "aclock_1.vclock"
    before = s.read(clock_file)

    def info():
        out = subprocess.run([kae_theme, "info", os.path.join(s.theme, clock_file)], capture_output=True, text=True,
                             timeout=60)
        if out.returncode != 0:
            raise Failure("kae-theme info failed: " + out.stderr)
        return dict(line.split("=", 1) for line in out.stdout.splitlines() if "=" in line)

    old = info().get("hourwidth")
    new = "9" if old != "9" else "7"
    app = s.start_editor([0, 0, 0])
    choose_in_tree(s, app, "Objects", "aclock_1")
    header_shows(s, app, '"aclock_1"')
    hand = s.find(app, P.ROLE_FILLER, "Hand drawn as")
    width = s.find(hand, P.ROLE_TEXT, "Width:")
    if s.text_of(width) != old:
        raise Failure("the hand's Width: shows %r, the file holds hourwidth=%r" % (s.text_of(width), old))
    s.set_text(width, new)
    s.close_editor(app)
    if s.read(clock_file) == before:
        raise Failure(clock_file + " is unchanged after Close")
    shown = info().get("hourwidth")
    if shown != new:
        raise Failure("kae-theme info shows hourwidth=%r, expected %r" % (shown, new))
    return "hourwidth %s -> %s written through AT-SPI" % (old, new)


def about_refresh(s, fake_shell):
    """The about page (start mode 9) asks the shell for a new screenshot."""
    P = s.pyatspi
    picture = os.path.join(s.theme, "theme.bmp")
    os.utime(picture, (0, 0))  # any rewrite gives it a newer time
    shell = s.spawn_tool("fake-shell", [fake_shell, "--log", os.path.join(s.work, "shell-calls.log"),
                                        "--theme", s.theme])

    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def shell_owns_name():
        if shell.poll() is not None:
            raise Failure("the fake shell ended at start:\n" + s.log("fake-shell"))
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                              GLib.Variant("(s)", ("org.varnisk.Shell",)), None,
                              Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]

    if not wait_for(shell_owns_name):
        raise Failure("the fake shell did not take its name on the bus:\n" + s.log("fake-shell"))
    app = s.start_editor([0, 0, 9])
    s.press(s.find(app, P.ROLE_PUSH_BUTTON, "Screenshot (Click to refresh)"))
    if not wait_for(lambda: os.stat(picture).st_mtime > 0):
        calls = open(os.path.join(s.work, "shell-calls.log"), errors="replace").read()
        raise Failure("theme.bmp was not rewritten; the shell received:\n" + calls)
    with open(picture, "rb") as f:
        if f.read(2) != b"BM":
            raise Failure("theme.bmp is not a BMP picture after the refresh")
    s.close_editor(app, "Ok")
    return "theme.bmp rewritten by the shell on Refresh"


SCENARIOS = {
    "form-grid": form_grid,
    "digital-clock": digital_clock,
    "panel": panel,
    "analog-clock": analog_clock,
    "about-refresh": about_refresh,
}

if __name__ == "__main__":
    sys.exit(run(SCENARIOS, sys.argv))
