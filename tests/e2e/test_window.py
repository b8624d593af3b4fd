# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

"""The program on a real desktop, as a user meets it: real key presses and
clicks, the window's texts read the way a screen reader reads them.

Run with Debian's /usr/bin/python3, the built program as the argument,
and the cases to run after it, all if none (as unittest names them,
Class or Class.test_name); all of them share one desktop:
    /usr/bin/python3 tests/e2e/test_window.py build/tests/src/ackermann [CASE...]
--list prints the names of the cases, one a line:
    /usr/bin/python3 tests/e2e/test_window.py --list
"""

import configparser
import contextlib
import itertools
import os
import re
import select
import shlex
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as d  # noqa: E402

PROGRAM = None
DESKTOP = None

TITLE = "Ackermannfunktion"
# The caption of the program's error boxes: its file's name.
ERROR_TITLE = "ackermann"
OUT_OF_MEMORY = "Zu wenig Arbeitsspeicher."
MIB = 1 << 20
# The address space below which the program does not start.
FLOOR_MIB = 112

_failures = itertools.count(1)

HERE = os.path.dirname(os.path.abspath(__file__))
# The desktop entry, as the package installs it.
ENTRY = os.path.join(HERE, "..", "..", "packaging", "de.ackermann.Ackermann.desktop")


def desktop_entry():
    """The keys of the desktop entry's [Desktop Entry] group."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(ENTRY)
    return parser["Desktop Entry"]


def read_line(stream, timeout, what):
    """The next line of a child's unbuffered output, waited for: read byte
    by byte, so that no line waits in a buffer that select() cannot see."""
    if not select.select([stream], [], [], timeout)[0]:
        raise d.WaitTimeout(f"no line within {timeout} s: {what}")
    return stream.readline().decode().rstrip("\n")


def start_screen_reader(test):
    """Starts a caching screen reader client that prints the words of each
    notification it hears, one a line; returns its output once it listens.
    The program learns at start who listens for what: so it is started
    before the program."""
    reader = subprocess.Popen([sys.executable, os.path.join(HERE, "screen_reader.py")],
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, bufsize=0, start_new_session=True)
    test.addCleanup(d._end, reader)
    if read_line(reader.stdout, 10, "the reader to listen") != "listening":
        raise AssertionError("the screen reader client did not start")
    return reader.stdout


def pixels(png, rect):
    """The (r, g, b) pixels of a rectangle (x, y, width, height) of a PNG."""
    x, y, w, h = rect
    raw = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8",
                          "rgb:-"], capture_output=True, check=True, timeout=30).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def most_common(colours):
    return max(set(colours), key=colours.count)


def mean_gray(colours):
    return sum(0.299 * r + 0.587 * g + 0.114 * b for r, g, b in colours) / len(colours)


def shows(acc, wanted, on_the_way, timeout=10.0):
    """Waits until acc shows the text wanted. Any text but wanted and those
    in on_the_way fails at once, saying what it saw."""
    def seen():
        shown = d.text(acc)
        if shown != wanted and shown not in on_the_way:
            raise d.Unexpected(f"[{d.role(acc)}] {d.name(acc)!r} shows {shown!r}, "
                               f"on the way to {wanted!r}")
        return shown == wanted
    try:
        d.wait_for(seen, timeout, what=f"{d.name(acc)!r} to show {wanted!r}")
    except d.WaitTimeout as error:
        raise d.WaitTimeout(f"{error}; it shows {d.text(acc)!r}") from None


def typed(acc, string):
    """Types string where the focus is, into acc, and waits until acc
    shows it: keys can take a longer way to the program than a click
    after them, through an input method for one."""
    before = d.text(acc)
    DESKTOP.type_text(string)
    shows(acc, before + string, [before + string[:i] for i in range(len(string))])


def user_namespaces_refused():
    """Why this system lets the user have no namespaces of his own, or None."""
    run = subprocess.run(["unshare", "--user", "--map-root-user", "--mount", "true"],
                         stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=10)
    if run.returncode == 0:
        return None
    return f"needs a user namespace, which this system refuses: {run.stderr.strip()}"


def limited(stack=None, memory=None):
    """The program's command line under a limit on its stack and on its
    address space, in bytes or "unlimited", as `ulimit -s` and `ulimit -v`
    set them."""
    limits = [f"--stack={stack}"] if stack is not None else []
    limits += [f"--as={memory}"] if memory is not None else []
    return ["prlimit", *limits, "--", PROGRAM]


def start_on_weston(test, *backend, env=None):
    """Starts a Weston of its own, with these backend arguments, and the
    program on it as a Wayland client, with env added to its environment;
    both end with the test. Returns the program, Weston's log and the file
    of the program's messages."""
    runtime = tempfile.mkdtemp(dir=DESKTOP.tmp)
    os.chmod(runtime, 0o700)
    log = os.path.join(runtime, "weston.log")
    messages = os.path.join(runtime, "program.log")
    session = dict(DESKTOP.app_env(), XDG_RUNTIME_DIR=runtime)
    weston = subprocess.Popen(
        ["weston", *backend, "--socket=wayland-test", "--idle-time=0", f"--log={log}"],
        env=session, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, start_new_session=True)
    test.addCleanup(d._end, weston)
    d.wait_for(lambda: os.path.exists(os.path.join(runtime, "wayland-test")), 10,
               what="weston's socket")
    with open(messages, "wb") as out:
        program = subprocess.Popen(
            [PROGRAM], env=dict(session, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="wayland-test",
                                DISPLAY="", **(env or {})),
            stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
            start_new_session=True)
    test.addCleanup(d._end, program)
    return program, log, messages


@contextlib.contextmanager
def held(key):
    """Holds the key down in the `with`, and releases it also on a failure."""
    DESKTOP.x("xdotool", "keydown", key)
    try:
        yield
    finally:
        DESKTOP.x("xdotool", "keyup", key)


# Qt's shortcut map logs each key press that Qt hands to the window, before
# the window sees it; a key held once is logged once for its press and once
# for each of its repeats. The lines are Qt's debug output, as Qt 6.4 words
# them: other words fail the wait for them, they cannot pass it.
KEY_LOG = {"QT_LOGGING_RULES": "qt.gui.shortcutmap=true"}
QT_KEYS = {"Return": "Key_Return", "space": "Key_Space"}


def presses_of(key, output):
    """How many presses of the key, repeats included, Qt has handed the
    program so far, as output(), the messages of a program run with
    KEY_LOG, shows them."""
    pressed = re.compile(rf"QShortcutMap::nextState\(QKeyEvent\(ShortcutOverride, "
                         rf"{QT_KEYS[key]}\b")
    return lambda: len(pressed.findall(output()))


def hold_for_repeats(key, output, repeats, timeout=30.0):
    """Holds the key down until output(), the messages of a program run
    with KEY_LOG, shows that Qt has handed the window the key's press and
    then this many repeats of it, and releases it."""
    presses = presses_of(key, output)
    before = presses()
    with held(key):
        d.wait_for(lambda: presses() - before > repeats, timeout,
                   what=f"{repeats} repeats of a held {key} to reach the window")


class Calculator:
    """The window of one run of the program and what a user does with it;
    in a `with`, which ends the program, and on a failure first keeps a
    screenshot and the accessibility trees."""

    def __init__(self, argv=None, timeout=30.0, env=None):
        self.argv = argv or [PROGRAM]
        self.timeout = timeout
        self.env = env
        self.app = None

    def __enter__(self):
        try:
            self.app = DESKTOP.launch(self.argv, TITLE, self.env, self.timeout)
            self.x_box = self.app.find(role="spin button", name="x")
            self.y_box = self.app.find(role="spin button", name="y")
            self.button = self.app.find(role="push button", name="Rechne")
            self.list = self.app.find(role="table", name="AK(X,Y)")
        except Exception:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def __exit__(self, exc_type, *rest):
        if exc_type is not None and issubclass(exc_type, Exception):
            DESKTOP.save_evidence(os.path.join(DESKTOP.tmp, f"failure-{next(_failures)}"))
            DESKTOP.keep_logs = True
        if self.app is not None:
            self.app.kill()

    def count(self):
        """The text beside "Rekursionstiefe". A screen reader reads it out
        once, with that caption: the caption labels it, and its name is the
        count alone, "4"; before the first result, for want of a count, the
        caption's, as Qt names a labelled widget."""
        labels = self.app.find_all(role="label", showing=False)
        described = [label.get_description() for label in labels if label.get_description()]
        if described:
            raise AssertionError(f"labels described as {described}")
        labelled = d._Atspi().RelationType.LABELLED_BY

        def captions(label):
            return [d.name(r.get_target(i)) for r in label.get_relation_set()
                    if r.get_relation_type() == labelled for i in range(r.get_n_targets())]
        counts = [d.name(label) for label in labels if captions(label) == ["Rekursionstiefe"]]
        if len(counts) != 1 or counts[0].startswith("Rekursionstiefe "):
            raise AssertionError(f"no single count labelled by its caption among the labels "
                                 f"{[d.name(label) for label in labels]}\n" + self.app.tree())
        return "" if counts[0] == "Rekursionstiefe" else counts[0]

    def focus(self, acc):
        """Clicks acc and waits until it has the focus."""
        DESKTOP.click(acc)
        d.wait_for(lambda: "focused" in d.states(acc), 5,
                   what=f"[{d.role(acc)}] {d.name(acc)!r} to take the focus")

    def tab_to_rechne(self):
        """Clicks x and moves the focus on to Rechne with Tab, as a user
        does, and waits until Rechne has it."""
        self.focus(self.x_box)
        DESKTOP.key("Tab")
        d.wait_for(lambda: "focused" in d.states(self.button), 5, what="Rechne to take the focus")

    def enter(self, box, text):
        """Types text over what the box shows, as a user does, and waits
        until the box shows it."""
        self.focus(box)
        before = d.text(box)
        DESKTOP.key("ctrl+a", "BackSpace")
        shows(box, "", [before])
        if text:
            typed(box, text)

    def compute(self, x, y):
        self.enter(self.x_box, x)
        self.enter(self.y_box, y)
        DESKTOP.click(self.button)

    def wait_count(self, count, timeout=30.0):
        """Waits for the count that ends a computation, written after its
        lines; each test's computations end with counts unlike the one
        before, so that the wait sees the new one."""
        d.wait_for(lambda: self.count() == count, timeout, what=f"the count {count}")

    def wait_result(self, count, timeout=10.0):
        """Waits for the count that ends a computation, or for an error box
        instead; the box's texts, None for the count."""
        def ended():
            for box in self.app.windows():
                if d.role(box) == "alert" and "showing" in d.states(box):
                    return [d.name(label) for label in d.find_all(box, role="label")] or None
            return self.count() == count

        outcome = d.wait_for(ended, timeout, what=f"the count {count} or an error box")
        return None if outcome is True else outcome

    def expect_value(self, x, y, lines, count):
        """Computes, and fails at once on an error box instead of the count."""
        self.compute(x, y)
        box = self.wait_result(count)
        if box is not None:
            raise AssertionError(f"AK({x}, {y}) ended with a box: {box}")
        if self.lines() != lines:
            raise AssertionError(f"AK({x}, {y}) listed {self.lines()}, not {lines}")

    def lines(self):
        return d.items(self.list)

    def list_menu(self, *keys, opener=None):
        """Opens the list's context menu with a right click, or with the key
        opener, presses keys in it and waits until it is gone. Qt shows its
        popups to the accessibility bus only through their events, so the
        menu is found as an X window of the program's."""
        before = set(DESKTOP.xids(self.app.pid))
        if opener is None:
            DESKTOP.click(self.list, button=3)
        else:
            DESKTOP.key(opener)
        menu = d.wait_for(lambda: set(DESKTOP.xids(self.app.pid)) - before, 5,
                          what=f"the context menu on {opener or 'a right click'}")
        DESKTOP.key(*keys)
        d.wait_for(lambda: not set(DESKTOP.xids(self.app.pid)) & menu, 5,
                   what="the context menu to close")

    def answer(self, title, button, says=None, buttons=None, timeout=30.0):
        """Waits for a message box, checks that one of its texts is says and
        that its buttons, without their access keys' "&", are buttons, and
        presses a button."""
        box = self.app.dialog(title, timeout)
        texts = [d.name(label) for label in d.find_all(box, role="label")]
        found = d.find_all(box, role="push button")
        names = [d.name(b).replace("&", "") for b in found]
        if says is not None and says not in texts:
            raise AssertionError(f"{title!r} says {texts}, not {says!r}")
        if buttons is not None and names != buttons:
            raise AssertionError(f"{title!r} has the buttons {names}, not {buttons}")
        if button not in names:
            raise AssertionError(f"no button {button!r} in {title!r}: {names}")
        DESKTOP.click(found[names.index(button)])
        self.app.window_gone(title)

    def expect_error(self, text, timeout=30.0):
        """Waits for the error box with this text and closes it with its OK."""
        self.answer(ERROR_TITLE, "OK", says=text, buttons=["OK"], timeout=timeout)

    def close_and_confirm(self, timeout=30.0):
        """Asks the window to close, answers Ja and OK; the exit code."""
        DESKTOP.close_window(self.app.xid)
        self.answer("Bestätigung", "Ja", says="Die Berechnung abgebrechen?")
        self.answer("Warnung", "OK", says="Die Ackermannfunktion wird abgebrochen!")
        return self.app.exit_code(timeout)

    def pooled_threads(self):
        """The names of the program's threads that Qt's thread pool runs."""
        tasks = f"/proc/{self.app.pid}/task"
        names = []
        for task in os.listdir(tasks):
            with open(os.path.join(tasks, task, "comm")) as f:
                names.append(f.read().strip())
        return [n for n in names if n == "Thread (pooled)"]

    def box_menu(self, box):
        """The entries of a box's context menu, without their shortcuts;
        closes the menu again."""
        before = set(DESKTOP.xids(self.app.pid))
        with d.Events("object:state-changed:showing") as shown:
            DESKTOP.click(box, button=3)
            menu = shown.wait(lambda source: d.role(source) == "popup menu", 5,
                              what="the box's context menu")
        entries = [d.name(item).split("\t")[0] for item in d.children(menu)
                   if d.role(item) == "menu item"]
        DESKTOP.key("Escape")
        d.wait_for(lambda: set(DESKTOP.xids(self.app.pid)) <= before, 5,
                   what="the context menu to close")
        return entries


class WindowOnADesktop(unittest.TestCase):

    def test_start(self):
        with Calculator() as c:
            client, _frame = DESKTOP.geometry(c.app.xid)
            self.assertEqual(client[2:], (499, 199))
            # Centred before the window manager puts its frame around it.
            self.assertTrue(DESKTOP.is_centred(c.app.xid, tolerance=1, with_frame=False),
                            DESKTOP.centre_offset(c.app.xid, with_frame=False))
            actions = DESKTOP.allowed_actions(c.app.xid)
            self.assertFalse(actions & {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}, actions)
            self.assertIn("MINIMIZE", actions)
            self.assertEqual((d.text(c.x_box), d.text(c.y_box)), ("1", "1"))
            self.assertIn("focused", d.states(c.x_box))
            self.assertEqual(c.lines(), [])
            self.assertEqual(c.count(), "")

    def test_computations(self):
        with Calculator() as c:
            for x, y, lines, count in [("1", "1", ["         3"], "1"),
                                       ("4", "1", ["     65533"], "4"),
                                       ("1", "", ["         2"], "2")]:
                with self.subTest(x=x, y=y):
                    c.compute(x, y)
                    c.wait_count(count, 10)
                    self.assertEqual(c.lines(), lines)
            self.assertEqual(d.text(c.y_box), "0", "an empty box shows the 0 it computes with")

            c.compute("4", "2")
            c.wait_count("6", 30)
            lines = c.lines()
            self.assertEqual(len(lines), 2193)
            self.assertEqual(lines[:2], ["         2", " 003529930"])
            self.assertEqual(lines[-1], " 719156733")

    def test_a_window_larger_than_its_screen_shows_its_title_bar(self):
        # Four times 499 x 199 pixels are wider and higher than the screen,
        # so the window goes to its top-left corner. Over AT-SPI the
        # program reports its places at the scale of 1: X alone tells.
        app = DESKTOP.launch([PROGRAM], TITLE, {"QT_SCALE_FACTOR": "4"}, accessible=False)
        self.addCleanup(app.kill)
        (x, y, w, h), (left, _, top, _) = DESKTOP.geometry(app.xid)
        self.assertTrue(w > DESKTOP.size[0] and h > DESKTOP.size[1], (w, h))
        self.assertGreater(top, 0, "a window without a title bar")
        self.assertEqual((x - left, y - top), (0, 0), "the frame's top-left corner")

    def test_a_value_out_of_range_is_corrected_when_the_box_is_left(self):
        with Calculator() as c:
            c.enter(c.y_box, "99")
            DESKTOP.key("Tab")
            d.wait_for(lambda: d.text(c.y_box) == "20", 5, what="y to become 20")
            c.enter(c.x_box, "-5")
            DESKTOP.key("Tab")
            d.wait_for(lambda: d.text(c.x_box) == "0", 5, what="x to become 0")

    def test_error_box_then_the_window_works_on(self):
        with Calculator() as c:
            c.compute("5", "1")
            c.expect_error("Stack-Überlauf.")
            self.assertEqual(c.lines(), [])
            self.assertEqual(c.count(), "10000")
            c.compute("2", "20")
            c.wait_count("1", 10)
            self.assertEqual(c.lines(), ["        43"])

    def test_close_question(self):
        with Calculator() as c:
            DESKTOP.key("alt+F4")
            c.answer("Bestätigung", "Nein", says="Die Berechnung abgebrechen?",
                     buttons=["Ja", "Nein"])
            c.app.check_running()
            self.assertIn(TITLE, [d.name(w) for w in c.app.windows()])

            self.assertEqual(c.close_and_confirm(10), 0)
            self.assertEqual(c.app.output(), "", "the way out prints nothing")

    def test_copy_the_whole_number(self):
        with Calculator() as c:
            self.assertEqual(c.list.get_description(), "")
            # The only entry is disabled: Down finds nothing to select.
            c.focus(c.list)
            DESKTOP.key("ctrl+c")
            c.list_menu("Down", "Return", "Escape")
            self.assertIsNone(DESKTOP.clipboard(), "an empty list copies nothing")

            c.compute("4", "2")
            c.wait_count("6", 30)
            self.assertEqual(c.list.get_description(),
                             "AK(4, 2): 19729 Stellen, etwa 2,0035 · 10^19728")
            c.focus(c.list)
            DESKTOP.key("ctrl+c")
            sys.set_int_max_str_digits(20000)  # more digits than Python prints by default
            d.wait_for(lambda: DESKTOP.clipboard() == str(2**65536 - 3), 5,
                       what="the 19729 digits")

            c.compute("3", "20")
            c.wait_count("1", 10)
            self.assertEqual(c.list.get_description(), "AK(3, 20): 7 Stellen")
            c.list_menu("Down", "Return")
            d.wait_for(lambda: DESKTOP.clipboard() == "8388605", 5, what="the digits of AK(3, 20)")

    def test_qt_speaks_german_to_an_english_user(self):
        with Calculator(env={"LANG": "en_US.UTF-8", "LANGUAGE": "en"}) as c:
            self.assertEqual(c.box_menu(c.x_box),
                             ["Rückgängig", "Wiederherstellen", "Ausschneiden", "Kopieren",
                              "Einfügen", "Löschen", "Alles auswählen", "Inkrementieren",
                              "Dekrementieren"])

    def test_one_thread_draws(self):
        # Qt fills large areas on a thread of its pool for each processor,
        # and under a memory limit one that fails to start hangs the window.
        with Calculator() as c:
            c.compute("4", "2")
            c.wait_count("6", 30)
            c.focus(c.list)
            for key, line in (("End", -1), ("Home", 0)):
                DESKTOP.key(key)
                d.wait_for(lambda: "showing" in d.states(d.children(c.list)[line]), 5,
                           what=f"the list to scroll with {key}")
            self.assertEqual(c.pooled_threads(), ["Thread (pooled)"])


class DesktopIdentity(unittest.TestCase):
    """A dock or a task switcher finds the window's desktop entry: by its
    WM_CLASS on X11, by its application id on Wayland. A launcher's startup
    notification ends when the window shows."""

    def test_wm_class_is_the_entrys(self):
        entry = desktop_entry()
        with Calculator() as c:
            instance, wm_class = re.findall(r'"([^"]*)"', DESKTOP.xprop(c.app.xid, "WM_CLASS"))
            self.assertEqual(wm_class, entry["StartupWMClass"])
            self.assertEqual(instance, os.path.basename(PROGRAM))

    def test_starts_from_the_entrys_command(self):
        # As a launcher runs it: its words, the program found on PATH.
        argv = shlex.split(desktop_entry()["Exec"])
        path = os.path.dirname(PROGRAM) + os.pathsep + DESKTOP.app_env().get("PATH", os.defpath)
        with Calculator(argv=argv, env={"PATH": path}) as c:
            c.compute("4", "1")
            c.wait_count("4", 30)

    def test_startup_notification_completes(self):
        self.assertEqual(desktop_entry()["StartupNotify"], "true")
        from Xlib import X, display
        x = display.Display(DESKTOP.display)
        self.addCleanup(x.close)
        # Launchees send their messages to the root window, as property
        # change events.
        x.screen().root.change_attributes(event_mask=X.PropertyChangeMask)
        begin = x.intern_atom("_NET_STARTUP_INFO_BEGIN")
        more = x.intern_atom("_NET_STARTUP_INFO")
        x.sync()
        startup_id = f"ackermann-test-{os.getpid()}_TIME0"
        with Calculator(env={"DESKTOP_STARTUP_ID": startup_id}):
            message = b""
            deadline = time.monotonic() + 10
            while b"\0" not in message:
                left = deadline - time.monotonic()
                if left <= 0:
                    self.fail(f"no whole startup message, only {message!r}")
                if not x.pending_events() and not select.select([x.fileno()], [], [], left)[0]:
                    continue
                event = x.next_event()
                if event.type == X.ClientMessage and event.client_type in (begin, more):
                    message += bytes(event.data[1])
            self.assertEqual(message.split(b"\0")[0].decode(), f"remove: ID={startup_id}")

    def test_app_id_on_wayland(self):
        # Weston, headless, logs every request its clients make: so it shows
        # the application id that it was given.
        _program, log, _messages = start_on_weston(self, "--backend=headless-backend.so",
                                                   "--logger-scopes=proto,log")

        def given():
            with open(log, errors="replace") as f:
                return re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', f.read())
        app_ids = d.wait_for(given, 15, what="the window's application id")
        self.assertEqual(app_ids, [os.path.basename(ENTRY).removesuffix(".desktop")])


def start_orca(test):
    """Starts Orca for the test, without a speech server, and waits until
    it listens; returns what it has said so far, one utterance an item, as
    it writes them to its debug file, each with the time it wrote."""
    refused = user_namespaces_refused()
    if refused:
        test.skipTest(refused)
    prefs = tempfile.mkdtemp(dir=DESKTOP.tmp)
    debug = os.path.join(prefs, "orca.debug")
    log_path = os.path.join(prefs, "orca.log")
    # Orca refuses to start beside another Orca of the same user, on any
    # desktop of the machine: in a PID namespace of its own it sees none.
    # Its ids stay the user's, which the buses check.
    own_pids = ["unshare", "--user", f"--map-user={os.getuid()}",
                f"--map-group={os.getgid()}", "--pid", "--fork", "--kill-child",
                "--mount-proc", "--"]
    with open(log_path, "w") as log:
        orca = subprocess.Popen(
            [*own_pids, sys.executable, os.path.join(HERE, "orca_debug.py"), "-u", prefs,
             f"--debug-file={debug}"],
            env=dict(DESKTOP.app_env(), GSETTINGS_BACKEND="memory"), stdin=subprocess.DEVNULL,
            stdout=log, stderr=log, start_new_session=True)
    test.addCleanup(d._end, orca)

    def written():
        if orca.poll() is not None:
            with open(log_path, errors="replace") as f:
                raise d.Unexpected(f"Orca ended with {orca.returncode}: {f.read()}")
        with open(debug, errors="replace") as f:
            return f.read()
    # Its listeners are registered before it starts the registry's loop;
    # the program learns at start who listens for what.
    d.wait_for(lambda: "ORCA: Starting registry" in written(), 60, interval=0.2,
               what="Orca to listen")
    return lambda: re.findall(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)' ?[\[{]", written(),
                              re.MULTILINE)


def start_orca_for_words(test):
    """Starts Orca as start_orca does; returns what it has said so far,
    one utterance an item, without the times."""
    heard = start_orca(test)
    return lambda: [words for _, words in heard()]


class ScreenReaders(unittest.TestCase):
    """What a screen reader says after each result: the new result, also
    when it has read an earlier one through libatspi's cache."""

    # Three results in a row, each with other words: x, y, the count shown at
    # the end and what a screen reader hears, the value of a short result
    # and the length of a long one.
    RESULTS_IN_A_ROW = (("0", "0", "1", "AK(0, 0) = 1"),
                        ("4", "2", "6", "AK(4, 2): 19729 Stellen"),
                        ("3", "20", "1", "AK(3, 20) = 8388605"))

    def test_a_caching_client_hears_each_new_result(self):
        heard = start_screen_reader(self)
        with Calculator() as c:
            for x, y, count, words in self.RESULTS_IN_A_ROW:
                with self.subTest(x=x, y=y):
                    c.compute(x, y)
                    c.wait_count(count, 30)
                    self.assertEqual(read_line(heard, 10, f"the words of AK({x}, {y})"), words)

    def test_orca_speaks_each_new_result(self):
        said = start_orca_for_words(self)
        with Calculator() as c:
            for x, y, count, words in self.RESULTS_IN_A_ROW:
                with self.subTest(x=x, y=y):
                    c.compute(x, y)
                    c.wait_count(count, 30)
                    d.wait_for(lambda: f"notification {words}." in said(), 30, interval=0.2,
                               what=f"Orca to say {words!r}")
            # Qt's list writes a warning for a child that is none of its lines,
            # as Orca asks where the notification stands among its siblings.
            self.assertNotIn("indexOfChild", c.app.output())

    def test_orca_names_the_list_and_its_lines_as_tab_reaches_it(self):
        # The list is a table of one column to Orca, which counts a list's
        # items by asking for each in turn, and a table's rows at once.
        said = start_orca_for_words(self)
        with Calculator() as c:
            c.compute("4", "2")
            c.wait_count("6", 30)
            d.wait_for(lambda: "notification AK(4, 2): 19729 Stellen." in said(), 30,
                       interval=0.2, what="Orca to say the result")
            before = len(said())
            DESKTOP.key("Tab")
            description = "AK(4, 2): 19729 Stellen, etwa 2,0035 · 10^19728."
            d.wait_for(lambda: description in said()[before:], 30, interval=0.2,
                       what="Orca to read the list")
            self.assertEqual(said()[before:][-3:],
                             ["AK(X,Y)", "table with 2193 rows 1 column.", description])

    def test_orca_reads_the_count_once_with_its_caption(self):
        # Orca's flat review reads the window a line at a time, from the
        # line of the focus, which a click leaves on Rechne; the count
        # stands on the next line.
        said = start_orca_for_words(self)
        with Calculator() as c:
            c.compute("4", "1")
            c.wait_count("4", 10)
            d.wait_for(lambda: "notification AK(4, 1) = 65533." in said(), 30, interval=0.2,
                       what="Orca to say the result")
            before = len(said())
            DESKTOP.key("KP_Up", "KP_Prior")
            line = d.wait_for(lambda: next((words for words in said()[before:]
                                            if "Rekursionstiefe" in words), None),
                              30, interval=0.2, what="Orca to read the line of the count")
            self.assertEqual(line, "Rekursionstiefe 4")


class DarkTheme(unittest.TestCase):
    """The window under a desktop's dark colours, as qt6ct gives them: the
    definition picture drawn on the list's base colour, a dark panel like
    the list, not a white one. The light colours for contrast."""

    PICTURE = (16, 104, 300, 75)
    LIST_INSIDE = (340, 44, 120, 120)
    WINDOW = (200, 70, 110, 30)

    def shot(self, name, env):
        """The window's client area as a PNG."""
        with Calculator(env=env) as c:
            png = os.path.join(DESKTOP.tmp, f"window-{name}.png")

            def drawn():
                # A window not yet drawn shows one colour where the picture's
                # ink goes on its base.
                DESKTOP.x("import", "-window", str(c.app.xid), png, timeout=20)
                return len(set(pixels(png, self.PICTURE))) > 1
            d.wait_for(drawn, 20, what="the picture to be drawn")
            return png

    def test_picture_in_the_palettes_colours(self):
        config = tempfile.mkdtemp(dir=DESKTOP.tmp)
        os.mkdir(os.path.join(config, "qt6ct"))
        with open(os.path.join(config, "qt6ct", "qt6ct.conf"), "w") as f:
            f.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                    "custom_palette=true\nstyle=Fusion\n")
        dark = {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": config}
        for colours, env in (("light", {}), ("dark", dark)):
            with self.subTest(colours=colours):
                png = self.shot(colours, env)
                picture = pixels(png, self.PICTURE)
                base = most_common(pixels(png, self.LIST_INSIDE))
                window = mean_gray(pixels(png, self.WINDOW))
                # Mostly the base, with the ink of the formulas on it.
                self.assertEqual(most_common(picture), base)
                self.assertLess(abs(mean_gray(picture) - mean_gray([base])), 20,
                                f"picture {mean_gray(picture):.0f}, base {mean_gray([base]):.0f}")
                if colours == "dark":
                    self.assertLess(window, 80, "the window under the dark scheme")


class Keyboard(unittest.TestCase):
    def test_ctrl_q_asks_the_close_question(self):
        with Calculator() as c:
            DESKTOP.key("ctrl+q")
            c.answer("Bestätigung", "Nein", says="Die Berechnung abgebrechen?",
                     buttons=["Ja", "Nein"])
            c.app.check_running()
            DESKTOP.activate(c.app.xid)
            DESKTOP.click(c.list)
            DESKTOP.key("ctrl+q")
            c.answer("Bestätigung", "Ja", says="Die Berechnung abgebrechen?")
            c.answer("Warnung", "OK", says="Die Ackermannfunktion wird abgebrochen!")
            self.assertEqual(c.app.exit_code(10), 0)


    def test_the_lists_menu_by_keyboard(self):
        # Shift+F10 as the Menu key does, and each entry by its access key.
        self.addCleanup(DESKTOP.clear_clipboard)
        with Calculator() as c:
            c.compute("4", "1")
            c.wait_count("4", 10)
            c.focus(c.list)
            for opener in ("shift+F10", "Menu"):
                with self.subTest(opener=opener, entry="Kopieren"):
                    DESKTOP.set_clipboard("vorher")
                    c.list_menu("k", opener=opener)
                    d.wait_for(lambda: DESKTOP.clipboard() == "65533", 5, what="the digits copied")
                with self.subTest(opener=opener, entry="Speichern unter…"):
                    c.list_menu("u", opener=opener)
                    dialog = c.app.wait_window("Speichern unter", 10, roles=("dialog",))
                    DESKTOP.wait_placed(dialog)
                    DESKTOP.key("Escape")
                    c.app.window_gone("Speichern unter", 10)


class Icons(unittest.TestCase):
    """Every window of the program shows its icon, as the window manager
    sees it: the window's _NET_WM_ICON, the same for each."""

    def icon(self, c, title):
        xids = DESKTOP.xids(c.app.pid, title)
        if len(xids) != 1:
            raise AssertionError(f"{len(xids)} windows {title!r} of the program")
        return DESKTOP.xprop(xids[0], "_NET_WM_ICON")

    def test_every_window_has_the_programs_icon(self):
        with Calculator() as c:
            icon = self.icon(c, TITLE)
            self.assertTrue(icon.startswith("Icon (32 x 32)"), icon[:40])
            c.compute("4", "1")
            c.wait_count("4", 10)
            c.list_menu("Down", "Down", "Return")
            DESKTOP.wait_placed(c.app.wait_window("Speichern unter", 10, roles=("dialog",)))
            self.assertEqual(self.icon(c, "Speichern unter"), icon, "the file dialog")
            DESKTOP.key("Escape")
            c.app.window_gone("Speichern unter", 10)
            c.compute("5", "1")
            c.app.dialog(ERROR_TITLE, 30)
            self.assertEqual(self.icon(c, ERROR_TITLE), icon, "the error box")
            c.expect_error("Stack-Überlauf.")
            DESKTOP.close_window(c.app.xid)
            c.app.dialog("Bestätigung")
            self.assertEqual(self.icon(c, "Bestätigung"), icon, "the question")
            c.answer("Bestätigung", "Ja")
            c.app.dialog("Warnung")
            self.assertEqual(self.icon(c, "Warnung"), icon, "the warning")
            c.answer("Warnung", "OK")
            self.assertEqual(c.app.exit_code(10), 0)


class Saving(unittest.TestCase):
    """"Speichern unter…" in the list's context menu, through Qt's own file
    dialog, typed as a user does."""

    def save(self, c, path):
        before = set(DESKTOP.xids(c.app.pid))
        DESKTOP.click(c.list, button=3)
        d.wait_for(lambda: set(DESKTOP.xids(c.app.pid)) - before, 5, what="the context menu")
        DESKTOP.key("Down", "Down", "Return")
        dialog = c.app.wait_window("Speichern unter", 10, roles=("dialog",))
        DESKTOP.wait_placed(dialog)
        # The file name field has the focus, its suggestion selected.
        name = d.find(dialog, role="text", timeout=5)
        d.wait_for(lambda: "focused" in d.states(name) and d.text(name) == "AK(4, 2).txt", 5,
                   what="the suggested name in the focused field")
        # The typed name takes the selected suggestion's place.
        DESKTOP.type_text(path)
        shows(name, path, ["AK(4, 2).txt"] + [path[:i] for i in range(len(path))])
        DESKTOP.key("Return")

    def test_the_digits_and_a_line_break(self):
        folder = tempfile.mkdtemp(dir=DESKTOP.tmp)
        path = os.path.join(folder, "AK.txt")
        with Calculator() as c:
            c.compute("4", "2")
            c.wait_count("6", 30)
            self.save(c, path)
            c.app.window_gone("Speichern unter", 10)
            sys.set_int_max_str_digits(20000)
            d.wait_for(lambda: os.path.exists(path), 10, what="the file")
            with open(path) as f:
                self.assertEqual(f.read(), str(2**65536 - 3) + "\n")
            self.assertEqual(os.listdir(folder), ["AK.txt"])

    def test_a_full_disk_leaves_the_old_file(self):
        refused = user_namespaces_refused()
        if refused:
            self.skipTest(refused)
        # The program in a mount namespace of its own, on a file system of
        # 8 KiB, which a user namespace lets any user mount. The program
        # runs under the user's own ids again, which the buses check. Its
        # files are seen through its /proc entry.
        folder = tempfile.mkdtemp(dir=DESKTOP.tmp)
        argv = ["unshare", "--user", "--map-root-user", "--mount", "--propagation", "private",
                "sh", "-c",
                'mount -t tmpfs -o size=8k tmpfs "$0" && echo alt > "$0/AK.txt" &&'
                ' exec unshare --user --map-user="$2" --map-group="$3" -- "$1"',
                folder, PROGRAM, str(os.getuid()), str(os.getgid())]
        with Calculator(argv) as c:
            inside = f"/proc/{c.app.pid}/root{folder}"
            c.compute("4", "2")
            c.wait_count("6", 30)
            self.save(c, os.path.join(folder, "AK.txt"))
            c.answer("Speichern unter", "Ja")
            path = os.path.join(folder, "AK.txt")
            c.answer(ERROR_TITLE, "OK", says=f"Kann „{path}“ nicht speichern: Der Datenträger ist voll.",
                     buttons=["OK"])
            with open(os.path.join(inside, "AK.txt")) as f:
                self.assertEqual(f.read(), "alt\n")
            self.assertEqual(os.listdir(inside), ["AK.txt"])


class BoxesOnADesktop(unittest.TestCase):
    """The x and y boxes as spin buttons over the accessibility bus, and what
    composed and pasted input does to them."""

    def test_spin_buttons(self):
        with Calculator() as c:
            for box, maximum in ((c.x_box, 10), (c.y_box, 20)):
                with self.subTest(box=d.name(box)):
                    value = box.get_value_iface()
                    self.assertEqual((value.get_current_value(), value.get_minimum_value(),
                                      value.get_maximum_value()), (1, 0, maximum))
            value = c.y_box.get_value_iface()
            value.set_current_value(7)
            d.wait_for(lambda: d.text(c.y_box) == "7", 5, what='y to show "7"')
            d.do_action(c.y_box, "Increase")
            d.wait_for(lambda: d.text(c.y_box) == "8", 5, what='y to show "8"')
            value.set_current_value(99)
            d.wait_for(lambda: d.text(c.y_box) == "20", 5, what='y to show "20"')
            d.do_action(c.x_box, "Decrease")
            d.wait_for(lambda: d.text(c.x_box) == "0", 5, what='x to show "0"')
            self.assertEqual(c.x_box.get_value_iface().get_current_value(), 0)
            self.assertIn("focused", d.states(c.x_box))

    def test_a_box_set_over_the_bus_is_corrected_at_the_click(self):
        with Calculator() as c:
            c.x_box.get_value_iface().set_current_value(0)
            c.y_box.get_editable_text_iface().set_text_contents("-1")
            d.wait_for(lambda: (d.text(c.x_box), d.text(c.y_box)) == ("0", "-1"), 5,
                       what='x "0" and y "-1"')
            d.do_action(c.button, "Press")
            c.wait_count("1", 10)
            self.assertEqual(c.lines(), ["         1"])
            self.assertEqual(d.text(c.y_box), "0")

    def test_text_that_is_no_number_stays_until_the_click_shows_its_0(self):
        # The German decimal comma can be typed; "3," reads as no number.
        with Calculator(env={"LANG": "de_DE.UTF-8"}) as c:
            c.enter(c.x_box, "3,")
            DESKTOP.key("Tab")
            d.wait_for(lambda: "focused" in d.states(c.button), 5, what="Rechne to take the focus")
            self.assertEqual(d.text(c.x_box), "3,", "leaving the box keeps the text")
            DESKTOP.key("space")
            c.wait_count("1", 10)
            self.assertEqual(c.lines(), ["         2"], "AK(0, 1)")
            self.assertEqual(d.text(c.x_box), "0")

    def test_dead_keys_and_compose_add_nothing(self):
        self.addCleanup(DESKTOP.keyboard, "us")
        with Calculator() as c:
            DESKTOP.keyboard("de", "-option", "compose:ralt")
            for keys in (["dead_acute", "e"], ["dead_circumflex", "a"],
                         ["Multi_key", "o", "c"], ["dead_acute", "space"]):
                with self.subTest(keys=keys):
                    c.enter(c.x_box, "")
                    DESKTOP.key(*keys)
                    DESKTOP.type_text("4")
                    d.wait_for(lambda: d.text(c.x_box) != "", 5, what="the digit after the keys")
                    self.assertEqual(d.text(c.x_box), "4")

    def test_pasted_numbers_compute_as_they_read(self):
        self.addCleanup(DESKTOP.clear_clipboard)
        with Calculator() as c:
            for pasted, line in ((" 5", "         6"), ("7 ", "         8"), ("８", "         9")):
                with self.subTest(pasted=pasted):
                    c.enter(c.x_box, "0")
                    DESKTOP.set_clipboard(pasted)
                    c.enter(c.y_box, "")
                    DESKTOP.key("ctrl+v")
                    d.wait_for(lambda: d.text(c.y_box) == pasted, 5, what=f"y to show {pasted!r}")
                    DESKTOP.click(c.button)
                    d.wait_for(lambda: c.lines() == [line], 10, what=f"the line {line!r}")
                    self.assertEqual(d.text(c.y_box), pasted)


class SmallStack(unittest.TestCase):
    def test_deepest_computation_with_one_mebibyte_of_stack(self):
        with Calculator(limited(stack=1 * MIB)) as c:
            c.compute("10", "20")
            c.expect_error("Stack-Überlauf.")
            c.compute("4", "1")
            c.wait_count("4", 10)
            self.assertEqual(c.close_and_confirm(), 0)

    def test_every_result_at_the_floor_of_256_kib_of_stack(self):
        """Below the floor the window does not start (tests/cli); at it,
        every input that has a result gets it, and a deep one its error."""
        with Calculator(limited(stack=256 * 1024)) as c:
            c.expect_value("0", "0", ["         1"], "1")
            c.expect_value("4", "1", ["     65533"], "4")
            c.compute("4", "2")
            c.wait_count("6", 60)
            c.expect_value("5", "0", ["     65533"], "5")
            c.compute("5", "1")
            c.expect_error("Stack-Überlauf.")
            c.expect_value("2", "20", ["        43"], "1")
            self.assertEqual(c.close_and_confirm(), 0)


class UnderAMemoryLimit(unittest.TestCase):
    """Under every limit on the address space and the stack, the program
    either works through, or ends by itself at once and says why: never a
    hang, never a signal. Most of what the window takes is shared libraries,
    and AK(4, 2) needs some more (the measurement stands in
    docs/benchmark.md)."""

    STACKS = {"8 MiB": 8 * MIB, "64 MiB": 64 * MIB, "unlimited": "unlimited"}

    def test_error_at_the_floor_then_the_window_works_on(self):
        with Calculator(limited(memory=FLOOR_MIB * MIB)) as c:
            c.compute("1", "1")
            c.wait_count("1", 10)
            c.compute("4", "2")
            c.wait_count("6", 30)
            self.assertEqual(len(c.lines()), 2193)
            c.compute("4", "3")
            c.expect_error(OUT_OF_MEMORY)
            c.compute("4", "1")
            c.wait_count("4", 10)
            self.assertEqual(c.lines(), ["     65533"])
            self.assertEqual(c.close_and_confirm(), 0)

    def test_every_limit_below_the_floor_ends_at_once(self):
        for mib, (stack_name, stack) in itertools.product(range(64, FLOOR_MIB, 8),
                                                          self.STACKS.items()):
            with self.subTest(memory=f"{mib} MiB", stack=stack_name):
                self.expect_refusal(limited(stack=stack, memory=mib * MIB))

    def expect_refusal(self, argv):
        try:
            run = subprocess.run(argv, env=DESKTOP.app_env(), stdin=subprocess.DEVNULL,
                                 capture_output=True, text=True, timeout=10)
        except subprocess.TimeoutExpired:
            self.fail("still running after 10 s")
        # Short of the libraries' room, the system's loader fails before the
        # program runs, and says so itself.
        if run.returncode == 127:
            self.assertRegex(run.stderr, r"^\S+: error while loading shared libraries: ")
        else:
            self.assertEqual((run.returncode, run.stderr), (1, OUT_OF_MEMORY + "\n"))

    def expect_work_through(self, argv):
        # AK(4, 2) fits from the floor on: each thread's heap would reserve
        # 64 MiB of its own, which a limit a little above the floor leaves
        # room for, and then not for AK(4, 2).
        with Calculator(argv, timeout=15) as c:
            c.expect_value("1", "1", ["         3"], "1")
            c.compute("4", "2")
            self.assertIsNone(c.wait_result("6", 30), "AK(4, 2) ended with a box")
            self.assertEqual(len(c.lines()), 2193)
            self.assertEqual(c.close_and_confirm(), 0)


# Each limit from the floor to 160 MiB, with each stack limit, a case of
# its own, as each takes a while: so they run side by side.
for _mib, (_stack_name, _stack) in itertools.product(range(FLOOR_MIB, 161, 8),
                                                     UnderAMemoryLimit.STACKS.items()):
    _stack_words = _stack_name.replace(" ", "_").lower()
    setattr(UnderAMemoryLimit, f"test_works_through_under_{_mib}_mib_with_stack_{_stack_words}",
            lambda self, mib=_mib, stack=_stack:
            self.expect_work_through(limited(stack=stack, memory=mib * MIB)))


class CloseDuringAFailingComputation(unittest.TestCase):
    """AK(4, 3) computes AK(4, 2), without a progress step, and then
    fails: a close request made meanwhile is asked once the error box is
    answered. The program is held where the computation fails, before its
    box shows, until the window manager has sent the request on: so the
    request reaches the window while it computes, and Alt+F4 goes to the
    window, not to the box, whatever the scheduler does."""

    def close_box(self, xid):
        # Openbox puts the close button at the right end of the title bar.
        (x, y, w, _), (_, right, top, _) = DESKTOP.geometry(xid)
        DESKTOP.click_at(x + w + right - top // 2 - 2, y - top // 2)

    def test_close_request_is_asked_after_the_error_box(self):
        ways = [("window manager", lambda c: DESKTOP.close_window(c.app.xid)),
                ("Alt+F4", lambda c: DESKTOP.key("alt+F4")),
                ("close box", lambda c: self.close_box(c.app.xid)),
                ("Ctrl+Q", lambda c: DESKTOP.key("ctrl+q"))]
        for way, ask_to_close in ways:
            with self.subTest(way=way), Calculator() as c:
                c.enter(c.x_box, "4")
                c.enter(c.y_box, "3")
                x, y, w, h = d.extents(c.button)
                # The computation's failure is the first exception thrown.
                with d.Held(c.app.pid, "__cxa_throw") as held:
                    DESKTOP.click_at(x + w // 2, y + h // 2)
                    held.wait()
                    ask_to_close(c)
                    DESKTOP.sync_openbox()
                c.expect_error(OUT_OF_MEMORY)
                c.answer("Bestätigung", "Ja", says="Die Berechnung abgebrechen?", timeout=5)
                c.answer("Warnung", "OK")
                self.assertEqual(c.app.exit_code(10), 0)

    def test_ctrl_q_typed_into_the_error_box_is_asked_after_it(self):
        # Where a key typed just after the click goes once the box has the
        # focus: the box is answered first, then the question comes.
        with Calculator() as c:
            c.compute("4", "3")
            box = c.app.dialog(ERROR_TITLE, 30)
            d.wait_for(lambda: "active" in d.states(box), 5, what="the error box to have the focus")
            DESKTOP.key("ctrl+q")
            c.expect_error(OUT_OF_MEMORY)
            c.answer("Bestätigung", "Nein", says="Die Berechnung abgebrechen?", timeout=5)
            c.app.check_running()


class HeldKey(unittest.TestCase):
    """A held key repeats; each hold lasts until the program has been
    handed the repeats, as Qt's log shows them, so that the program, not
    the scheduler, has had the chance to let one through."""

    def press_rechne_afresh_for_ak_1_1(self, c):
        """With the focus on Rechne, sets AK(1, 1) over the bus and presses
        Return: a fresh press, which computes."""
        d.wait_for(lambda: "focused" in d.states(c.button), 5, what="Rechne to have the focus")
        c.x_box.get_value_iface().set_current_value(1)
        c.y_box.get_value_iface().set_current_value(1)
        d.wait_for(lambda: (d.text(c.x_box), d.text(c.y_box)) == ("1", "1"), 5,
                   what='x "1" and y "1"')
        DESKTOP.key("Return")
        c.wait_count("1", 10)
        self.assertEqual(c.lines(), ["         3"])

    def test_held_return_leaves_the_error_box_to_a_fresh_press(self):
        # Return presses Rechne as it goes down, and AK(4, 3) fails at once
        # with its box, which takes the focus: the hold's repeats go to the
        # box, where each would press OK. The box stays until a fresh press
        # closes it, and the next fresh press on Rechne computes.
        DESKTOP.x("xset", "r", "on")
        with Calculator(env=KEY_LOG) as c:
            c.enter(c.x_box, "4")
            c.enter(c.y_box, "3")
            c.tab_to_rechne()
            with held("Return"):
                box = c.app.dialog(ERROR_TITLE, 30)
                d.wait_for(lambda: "active" in d.states(box), 5,
                           what="the error box to have the focus")
                presses = presses_of("Return", c.app.output)
                before = presses()
                d.wait_for(lambda: presses() - before > 20, 30,
                           what="20 repeats of the held Return to reach the error box")
            self.assertIn("showing", d.states(box), "the error box closed by the repeats")
            DESKTOP.key("Return")
            c.app.window_gone(ERROR_TITLE)
            self.press_rechne_afresh_for_ak_1_1(c)

    def test_a_tap_released_as_its_error_box_opens_is_over(self):
        # The program is held where AK(4, 3) fails, before its box shows,
        # while the tap's release comes: so the release reaches the window
        # that the box then blocks, whatever the scheduler does.
        with Calculator() as c:
            c.enter(c.x_box, "4")
            c.enter(c.y_box, "3")
            c.tab_to_rechne()
            with d.Held(c.app.pid, "__cxa_throw") as stopped:
                DESKTOP.x("xdotool", "keydown", "Return")
                stopped.wait()
                DESKTOP.x("xdotool", "keyup", "Return")
            c.expect_error(OUT_OF_MEMORY)
            self.press_rechne_afresh_for_ak_1_1(c)

    def test_a_key_released_in_another_window_is_pressed_afresh(self):
        # Return held on Rechne, then released while another program has
        # the keyboard: its release goes there.
        with Calculator() as other, Calculator() as c:
            c.enter(c.x_box, "4")
            c.enter(c.y_box, "1")
            c.tab_to_rechne()
            with held("Return"):
                c.wait_count("4", 10)
                DESKTOP.activate(other.app.xid)
                d.wait_for(lambda: "active" not in d.states(c.app.window), 5,
                           what="the window to lose the keyboard")
            DESKTOP.activate(c.app.xid)
            self.press_rechne_afresh_for_ak_1_1(c)

    # The inputs whose computations a hold starts: a short one, and a long
    # one whose listing takes a while after the press.
    INPUTS = {"short": ("3", "3", "AK(3, 3) = 61"), "long": ("4", "2", "AK(4, 2): 19729 Stellen")}

    def holds_press_rechne_once(self, key, inputs):
        """Holds key on Rechne once over each of the inputs in turn, in one
        program, so that each hold meets what the ones before left."""
        # Autorepeat as on a usual desktop: after 660 ms, 25 times a second.
        # Each computation is announced: a screen reader counts them. After
        # each hold a click computes AK(1, n), whose words come after every
        # announcement of the hold.
        DESKTOP.x("xset", "r", "rate", "660", "25")
        heard = start_screen_reader(self)
        with Calculator(env=KEY_LOG) as c:
            for n, (x, y, words) in enumerate(self.INPUTS[name] for name in inputs):
                with self.subTest(key=key, x=x, y=y, hold=n):
                    c.enter(c.x_box, x)
                    c.enter(c.y_box, y)
                    c.tab_to_rechne()
                    hold_for_repeats(key, c.app.output, 20)
                    c.compute("1", str(n))
                    after = f"AK(1, {n}) = {n + 2}"
                    said = []
                    while not said or said[-1] != after:
                        said.append(read_line(heard, 30, f"the words of {after}"))
                    self.assertEqual(said, [words, after])

    def test_each_held_key_presses_rechne_once_on_wayland(self):
        # Weston runs in a window of the X desktop and passes its keys on to
        # the program; on Wayland, Qt makes a held key's repeats itself, at
        # the compositor's rate, and marks them. Each computation is
        # announced: a screen reader counts them.
        heard = start_screen_reader(self)
        program, _log, messages = start_on_weston(
            self, "--backend=x11-backend.so", "--use-pixman", "--width=800", "--height=600",
            env=KEY_LOG)
        frame = d.wait_for(lambda: DESKTOP.x("xdotool", "search", "--class", "^Weston Compositor$",
                                             check=False).split(), 10, what="weston's window")
        DESKTOP.activate(int(frame[0]))
        window = d.wait_for(lambda: [w for a in d.children(d._Atspi().get_desktop(0))
                                     if a.get_process_id() == program.pid
                                     for w in d.children(a)][0], 15, what="the window on the bus")
        x_box = d.find(window, role="spin button", name="x")
        y_box = d.find(window, role="spin button", name="y")
        button = d.find(window, role="push button", name="Rechne")

        def focus(widget):
            widget.get_component_iface().grab_focus()
            d.wait_for(lambda: "focused" in d.states(widget), 5, what=f"{d.name(widget)} focused")

        def output():
            with open(messages, errors="replace") as f:
                return f.read()

        # The compositor repeats: a held Up steps y from 0 to its maximum,
        # which its press alone does not reach.
        y_box.get_value_iface().set_current_value(0)
        focus(y_box)
        with held("Up"):
            shows(y_box, "20", [str(value) for value in range(20)])
        for n, key in enumerate(("Return", "space", "Return")):
            with self.subTest(key=key, hold=n):
                x_box.get_value_iface().set_current_value(4)
                y_box.get_value_iface().set_current_value(2)
                focus(button)
                hold_for_repeats(key, output, 20)
                x_box.get_value_iface().set_current_value(1)
                y_box.get_value_iface().set_current_value(n)
                d.do_action(button, "Press")
                after = f"AK(1, {n}) = {n + 2}"
                said = []
                while not said or said[-1] != after:
                    said.append(read_line(heard, 30, f"the words of {after}"))
                self.assertEqual(said, ["AK(4, 2): 19729 Stellen", after])


# Each key and each order of the inputs a case of its own, as each hold
# takes a while: so they run side by side. A key is held three times in
# one program: twice in a row over one input, then over the other.
for _key in ("Return", "space"):
    for _inputs in (("short", "short", "long"), ("long", "long", "short")):
        _name = f"test_each_held_{_key.lower()}_presses_rechne_once_over_{'_'.join(_inputs)}"
        setattr(HeldKey, _name,
                lambda self, key=_key, inputs=_inputs: self.holds_press_rechne_once(key, inputs))


class NoDisplay(unittest.TestCase):
    """Without a display the program says in one line which one it could
    not open, and ends with exit code 1, not with Qt's abort."""

    def test_one_line_and_exit_code_1(self):
        env = DESKTOP.app_env({"DISPLAY": None})
        for way, extra, args, line in [
                ("DISPLAY unset", {}, [],
                 'Kann keine Anzeige öffnen: Qt-Plattform "xcb", Anzeige nicht gesetzt (DISPLAY).'),
                ("DISPLAY wrong", {"DISPLAY": ":9999"}, [],
                 'Kann keine Anzeige öffnen: Qt-Plattform "xcb", Anzeige ":9999".'),
                ("-display wrong", {}, ["-display", ":9998"],
                 'Kann keine Anzeige öffnen: Qt-Plattform "xcb", Anzeige ":9998".'),
                ("-platform garbage", {}, ["-platform", "garbage"],
                 'Kann keine Anzeige öffnen: Qt-Plattform "garbage".')]:
            with self.subTest(way=way):
                run = subprocess.run([PROGRAM, *args], env=dict(env, **extra),
                                     stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                     timeout=10)
                self.assertEqual((run.returncode, run.stderr, run.stdout), (1, line + "\n", ""))


class LostDisplay(unittest.TestCase):
    """When the X server goes away under the window, Qt ends the program:
    with one line of the program's own, and exit code 1."""

    def test_one_line_and_exit_code_1(self):
        with open(os.path.join(DESKTOP.tmp, "lost-display.log"), "ab") as log:
            xvfb, display = d.start_xvfb(["-nolisten", "tcp"], os.environ, log, 10)
        self.addCleanup(d._end, xvfb)
        env = DESKTOP.app_env({"DISPLAY": display})
        program = subprocess.Popen([PROGRAM], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   start_new_session=True)
        self.addCleanup(d._end, program)
        d.wait_for(lambda: subprocess.run(["xdotool", "search", "--name", TITLE], env=env,
                                          capture_output=True, timeout=10).returncode == 0,
                   30, what="the window on its own X server")
        xvfb.kill()
        _, errors = program.communicate(timeout=30)
        self.assertEqual((program.returncode, errors.decode().splitlines()[-1:]),
                         (1, [f'Die Verbindung zur Anzeige "{display}" ist abgebrochen.']))


class MessagesOfTheStart(unittest.TestCase):
    """Qt's messages from the time the display opens are held back, and
    passed on once it is open."""

    def test_passed_on_once_the_window_shows(self):
        line = 'qt.qpa.plugin: Successfully loaded Qt platform plugin "xcb"\n'
        with Calculator(env={"QT_LOGGING_RULES": "qt.qpa.plugin=true"}) as c:
            self.assertEqual(c.app.output().count(line), 1, c.app.output())


class UnderMemcheck(unittest.TestCase):
    # A record's frames name the source file without its folder.
    OUR_SOURCES = re.compile(r"\((?:%s):" % "|".join(
        re.escape(name)
        for _, _, names in os.walk(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                "..", "..", "src"))
        for name in names if name.endswith((".cpp", ".h"))))

    def setUp(self):
        self.logs = tempfile.mkdtemp(dir=DESKTOP.tmp)

    def launch(self, name):
        # --fair-sched: by default valgrind lets the computing main thread
        # starve the thread that reads X events, and a close request sent
        # just after the click would reach the program only after its one
        # progress step. --trace-children: the command becomes the window
        # program, which is the one to check.
        return Calculator(["valgrind", "--tool=memcheck", "--fair-sched=yes", "--trace-children=yes",
                           "--leak-check=full",
                           "--show-leak-kinds=definite",
                           f"--log-file={os.path.join(self.logs, name)}.log", PROGRAM],
                          timeout=120)

    def test_computations_and_the_end(self):
        with self.launch("computations") as c:
            c.compute("4", "1")
            c.wait_count("4", 60)
            c.compute("5", "1")
            c.answer(ERROR_TITLE, "OK", timeout=300)
            self.assertEqual(c.close_and_confirm(timeout=120), 0)
        self.expect_clean_report("computations")

    def test_end_in_the_middle_of_a_computation(self):
        # Under memcheck a fresh program takes some 300 ms to its first
        # progress step, so a close request sent right after the click
        # waits for that step, and ends the program there.
        with self.launch("middle") as c:
            c.enter(c.x_box, "5")
            DESKTOP.click(c.button)
            DESKTOP.close_window(c.app.xid)
            c.answer("Bestätigung", "Ja", timeout=120)
            c.answer("Warnung", "OK", timeout=60)
            self.assertEqual(c.app.exit_code(120), 0)
        self.expect_clean_report("middle")

    def expect_clean_report(self, name):
        with open(os.path.join(self.logs, name + ".log")) as f:
            records = re.split(r"\n==\d+== ?\n", f.read())
        # Each error or leak record is a block of lines with its stack;
        # libraries below Qt report a few of their own, so only records with
        # one of our frames count, but an invalid access counts anywhere.
        self.assertEqual([r for r in records if re.search(r"Invalid (read|write|free)", r)], [])
        ours = [r for r in records if self.OUR_SOURCES.search(r)
                and re.search(r"uninitialised|Conditional jump|definitely lost|Mismatched", r)]
        self.assertEqual(ours, [])


def cases(suite):
    """The names of the cases in suite, Class.test_name, as unittest takes
    them on its command line."""
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from cases(test)
        else:
            yield test.id().split(".", 1)[1]


def main():
    global PROGRAM, DESKTOP
    if sys.argv[1:] == ["--list"]:
        # For ctest, which runs each case on a desktop of its own.
        print("\n".join(cases(unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__]))))
        return
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    with d.Desktop() as DESKTOP:
        result = unittest.main(verbosity=2, exit=False).result
        if not result.wasSuccessful():
            DESKTOP.keep_logs = True
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
