# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

"""A private X desktop for end-to-end tests of the Qt Widgets program.

Starts Xvfb, openbox, a session bus and the AT-SPI accessibility bus, launches
the program under test in it, sends real input through XTEST (xdotool) and
reads the program back through AT-SPI, the interface screen readers use.

Run with Debian's /usr/bin/python3: only it has the `gi` modules.

    with Desktop() as desk:
        app = desk.launch(["build/ackermann"], title="Ackermannfunktion")
        box = app.find(role="spin button", name="x")
        desk.click(box)
        desk.type_text("3")
        assert text(box) == "3"

libatspi binds to one accessibility bus per process, so a process holds one
Desktop in its life; launch as many programs in it as needed.

A failure inside the `with` keeps the temp dir with the logs, a screenshot
and the accessibility trees, and prints where it is.

As a command, it runs another command on such a desktop, with DISPLAY set,
and ends with that command's exit code:

    /usr/bin/python3 desktop.py [--screen WIDTHxHEIGHT] COMMAND [ARGUMENT...]

There, a script waits for a program's window as the tests do: this prints
the window's X id once it shows, framed by the window manager and active,
and fails if the program ends first.

    /usr/bin/python3 desktop.py --window PID TITLE
"""

import argparse
import atexit
import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN = (1024, 768)

_atspi = None
_bound = False


def _Atspi():
    # Imported late: libatspi picks its bus from the environment on first use,
    # which the Desktop sets up only once its buses run.
    global _atspi
    if _atspi is None:
        try:
            import gi
        except ImportError:
            raise ImportError("no gi module: run the tests with Debian's /usr/bin/python3") from None
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        _atspi = Atspi
    return _atspi


class WaitTimeout(AssertionError):
    pass


class ProgramExited(AssertionError):
    pass


class Unexpected(AssertionError):
    """A state that waiting longer cannot make right: a predicate raises it
    to end the wait at once."""


def wait_for(predicate, timeout=10.0, interval=0.05, what=None):
    """Polls until predicate() returns something truthy and returns it.

    Exceptions from the predicate count as "not yet", but for ProgramExited
    and Unexpected: accessibles of a window that is just being built or torn
    down raise now and then."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = predicate()
            if result:
                return result
        except (ProgramExited, Unexpected):
            raise
        except Exception as error:  # noqa: BLE001 - see docstring
            last_error = error
        if time.monotonic() >= deadline:
            message = f"timed out after {timeout:.1f} s waiting for {what or predicate}"
            if last_error is not None:
                message += f" (last error: {last_error!r})"
            raise WaitTimeout(message)
        time.sleep(interval)


# --- reading accessibles -------------------------------------------------------

def role(acc):
    return acc.get_role_name()


def name(acc):
    return acc.get_name() or ""


def text(acc):
    """The whole content of the Text interface, or the name for objects
    without one."""
    iface = acc.get_text_iface()
    if iface is None:
        return name(acc)
    return iface.get_text(0, iface.get_character_count())


def do_action(acc, action):
    """Carries out the named action (AT-SPI names: "Press", "Increase" ...)."""
    iface = acc.get_action_iface()
    names = [iface.get_action_name(i) for i in range(iface.get_n_actions())] if iface else []
    if action not in names:
        raise AssertionError(f"[{role(acc)}] {name(acc)!r} has no action {action!r}: {names}")
    iface.do_action(names.index(action))


def states(acc):
    Atspi = _Atspi()
    state_set = acc.get_state_set()
    return {Atspi.StateType(s).value_nick for s in state_set.get_states()}


def children(acc):
    return [c for c in (acc.get_child_at_index(i) for i in range(acc.get_child_count()))
            if c is not None]


def items(acc):
    """The names of a list's items."""
    return [name(child) for child in children(acc) if role(child) in ("list item", "table cell")]


def extents(acc):
    """(x, y, width, height) on the screen."""
    rect = acc.get_component_iface().get_extents(_Atspi().CoordType.SCREEN)
    return rect.x, rect.y, rect.width, rect.height


def describe(acc, depth=0, max_depth=12):
    """The tree below acc as indented lines, for failure messages."""
    try:
        line = f"{'  ' * depth}[{role(acc)}] {name(acc)!r}"
        if acc.get_text_iface() is not None and role(acc) != "label":
            line += f" text={text(acc)!r}"
        lines = [line]
        if depth < max_depth:
            for child in children(acc):
                lines.append(describe(child, depth + 1, max_depth))
        return "\n".join(lines)
    except Exception as error:  # noqa: BLE001 - a vanishing node must not hide the rest
        return f"{'  ' * depth}<gone: {error!r}>"


def _matches(acc, role_name, name_, showing):
    if role_name is not None and role(acc) != role_name:
        return False
    if name_ is not None and name(acc) != name_:
        return False
    return not showing or "showing" in states(acc)


def find_all(root, role=None, name=None, showing=True):
    """All accessibles below root that match, top to bottom and left to
    right on the screen: Qt 6.4 does not publish object names over AT-SPI,
    so role, visible text and position are all there is to go by."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        kids = children(node)
        for child in kids:
            if _matches(child, role, name, showing):
                found.append(child)
        stack.extend(reversed(kids))
    return sorted(found, key=_position)


def _position(acc):
    try:
        x, y, _, _ = extents(acc)
        return (y, x)
    except Exception:  # noqa: BLE001
        return (0, 0)


def find(root, role=None, name=None, timeout=5.0):
    """The first showing match (top to bottom, left to right), waited for."""
    def attempt():
        found = find_all(root, role, name)
        return found[0] if found else None
    try:
        return wait_for(attempt, timeout, what=f"role={role!r} name={name!r}")
    except WaitTimeout as error:
        raise WaitTimeout(f"{error}\n{describe(root)}") from None


class Events:
    """The sources of one kind of AT-SPI event ("object:state-changed:showing"
    ...), gathered while in the `with`. Qt shows its popup menus to the bus
    only through their events, not in the tree."""

    def __init__(self, kind):
        self.kind = kind
        self.sources = []
        self._listener = _Atspi().EventListener.new(lambda event: self.sources.append(event.source))

    def __enter__(self):
        self._listener.register(self.kind)
        return self

    def __exit__(self, *exc):
        self._listener.deregister(self.kind)

    def wait(self, predicate, timeout=5.0, what=None):
        """The first source for which predicate() is true; libatspi hands
        events over only while GLib's main loop turns."""
        from gi.repository import GLib
        context = GLib.MainContext.default()

        def seen():
            while context.iteration(False):
                pass
            return next((source for source in self.sources if predicate(source)), None)
        return wait_for(seen, timeout, what=what or f"a {self.kind} event")


# --- processes -----------------------------------------------------------------

_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # Should the test process be killed hard, its desktop goes with it.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def _stop_on_sigterm(_signum, _frame):
    # As an interrupt: unittest passes it on, where it takes a SystemExit
    # for the error of the test at hand and goes on with the next.
    raise KeyboardInterrupt


def _spawn(argv, env, log, **kwargs):
    return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True,
                            preexec_fn=_die_with_parent, **kwargs)


def start_xvfb(args, env, log, timeout):
    """Starts Xvfb with args and waits until it names its display; returns
    the process and the display, as ":1". One that names none in time is
    ended."""
    read_fd, write_fd = os.pipe()
    proc = None
    try:
        proc = _spawn(["Xvfb", "-displayfd", str(write_fd), *args], env, log,
                      pass_fds=(write_fd,))
        os.close(write_fd)
        write_fd = None
        number = b""
        deadline = time.monotonic() + timeout
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise RuntimeError("Xvfb did not report its display in time")
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise RuntimeError(f"Xvfb exited early; see {log.name}")
            number += chunk
    except BaseException:
        _end(proc)
        raise
    finally:
        os.close(read_fd)
        if write_fd is not None:
            os.close(write_fd)
    return proc, f":{int(number)}"


def _ended(proc):
    """Whether proc has ended, left unreaped: until it is reaped, its pid
    and its group's id are its own."""
    return os.waitid(os.P_PID, proc.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None


def _end(proc, grace=3.0):
    """Ends proc's whole process group: the bus launcher, for one, has a
    dbus-daemon of its own below it.

    Signals go to the group only while its leader is unreaped. Once reaped,
    its number is free, and with pids wrapping round in minutes on a busy
    machine it soon is another group's: another program's of this or
    another test run, of any user when run as root."""
    if proc is None or proc.returncode is not None:
        return
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            # It has left its group: it alone gets the signal.
            os.kill(proc.pid, sig)
        try:
            wait_for(lambda: _ended(proc), grace, what=f"pid {proc.pid} to end")
        except WaitTimeout:
            continue
        # Its children may outlive the leader; they get the same end.
        os.killpg(proc.pid, signal.SIGKILL)
        break
    proc.wait()


def _run(argv, env, timeout=10.0, check=True):
    result = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise RuntimeError(f"{argv} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


def _ere(literal):
    """literal as a POSIX extended regular expression, as xdotool wants it."""
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", literal)


# --- the program's window in X: how every test and script waits for it --------

def _x_ids(env, pid, title):
    # --all: without it xdotool takes a window that meets any one condition.
    argv = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
            "--name", f"^{_ere(title)}$"]
    return [int(n) for n in _run(argv, env, check=False).split()]


def _check_alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        state = "X"
    if state in ("Z", "X"):
        raise ProgramExited(f"pid {pid} ended before its window showed")


def _active_window(env):
    out = _run(["xdotool", "getactivewindow"], env, check=False).strip()
    return int(out) if out else None


def shown_window(pid, title, timeout=15.0, env=None):
    """Waits until the program pid shows a top-level window of exactly this
    title, framed by the window manager and active, and returns its X id.
    Keys go to whatever has the focus: so they go to the program."""
    env = os.environ if env is None else env

    def framed():
        _check_alive(pid)
        for xid in _x_ids(env, pid, title):
            frame = _run(["xprop", "-id", str(xid), "_NET_FRAME_EXTENTS"], env, check=False)
            if "=" in frame:
                return xid
        return None
    xid = wait_for(framed, timeout, what=f"a window {title!r} of pid {pid}")
    _activate(xid, timeout, env)
    return xid


def _activate(xid, timeout, env):
    # No --sync: it hangs when the window already is active.
    _run(["xdotool", "windowactivate", str(xid)], env, check=False)
    wait_for(lambda: _active_window(env) == xid, timeout, what=f"window {xid} to be active")


# --- the desktop ---------------------------------------------------------------

_SESSION_CONF = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir={tmp}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
# No <servicedir>: nothing gets started behind the tests' back, above all not
# a second accessibility bus.


class Desktop:
    def __init__(self, size=SCREEN):
        self.size = size
        self.keep_logs = False
        self.tmp = None
        self.display = None
        self.session_bus = None
        self.a11y_bus = None
        self._procs = []  # in start order; ended in reverse
        self._apps = []
        self._clipboard = None
        self._log = None
        self._saved_environ = None

    # -- start and stop --

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, exc_type, *rest):
        if exc_type is not None and issubclass(exc_type, Exception) and self.tmp is not None:
            self.save_evidence(self.tmp)
            self.keep_logs = True
        self.stop()

    def start(self, timeout=20.0):
        if _bound:
            # libatspi keeps the bus of its first use; atspi_exit() and a new
            # init do not rebind it, so a second desktop would stay invisible.
            raise RuntimeError("one Desktop per process: share it between tests")
        atexit.register(self.stop)
        if signal.getsignal(signal.SIGTERM) is signal.SIG_DFL:
            # A test run that is told to stop still tears its desktop down.
            signal.signal(signal.SIGTERM, _stop_on_sigterm)
        try:
            self._start(timeout)
        except BaseException:
            self.stop()
            raise
        return self

    def _start(self, timeout):
        self.tmp = tempfile.mkdtemp(prefix="ackermann-e2e-")
        for sub in ("runtime", "config", "cache", "data"):
            os.mkdir(os.path.join(self.tmp, sub), 0o700)
        self._log = open(os.path.join(self.tmp, "desktop.log"), "ab", buffering=0)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                             "AT_SPI_BUS_ADDRESS", "XAUTHORITY", "SESSION_MANAGER")}
        # Settings and caches the program writes stay in the temp dir.
        base.update(XDG_RUNTIME_DIR=os.path.join(self.tmp, "runtime"),
                    XDG_CONFIG_HOME=os.path.join(self.tmp, "config"),
                    XDG_CACHE_HOME=os.path.join(self.tmp, "cache"),
                    XDG_DATA_HOME=os.path.join(self.tmp, "data"))

        self.display = self._start_xvfb(base, timeout)
        base["DISPLAY"] = self.display

        self.session_bus = self._start_session_bus(base, timeout)
        base["DBUS_SESSION_BUS_ADDRESS"] = self.session_bus
        self._base_env = base

        self._start_openbox(base, timeout)
        self.a11y_bus = self._start_atspi(base, timeout)

        # The test process itself talks to the accessibility bus directly.
        self._saved_environ = {k: os.environ.get(k) for k in
                               ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}
        os.environ.update(DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=self.session_bus,
                          AT_SPI_BUS_ADDRESS=self.a11y_bus)
        global _bound
        _bound = True
        _Atspi().init()

    def _start_xvfb(self, env, timeout):
        proc, display = start_xvfb(["-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
                                    "-nolisten", "tcp", "-noreset"], env, self._log, timeout)
        self._procs.append(proc)
        return display

    def _start_session_bus(self, env, timeout):
        conf = os.path.join(self.tmp, "session.conf")
        with open(conf, "w") as f:
            f.write(_SESSION_CONF.format(tmp=self.tmp))
        proc = subprocess.Popen(["dbus-daemon", "--nofork", "--config-file", conf,
                                 "--print-address=1"], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=self._log,
                                start_new_session=True, preexec_fn=_die_with_parent)
        self._procs.append(proc)
        if not select.select([proc.stdout], [], [], timeout)[0]:
            raise RuntimeError("dbus-daemon did not report its address in time")
        address = proc.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError(f"dbus-daemon exited early; see {self._log.name}")
        return address

    def _start_openbox(self, env, timeout):
        # Openbox centres a new window on the free screen by itself; placing it
        # top left instead lets a test see whether the program centres itself.
        with open("/etc/xdg/openbox/rc.xml") as f:
            rc = f.read().replace("<center>yes</center>", "<center>no</center>")
        rc_path = os.path.join(self.tmp, "openbox-rc.xml")
        with open(rc_path, "w") as f:
            f.write(rc)
        # --debug: its log tells when it has caught up with its events.
        self._procs.append(_spawn(["openbox", "--sm-disable", "--debug", "--config-file",
                                   rc_path], env, self._log))
        wait_for(lambda: "window id" in _run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                             env, check=False),
                 timeout, what="openbox to manage the screen")
        # The first key from XTEST switches the server to XTEST's keyboard and
        # so tells every client of a new keyboard map. Openbox rebinds its keys
        # then and drops the key at hand: an Alt+F4 as the first key was lost
        # now and then. A harmless key takes that turn here.
        self.sync_openbox(timeout)
        _run(["xdotool", "key", "shift"], env)
        self.sync_openbox(timeout)

    def _start_atspi(self, env, timeout):
        # --a11y=1 turns on org.a11y.Status.IsEnabled, as a desktop with
        # accessibility switched on does; Qt then exposes its tree even
        # without QT_LINUX_ACCESSIBILITY_ALWAYS_ON. The memory backend keeps
        # the developer's own GSettings out of it.
        self._procs.append(_spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                                   "--a11y=1"], dict(env, GSETTINGS_BACKEND="memory"),
                                  self._log))

        def address():
            out = _run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env, check=False)
            return out.strip()
        a11y = wait_for(address, timeout, what="the accessibility bus")
        registry_env = dict(env, AT_SPI_BUS_ADDRESS=a11y)
        self._procs.append(_spawn(["/usr/libexec/at-spi2-registryd"], registry_env, self._log))

        def registry_up():
            out = _run(["dbus-send", f"--bus={a11y}", "--print-reply=literal",
                        "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                        "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.atspi.Registry"],
                       env, check=False)
            return "true" in out
        wait_for(registry_up, timeout, what="the accessibility registry")
        return a11y

    def stop(self):
        for app in reversed(self._apps):
            app.kill()
        self._apps.clear()
        self.clear_clipboard()
        while self._procs:
            _end(self._procs.pop())
        if self._saved_environ is not None:
            for key, old in self._saved_environ.items():
                if old is None:
                    os.environ.pop(key, None)
                else:
                    os.environ[key] = old
            self._saved_environ = None
        if self._log is not None:
            self._log.close()
            self._log = None
        if self.tmp is not None:
            if self.keep_logs:
                print(f"desktop logs kept in {self.tmp}")
            else:
                shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None
        atexit.unregister(self.stop)

    # -- programs --

    def app_env(self, extra=None):
        """The environment for a program under test; extra adds to it, a
        value of None takes a variable away. It gets no
        AT_SPI_BUS_ADDRESS: Qt 6.4 with that variable never registers on the
        bus. It finds the bus through the session bus instead."""
        env = dict(self._base_env)
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for key, val in (extra or {}).items():
            if val is None:
                env.pop(key, None)
            else:
                env[key] = val
        return env

    def launch(self, argv, title, env=None, timeout=15.0, accessible=True):
        """Starts argv and waits until its top-level window of this title
        shows, framed and active, and, if accessible, until the program
        reports the same place for it over AT-SPI."""
        log = open(os.path.join(self.tmp, f"app-{len(self._apps)}.log"), "ab", buffering=0)
        proc = _spawn(argv, self.app_env(env), log)
        log.close()
        app = App(self, proc, log.name)
        self._apps.append(app)
        try:
            app.xid = shown_window(proc.pid, title, timeout, self._base_env)
            if accessible:
                app.window = app.wait_window(title, timeout)
                self.wait_placed(app.window, timeout)
        except BaseException as error:
            if isinstance(error, ProgramExited):
                app.check_running()  # with its exit code and its output
            app.kill()
            raise
        return app

    def wait_placed(self, window, timeout=5.0):
        """Waits until the program knows where the window manager put its
        window: clicks go by the positions the program reports over AT-SPI,
        which lag behind while the frame is being put around it. Returns its
        X window id."""
        def placed():
            pid = window.get_process_id()
            where = extents(window)
            # The X title may differ from the accessible name (Qt appends the
            # application's display name if it has one), so the position decides.
            for xid in self.xids(pid, name(window)) + self.xids(pid):
                if self.geometry(xid)[0] == where:
                    return xid
            return None
        return wait_for(placed, timeout, what=f"window {name(window)!r} to be placed")

    # -- X --

    def x(self, *args, timeout=10.0, check=True):
        """Runs an X client (xdotool, xprop, ...) on this display."""
        return _run(list(args), self._base_env, timeout, check)

    def xids(self, pid=None, title=None):
        """The ids of the visible X windows of pid with exactly this title."""
        # --all: without it xdotool takes a window that meets any one condition.
        argv = ["xdotool", "search", "--all", "--onlyvisible"]
        if pid is not None:
            argv += ["--pid", str(pid)]
        argv += ["--name", f"^{_ere(title)}$" if title is not None else ""]
        return [int(n) for n in self.x(*argv, check=False).split()]

    def activate(self, xid, timeout=5.0):
        """Gives the window the focus, as a click on its title bar would."""
        _activate(xid, timeout, self._base_env)

    def close_window(self, xid):
        """Asks the window to close the way the window manager's close box does."""
        self.x("wmctrl", "-i", "-c", hex(xid))

    def geometry(self, xid):
        """The client area (x, y, width, height) in screen coordinates and the
        frame the window manager puts around it (left, right, top, bottom)."""
        info = self.x("xwininfo", "-id", str(xid))
        get = lambda label: int(re.search(rf"{label}:\s+(-?\d+)", info).group(1))
        client = (get("Absolute upper-left X"), get("Absolute upper-left Y"),
                  get("Width"), get("Height"))
        raw = self.x("xprop", "-id", str(xid), "_NET_FRAME_EXTENTS", check=False)
        numbers = [int(n) for n in re.findall(r"\d+", raw.split("=")[-1])] if "=" in raw else []
        frame = tuple(numbers) if len(numbers) == 4 else (0, 0, 0, 0)
        return client, frame

    def centre_offset(self, xid, with_frame=True):
        """How far (dx, dy) the window's middle is from the screen's middle;
        with_frame counts the title bar and borders as part of the window."""
        (x, y, w, h), (left, right, top, bottom) = self.geometry(xid)
        if with_frame:
            x, y, w, h = x - left, y - top, w + left + right, h + top + bottom
        return x + w / 2 - self.size[0] / 2, y + h / 2 - self.size[1] / 2

    def is_centred(self, xid, tolerance=2, with_frame=True):
        dx, dy = self.centre_offset(xid, with_frame)
        return abs(dx) <= tolerance and abs(dy) <= tolerance

    def xprop(self, xid, prop):
        """The value of an X property as xprop prints it, '' if not set."""
        out = self.x("xprop", "-id", str(xid), prop, check=False)
        return out.split("=", 1)[1].strip() if "=" in out else ""

    def allowed_actions(self, xid):
        """What the window manager lets the user do with the window, e.g.
        {'MOVE', 'RESIZE', 'MAXIMIZE_HORZ', 'CLOSE', ...}."""
        return set(re.findall(r"_NET_WM_ACTION_(\w+)", self.xprop(xid, "_NET_WM_ALLOWED_ACTIONS")))

    # -- input: real events through XTEST, to whatever has the focus --

    def key(self, *keys, delay_ms=30):
        """xdotool key names: Tab, shift+Tab, Up, Down, Return, space,
        Escape, alt+F4, ctrl+a ..."""
        self.x("xdotool", "key", "--clearmodifiers", "--delay", str(delay_ms), *keys)

    def type_text(self, string, delay_ms=20):
        self.x("xdotool", "type", "--clearmodifiers", "--delay", str(delay_ms), "--", string,
               timeout=10.0 + len(string) * delay_ms / 1000)
        if not all(" " <= c <= "~" for c in string):
            # xdotool types a character missing from the keyboard map (ä, ß,
            # ...) by mapping it onto a spare key for a moment: a new keyboard
            # map for openbox each time, see _start_openbox.
            self.sync_openbox()

    def sync_openbox(self, timeout=5.0):
        """Waits until openbox has handled every event sent to it so far.

        Openbox at times leaves events it has read lying until the next one
        comes, a new keyboard map among them; handled late, that one makes it
        drop a key. So it is sent one more event, a change of the desktop
        names, which it handles in turn after all the others and notes in its
        debug log. While openbox is starting it does not listen yet, hence
        the repeats."""
        def handled():
            with open(self._log.name, "rb") as f:
                return f.read().count(b"UPDATE DESKTOP NAMES")
        out = _run(["xprop", "-root", "_NET_DESKTOP_NAMES"], self._base_env, check=False)
        first = re.search(r'"([^"]*)"', out)
        before = handled()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            _run(["xprop", "-root", "-f", "_NET_DESKTOP_NAMES", "8u", "-set",
                  "_NET_DESKTOP_NAMES", first.group(1) if first else "desktop 1"],
                 self._base_env)
            try:
                wait_for(lambda: handled() > before, min(0.2, timeout), interval=0.01)
                return
            except WaitTimeout:
                continue
        raise WaitTimeout(f"openbox did not catch up with its events in {timeout:.1f} s")

    def keyboard(self, *setxkbmap_args):
        """Switches the keyboard map, e.g. keyboard("de", "-option",
        "compose:ralt") for German dead keys and a Compose key."""
        self.x("setxkbmap", "-option", "", *setxkbmap_args)
        self.sync_openbox()

    def set_clipboard(self, string):
        """Puts text on the X clipboard, as a program's Copy does; xclip
        holds it until clear_clipboard()."""
        self.clear_clipboard()
        self._clipboard = subprocess.Popen(
            ["xclip", "-quiet", "-selection", "clipboard"], env=self._base_env,
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_die_with_parent)
        self._clipboard.stdin.write(string.encode())
        self._clipboard.stdin.close()
        wait_for(lambda: self.clipboard() == string, 5, what="xclip to hold the clipboard")

    def clipboard(self):
        """The text on the X clipboard, None when nobody holds it."""
        out = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self._base_env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=10)
        return out.stdout if out.returncode == 0 else None

    def clear_clipboard(self):
        """Leaves the clipboard to nobody, as before set_clipboard()."""
        _end(self._clipboard)
        self._clipboard = None

    def pointer(self):
        """Where the pointer is, (x, y) on the screen."""
        found = dict(re.findall(r"^([XY])=(\d+)$", self.x("xdotool", "getmouselocation", "--shell"),
                                re.MULTILINE))
        return int(found["X"]), int(found["Y"])

    def click_at(self, x, y, button=1):
        # The press comes once the server has the pointer there, so the
        # program gets the pointer's arrival, then the press, in order.
        # xdotool's --sync waits for a move: where none is needed, it would
        # wait for good.
        if self.pointer() != (x, y):
            self.x("xdotool", "mousemove", "--sync", str(x), str(y))
        self.x("xdotool", "click", str(button))

    def click(self, acc, button=1):
        """Clicks the middle of the accessible's on-screen rectangle."""
        x, y, w, h = extents(acc)
        if w <= 0 or h <= 0:
            raise AssertionError(f"[{role(acc)}] {name(acc)!r} has no area to click: {w}x{h}")
        self.click_at(x + w // 2, y + h // 2, button)

    def screenshot(self, path):
        """The whole screen as a PNG, for looking at a failure."""
        self.x("import", "-window", "root", path, timeout=20.0)
        return path

    def save_evidence(self, directory):
        """A screenshot and the accessibility trees of the running programs,
        for a failed test; best effort, as the failure may be the desktop's."""
        os.makedirs(directory, exist_ok=True)
        try:
            self.screenshot(os.path.join(directory, "screen.png"))
        except Exception as error:  # noqa: BLE001
            print(f"no screenshot: {error}")
        with open(os.path.join(directory, "trees.txt"), "w") as f:
            for app in self._apps:
                code = app.popen.poll()
                if code is None:
                    f.write(f"pid {app.pid}:\n{app.tree()}\n\n")
                else:
                    f.write(f"pid {app.pid}: ended with {code}\n\n")
        print(f"desktop evidence in {directory}")


class Held:
    """Holds a running program at its first call of a function, through gdb,
    until the `with` ends. What the test does meanwhile reaches the program,
    as the program sees it, before whatever it does after that call; so the
    test, not the scheduler, decides the order.

        with Held(app.pid, "__cxa_throw") as held:
            desk.click_at(x, y)
            held.wait()
            desk.close_window(app.xid)
            desk.sync_openbox()

    While held, the program answers nothing over AT-SPI: ask it before."""

    def __init__(self, pid, function, timeout=30.0):
        self.pid = pid
        self.function = function
        self.timeout = timeout
        self._gdb = None
        self._output = b""

    def __enter__(self):
        self._gdb = subprocess.Popen(
            ["gdb", "-q", "-nx", "-iex", "set debuginfod enabled off", "-p", str(self.pid),
             "-ex", f"break {self.function}", "-ex", "continue"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            start_new_session=True, preexec_fn=_die_with_parent)
        try:
            self._read_until(rb"^Continuing\.$", "gdb to attach")
        except BaseException:
            self._end()
            raise
        return self

    def __exit__(self, *exc):
        self._end()

    def wait(self):
        """Waits until the program is held at the function."""
        self._read_until(rb"[Bb]reakpoint 1, ", f"pid {self.pid} to reach {self.function}")

    def _read_until(self, pattern, what):
        deadline = time.monotonic() + self.timeout
        while not re.search(pattern, self._output, re.MULTILINE):
            if re.search(rb"^\[Inferior 1 \(process \d+\) exited|^ptrace: |^Could not attach",
                         self._output, re.MULTILINE):
                raise AssertionError(f"gdb, waiting for {what}:\n{self._output.decode(errors='replace')}")
            left = deadline - time.monotonic()
            chunk = b""
            if left > 0 and select.select([self._gdb.stdout], [], [], left)[0]:
                chunk = os.read(self._gdb.stdout.fileno(), 4096)
            if not chunk:
                raise WaitTimeout(f"timed out after {self.timeout:.1f} s waiting for {what}; "
                                  f"gdb said:\n{self._output.decode(errors='replace')}")
            self._output += chunk

    def _end(self):
        """Lets the program go on."""
        if self._gdb is None:
            return
        try:
            self._gdb.stdin.write(b"detach\nquit\n")
            self._gdb.stdin.close()
            self._gdb.wait(timeout=self.timeout)
        except (OSError, subprocess.TimeoutExpired):
            _end(self._gdb)
        self._gdb = None


class App:
    """A program running on the Desktop."""

    def __init__(self, desktop, popen, log_path):
        self.desktop = desktop
        self.popen = popen
        self.pid = popen.pid
        self.log_path = log_path
        self.window = None  # the accessible of its first top-level window
        self.xid = None

    def application(self):
        """Its root accessible (role "application"), or None."""
        desktop = _Atspi().get_desktop(0)
        for acc in children(desktop):
            try:
                if acc.get_process_id() == self.pid:
                    return acc
            except Exception:  # noqa: BLE001 - an application that just left
                continue
        return None

    def windows(self):
        root = self.application()
        return [] if root is None else children(root)

    def wait_window(self, title, timeout=10.0, roles=None):
        """A showing top-level window. Its role follows the widget: "filler"
        for a bare QWidget, "alert" for a QMessageBox."""
        def attempt():
            self.check_running()
            for win in self.windows():
                if (roles is None or role(win) in roles) and name(win) == title \
                        and "showing" in states(win):
                    return win
            return None
        return wait_for(attempt, timeout, what=f"a window {title!r} of pid {self.pid}")

    def dialog(self, title, timeout=5.0):
        """A message box of the program, by title, once it can be clicked."""
        box = self.wait_window(title, timeout, roles=("alert",))
        self.desktop.wait_placed(box, timeout)
        return box

    def window_gone(self, title, timeout=5.0):
        """Waits until no window of this title shows; a program may keep a
        closed one, hidden, to show it again."""
        wait_for(lambda: not any(name(w) == title and "showing" in states(w)
                                 for w in self.windows()), timeout,
                 what=f"window {title!r} to close")

    def find(self, role=None, name=None):
        return find(self.window, role, name)

    def find_all(self, role=None, name=None, showing=True):
        return find_all(self.window, role, name, showing)

    def tree(self):
        root = self.application()
        return describe(root) if root is not None else "<not on the accessibility bus>"

    def check_running(self):
        code = self.popen.poll()
        if code is not None:
            with open(self.log_path, errors="replace") as f:
                tail = f.read()[-2000:]
            raise ProgramExited(f"program exited with {code}; its output:\n{tail}")

    def exit_code(self, timeout=5.0):
        """Waits for the program to end; None if it is still running then."""
        try:
            return self.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def output(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def kill(self):
        _end(self.popen)


def main():
    parser = argparse.ArgumentParser(description="Runs a command on a private X desktop.")
    parser.add_argument("--screen", default=f"{SCREEN[0]}x{SCREEN[1]}",
                        help="the screen's size, WIDTHxHEIGHT")
    parser.add_argument("--window", nargs=2, metavar=("PID", "TITLE"),
                        help="on the desktop it runs on, wait for the program's window "
                             "and print its X id, instead")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.window:
        pid, title = args.window
        try:
            print(shown_window(int(pid), title, timeout=30.0))
        except AssertionError as error:
            sys.exit(f"desktop.py: {error}")
        return
    if not args.command:
        parser.error("no command given")
    size = tuple(int(n) for n in args.screen.split("x"))
    with Desktop(size) as desk:
        code = subprocess.run(args.command, env=desk.app_env()).returncode
        desk.keep_logs = code != 0
    sys.exit(code)


if __name__ == "__main__":
    main()
