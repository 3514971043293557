"""An X server, an accessibility bus and the editor, all of their own, for
driving the editor from outside as a screen reader does.

Everything here waits on a condition (the display number written, the bus
answering, the application on the bus, the control showing) with a generous
limit, never on a fixed sleep, so that a machine under full load only makes
the run slower. Every helper process gets its own process group and its own
log file (never the test's output pipe, which a left-over child would keep
open), and the whole group is ended when the session closes."""

import fcntl
import importlib.util
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

SKIP = 77
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
DISPLAY_LOCKS = os.path.join(tempfile.gettempdir(), "kae-atspi-displays")
FIRST_DISPLAY = 300
# Limits for a machine running the whole test suite side by side.
START_SECONDS = 120
STEP_SECONDS = 60
# How long one AT-SPI call may take before it fails: the library's default
# (under a second once the application has run a while) is shorter than a
# busy machine needs to answer.
CALL_TIMEOUT_MS = 30000


class Failure(Exception):
    """A scenario's check did not hold; the message says which."""


class SkipRun(Exception):
    """This machine lacks what the run needs; the test is skipped."""


# The last failed call of a wait, told in the message when the wait gives up.
last_error = None


def wait_for(what, seconds=STEP_SECONDS, every=0.2):
    """Polls `what` until it returns something true; that value, or None at
    the limit. A call that fails (the tree changing under the walk, a call
    timing out) counts as not yet."""
    global last_error
    last_error = None
    end = time.monotonic() + seconds
    while True:
        try:
            found = what()
        except Failure:
            raise
        except Exception as e:
            last_error = e
            found = None
        if found:
            return found
        if time.monotonic() >= end:
            return None
        time.sleep(every)


def _kill_group(process, seconds=10):
    if process is None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        if process.poll() is not None:
            break
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        try:
            process.wait(seconds)
        except subprocess.TimeoutExpired:
            continue
    # Children left in the group once its leader has gone.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


class Session:
    """`with Session(editor, theme_source) as s:` copies the theme into a
    scratch folder (s.theme), starts Xvfb and the accessibility bus; then
    s.start_editor(args) starts the editor and returns its application."""

    def __init__(self, editor, theme_source):
        self.editor = editor
        self.theme_source = theme_source
        self.work = None
        self.theme = None
        self.processes = []
        self.kae = None
        self.logs = {}
        self.pyatspi = None
        self.display_lock = None

    # --- setting up ---------------------------------------------------------

    def __enter__(self):
        if importlib.util.find_spec("pyatspi") is None:
            raise SkipRun("pyatspi is not installed")
        if not os.path.exists(LAUNCHER):
            raise SkipRun("no AT-SPI bus launcher")
        if shutil.which("Xvfb") is None:
            raise SkipRun("no Xvfb")
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise SkipRun("no session bus (run under dbus-run-session)")
        self.work = tempfile.mkdtemp(prefix="kae-atspi-")
        self.theme = os.path.join(self.work, "theme")
        shutil.copytree(self.theme_source, self.theme)
        try:
            self._start_x()
            self._start_bus()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        # Only now: the library finds the bus when it is first used.
        import pyatspi
        self.pyatspi = pyatspi
        pyatspi.setTimeout(CALL_TIMEOUT_MS, START_SECONDS * 1000)
        return self

    def _spawn(self, name, argv, env=None, **kw):
        log = open(os.path.join(self.work, name + ".log"), "wb")
        self.logs[name] = log.name
        process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=kw.pop("stdout", log),
                                   stderr=log, start_new_session=True, **kw)
        log.close()
        self.processes.append(process)
        return process

    def _start_x(self):
        # The display number is taken under a lock of our own, so that
        # scenarios starting side by side never try the same one (X servers
        # that search for a free number at the same moment take each other's
        # sockets away), and far above the numbers other tools pick.
        os.makedirs(DISPLAY_LOCKS, exist_ok=True)
        for number in range(FIRST_DISPLAY, FIRST_DISPLAY + 200):
            lock = open(os.path.join(DISPLAY_LOCKS, "%d.lock" % number), "w")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except OSError:
                lock.close()
                continue
            if any(os.path.exists(p % number) for p in ("/tmp/.X%d-lock", "/tmp/.X11-unix/X%d")):
                lock.close()  # a server of someone else's
                continue
            if self._start_x_on(number):
                self.display_lock = lock
                os.environ["DISPLAY"] = ":%d" % number
                return
            lock.close()
        raise Failure("no X display could be started:\n" + self.log("xvfb"))

    def _start_x_on(self, number):
        """Starts Xvfb on `number`; True once it accepts clients (it writes
        the number to the pipe then), False when it ended first."""
        read, write = os.pipe()
        try:
            # -noreset: without it the server resets when its last client leaves
            # (the bus launcher, once it has set its property), and refuses
            # the editor connecting during the reset.
            xvfb = self._spawn("xvfb", ["Xvfb", ":%d" % number, "-displayfd", str(write), "-screen", "0",
                                        "1280x1024x24", "-nolisten", "tcp", "-noreset"], pass_fds=(write,))
        finally:
            os.close(write)
        answer = b""
        end = time.monotonic() + START_SECONDS
        try:
            while not answer.endswith(b"\n"):
                left = end - time.monotonic()
                if left <= 0:
                    raise Failure("Xvfb did not start on :%d:\n%s" % (number, self.log("xvfb")))
                ready, _, _ = select.select([read], [], [], left)
                if ready:
                    chunk = os.read(read, 16)
                    if not chunk:
                        break
                    answer += chunk
        finally:
            os.close(read)
        if answer.strip() == str(number).encode():
            return True
        _kill_group(xvfb)
        self.processes.remove(xvfb)
        return False

    def _start_bus(self):
        self._spawn("bus-launcher", [LAUNCHER, "--launch-immediately"], env=dict(os.environ))
        # Ready when the launcher answers with the accessibility bus's address.
        import gi
        gi.require_version("Gio", "2.0")
        from gi.repository import Gio
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def address():
            reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                                      Gio.DBusCallFlags.NO_AUTO_START, 5000, None)
            return reply.unpack()[0]

        if not wait_for(address, START_SECONDS, 0.1):
            raise Failure("the AT-SPI bus launcher did not give the bus's address:\n" + self.log("bus-launcher"))

    def start_editor(self, args, name="kae"):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   VARNISK_REGISTRY=os.path.join(self.work, "registry.reg"))
        env.pop("QT_QPA_PLATFORM", None)  # the X server's platform: the offscreen one has no AT-SPI bridge
        self.kae = self._spawn(name, [self.editor, self.theme] + [str(a) for a in args], env=env)
        app = wait_for(lambda: self._application(), START_SECONDS)
        if app is None:
            raise Failure("the editor did not appear on the accessibility bus:\n" + self.log(name))
        return app

    def _application(self):
        if self.kae.poll() is not None:
            raise Failure("the editor ended at start (status %d):\n%s\nXvfb said:\n%s" %
                          (self.kae.returncode, self.log("kae"), self.log("xvfb")))
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                a = desktop.getChildAtIndex(i)
                if a is not None and a.name.lower() in ("kae", "kae-bin") and self.showing(a):
                    return a
            except Exception:
                continue
        return None

    def spawn_tool(self, name, argv, env=None):
        return self._spawn(name, argv, env=env or dict(os.environ))

    # --- finding and using controls -------------------------------------------

    def showing(self, node):
        """An application counts once one of its windows shows."""
        pyatspi = self.pyatspi
        if node.getRole() == pyatspi.ROLE_APPLICATION:
            return any(node.getChildAtIndex(i).getState().contains(pyatspi.STATE_SHOWING)
                       for i in range(node.childCount))
        return node.getState().contains(pyatspi.STATE_SHOWING)

    def walk(self, node, depth=0):
        """The showing part of the tree under `node`: hidden pages and the
        items of lists are not walked into."""
        if node is None or depth > 60:
            return
        yield node
        try:
            role = node.getRole()
            count = node.childCount
        except Exception:
            return
        if depth > 0 and role in (self.pyatspi.ROLE_TREE, self.pyatspi.ROLE_TREE_TABLE, self.pyatspi.ROLE_TABLE,
                                  self.pyatspi.ROLE_LIST):
            return
        for i in range(count):
            try:
                child = node.getChildAtIndex(i)
                if child is None or not self.showing(child):
                    continue
            except Exception:
                continue
            yield from self.walk(child, depth + 1)

    def find(self, root, role, name, seconds=STEP_SECONDS):
        """The showing control of `role` named `name`; Failure when none
        shows within the limit."""
        def look():
            for node in self.walk(root):
                try:
                    if node.getRole() == role and node.name == name:
                        return node
                except Exception:
                    continue
            return None

        found = wait_for(look, seconds)
        if found is None:
            why = " (last AT-SPI error: %s)" % last_error if last_error else ""
            raise Failure("no %s named %r showed%s" % (self.pyatspi.Atspi.Role(role).value_nick, name, why))
        return found

    def items(self, tree):
        """(name, node) of the cells of a tree or list."""
        out = []
        for i in range(tree.childCount):
            try:
                child = tree.getChildAtIndex(i)
                out.append((child.name, child))
            except Exception:
                continue
        return out

    def set_text(self, node, text):
        node.queryEditableText().setTextContents(text)
        if not wait_for(lambda: self.text_of(node) == text):
            raise Failure("%r did not take the text %r (it shows %r)" % (node.name, text, self.text_of(node)))

    def text_of(self, node):
        t = node.queryText()
        return t.getText(0, t.characterCount)

    def press(self, node):
        """Carries out the control's first action (press, toggle), as a
        screen reader's activate command does."""
        node.queryAction().doAction(0)

    def click(self, node):
        """Clicks the middle of the control, as a screen reader's routing of
        the pointer does."""
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        x, y = box.x + box.width // 2, box.y + box.height // 2
        self.pyatspi.Registry.generateMouseEvent(x, y, self.pyatspi.MOUSE_B1C)

    def close_editor(self, app, button="Close"):
        """Presses the window's `button` (Close; Ok in the compact layout)
        and waits until the editor has ended."""
        self.press(self.find(app, self.pyatspi.ROLE_PUSH_BUTTON, button))
        if wait_for(lambda: self.kae.poll() is not None, STEP_SECONDS) is None:
            raise Failure("the editor did not close after %s:\n%s" % (button, self.log("kae")))

    # --- reading back ---------------------------------------------------------

    def read(self, name):
        with open(os.path.join(self.theme, name), "rb") as f:
            return f.read()

    def log(self, name):
        try:
            with open(self.logs[name], "rb") as f:
                return f.read().decode("utf-8", "replace")[-4000:]
        except (KeyError, OSError):
            return ""

    # --- ending -----------------------------------------------------------------

    def __exit__(self, kind, value, trace):
        for process in reversed(self.processes):
            _kill_group(process)
        self.processes = []
        if self.display_lock:
            self.display_lock.close()
            self.display_lock = None
        if self.work:
            shutil.rmtree(self.work, ignore_errors=True)
        return False


def section(text, name):
    """The lines of INI section `name` in `text` (bytes), as str."""
    lines = text.decode("latin-1").splitlines()
    out, inside = [], False
    for line in lines:
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            inside = stripped[1:-1].lower() == name.lower()
            continue
        if inside:
            out.append(stripped)
    return out


def key_of(text, section_name, key):
    """The value of `key` in section `section_name`, or None."""
    for line in section(text, section_name):
        if "=" in line:
            k, v = line.split("=", 1)
            if k.strip().lower() == key.lower():
                return v.strip()
    return None


def run(scenarios, argv):
    """`SCRIPT SCENARIO KAE THEME [TOOL...]`: runs one scenario of the table;
    0 when it held, 1 with the reason when not, 77 when this machine cannot
    run it."""
    if len(argv) < 4 or argv[1] not in scenarios:
        print("usage: %s {%s} KAE THEME [TOOL...]" % (argv[0], ",".join(scenarios)))
        return 2
    scenario = scenarios[argv[1]]
    try:
        with Session(argv[2], argv[3]) as s:
            message = scenario(s, *argv[4:])
        print(message)
        return 0
    except SkipRun as e:
        print(e)
        return SKIP
    except Failure as e:
        print("FAILED: %s" % e)
        return 1
