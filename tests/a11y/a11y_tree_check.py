#!/usr/bin/env python3
"""The application as a screen reader meets it.

Runs inside its own session bus (dbus-run-session): starts a virtual X
server, the desktop's accessibility bus, and the application on its
simulated devices with Qt's accessibility bridge switched on, then walks the
accessibility tree through AT-SPI:

- no shown interactive control of the main window, of the four device pages
  with each of their function pages, of the settings, about, colour picker
  and message windows is without a name;
- the selected device entry and the selected function tab report it;
- Tab reaches every control of the profile page, in visual order;
- Escape closes the auxiliary windows.

Failures are listed (role, name path, place) and the exit code is 1.
Usage: a11y_tree_check.py <pinecrest executable> <skin folder>
"""
import os
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

WAIT_S = 30
failures = []


def fail(message):
    print("FAIL: " + message, flush=True)
    failures.append(message)


def wait_for(what, probe, timeout=WAIT_S, step=0.2):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            value = probe()
        except Exception:  # the tree changes under the walk: try again
            value = None
        if value:
            return value
        time.sleep(step)
    raise TimeoutError("timed out waiting for " + what)


def language_texts(skin_dir):
    texts = {}
    for element in ET.parse(os.path.join(skin_dir, "lan_en.xml")).getroot().iter("Text"):
        texts[element.get("id")] = element.text or ""
    return texts


def start_x_server():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def main():
    app_path, skin_dir = sys.argv[1], sys.argv[2]
    texts = language_texts(skin_dir)
    home = tempfile.TemporaryDirectory(prefix="pinecrest-a11y-")
    processes = []
    try:
        x_server, display = start_x_server()
        processes.append(x_server)
        os.environ["DISPLAY"] = display
        env = dict(os.environ)
        env.update({
            "HOME": home.name,
            "XDG_CONFIG_HOME": os.path.join(home.name, "config"),
            "XDG_DATA_HOME": os.path.join(home.name, "data"),
            "XDG_RUNTIME_DIR": home.name,
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "PINECREST_INSTANCE_NAME": "a11y-" + str(os.getpid()),
            "NO_AT_BRIDGE": "0",
        })
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)
        processes.append(launcher)
        time.sleep(0.5)
        import pyatspi  # connects to the accessibility bus the launcher made
        app = subprocess.Popen([app_path, "--demo"], env=env)
        processes.append(app)
        run_checks(pyatspi, texts)
    except Exception as error:  # a broken run is a failure with its reason
        fail("%s: %s" % (type(error).__name__, error))
    finally:
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)
        home.cleanup()
    if failures:
        print("%d accessibility failure(s)" % len(failures))
        return 1
    print("accessibility tree: all checks passed")
    return 0


# ---- The tree ----------------------------------------------------------------

def interactive_roles(pyatspi):
    return {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
            pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SLIDER,
            pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
            pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE,
            pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LINK, pyatspi.ROLE_DIAL}


def is_interactive(pyatspi, node, states):
    role = node.getRole()
    if role in interactive_roles(pyatspi):
        return True
    # Editable text is an edit; a read-only one is shown text.
    return role == pyatspi.ROLE_TEXT and states.contains(pyatspi.STATE_EDITABLE)


def walk(pyatspi, node, visit, path=()):
    """Every showing element below `node` (hidden subtrees are skipped)."""
    try:
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return
        name = node.name or ""
        here = path + (name or node.getRoleName(),)
        visit(node, states, here)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(pyatspi, child, visit, here)
    except Exception as error:  # an element gone while walking
        if "Unknown" not in str(error) and "no longer" not in str(error):
            print("note: skipped a changing element: %s" % error)


def place(node):
    try:
        extents = node.queryComponent().getExtents(0)
        return "at %d,%d %dx%d" % (extents.x, extents.y, extents.width, extents.height)
    except Exception:
        return "(no place)"


def check_names(pyatspi, window, context):
    unnamed = []

    def visit(node, states, path):
        if is_interactive(pyatspi, node, states) and not (node.name or "").strip():
            unnamed.append("%s: %s in %s %s (description %r)" % (context, node.getRoleName(), " > ".join(path[:-1]),
                                                               place(node), node.description or ""))
    walk(pyatspi, window, visit)
    for line in unnamed:
        fail("unnamed control: " + line)
    return len(unnamed)


def find(pyatspi, root, predicate):
    found = []

    def visit(node, states, path):
        if predicate(node, states):
            found.append(node)
    walk(pyatspi, root, visit)
    return found


def find_one(pyatspi, root, role, name):
    roles = role if isinstance(role, (set, frozenset)) else {role}
    matches = find(pyatspi, root, lambda n, s: n.getRole() in roles and (n.name or "") == name)
    return matches[0] if matches else None


def toggle_roles(pyatspi):
    # A checkable button: a toggle button, or a check box as Qt reports it.
    return {pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX}


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "Toggle", "toggle", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def windows_of(application):
    return [application.getChildAtIndex(i) for i in range(application.childCount)]


def showing(pyatspi, node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=False, timeout=10)


def new_window(pyatspi, application, known):
    for window in windows_of(application):
        if showing(pyatspi, window) and all(window != k for k in known):
            return window
    return None


def checked(pyatspi, node):
    states = node.getState()
    return states.contains(pyatspi.STATE_CHECKED) or states.contains(pyatspi.STATE_PRESSED) \
        or states.contains(pyatspi.STATE_SELECTED)


# ---- The checks ------------------------------------------------------------------

def run_checks(pyatspi, texts):
    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            if candidate is not None and candidate.name == "NORDA Pinecrest 104":
                return candidate
        return None
    app = wait_for("the application on the accessibility bus", application)
    main = wait_for("the main window", lambda: next((w for w in windows_of(app) if showing(pyatspi, w)), None))
    device_names = [texts["kb_device_name_text"], texts["ms_device_name_text"], texts["hard_mp_device_name_text"],
                    texts["hd_device_name_text"]]
    toggles = toggle_roles(pyatspi)

    def four_entries():
        found = [find_one(pyatspi, main, toggles, n) for n in device_names]
        return found if all(found) else None
    entries = wait_for("the four device entries", four_entries)
    tab_names = {v for k, v in texts.items() if k.startswith("tab_") and k.endswith("_text")}
    if check_names(pyatspi, main, "main window") == 0:
        print("ok: every control of the main window has a name", flush=True)

    for entry, device in zip(entries, device_names):
        press(entry)
        wait_for(device + " entry checked", lambda: checked(pyatspi, entry))
        for other in entries:
            if other != entry and checked(pyatspi, other):
                fail("%s selected, yet %s reports checked too" % (device, other.name))
        # The profile page holds the function tabs.
        tab = wait_for(device + " function tabs", lambda: next(iter(find(
            pyatspi, main, lambda n, s: n.getRole() in toggles and n.name in tab_names)), None))
        page = tab.parent
        tabs = find(pyatspi, page, lambda n, s: n.getRole() in toggles and n.parent == page)
        if not tabs:
            fail(device + ": no function tabs found")
        for tab in tabs:
            press(tab)
            wait_for(device + "/" + tab.name + " tab checked", lambda: checked(pyatspi, tab))
            time.sleep(0.2)
            if check_names(pyatspi, main, device + "/" + tab.name) == 0:
                print("ok: %s/%s: every control has a name, entry and tab checked" % (device, tab.name), flush=True)
        if device == texts["ms_device_name_text"]:
            check_colour_picker(pyatspi, app, main, page, texts)
        if device == texts["kb_device_name_text"]:
            check_profile_tab_order(pyatspi, main, page, texts)
            check_message_box(pyatspi, app, main, page, texts)

    check_settings(pyatspi, app, main, texts)
    check_about(pyatspi, app, main)


def check_auxiliary(pyatspi, app, main, open_it, context):
    known = [w for w in windows_of(app) if showing(pyatspi, w)]
    open_it()
    window = wait_for(context + " window", lambda: new_window(pyatspi, app, known))
    time.sleep(0.3)
    if check_names(pyatspi, window, context) == 0:
        print("ok: every control of the %s window has a name" % context, flush=True)
    key("Escape")
    try:
        wait_for(context + " closed by Escape", lambda: not showing(pyatspi, window), timeout=10)
        print("ok: Escape closes the %s window" % context, flush=True)
    except TimeoutError as error:
        fail(str(error))


def check_settings(pyatspi, app, main, texts):
    button = find_one(pyatspi, main, pyatspi.ROLE_PUSH_BUTTON, texts["settings_tip"])
    if not button:
        fail("no settings button named %r" % texts["settings_tip"])
        return
    check_auxiliary(pyatspi, app, main, lambda: press(button), "settings")


def check_about(pyatspi, app, main):
    # F1 in the main window; a keyboard user has no tray menu to go through.
    main.queryComponent().grabFocus()
    check_auxiliary(pyatspi, app, main, lambda: key("F1"), "about")


def check_colour_picker(pyatspi, app, main, page, texts):
    dpi_tab = find_one(pyatspi, page, toggle_roles(pyatspi), texts["tab_dpi_text"])
    if not dpi_tab:
        fail("mouse: no DPI tab")
        return
    press(dpi_tab)
    swatch = wait_for("a DPI colour button", lambda: find_one(
        pyatspi, main, pyatspi.ROLE_PUSH_BUTTON, texts["a11y_DPI_color_option_"].replace("%1", "1")))
    check_auxiliary(pyatspi, app, main, lambda: press(swatch), "colour picker")


def check_message_box(pyatspi, app, main, page, texts):
    spread = find_one(pyatspi, page, pyatspi.ROLE_PUSH_BUTTON, texts["profile_spread_text"])
    reset = find_one(pyatspi, page, pyatspi.ROLE_PUSH_BUTTON, texts["profile_reset_text"])
    if not reset and spread:
        press(spread)
        reset = wait_for("the profile reset button", lambda: find_one(
            pyatspi, page, pyatspi.ROLE_PUSH_BUTTON, texts["profile_reset_text"]))
    if not reset:
        fail("no profile reset button")
        return
    check_auxiliary(pyatspi, app, main, lambda: press(reset), "message box")


def reading_order(nodes):
    """Rows from the top (a node whose middle lies within the row's first
    node joins that row), left to right within a row."""
    boxes = []
    for node in nodes:
        e = node.queryComponent().getExtents(0)
        boxes.append((e.y + e.height / 2.0, e.x, e.y + e.height, node))
    boxes.sort(key=lambda b: b[0])
    ordered, row, row_bottom = [], [], None
    for box in boxes:
        if row and box[0] > row_bottom:
            ordered += [b[3] for b in sorted(row, key=lambda b: b[1])]
            row = []
        if not row:
            row_bottom = box[2]
        row.append(box)
    ordered += [b[3] for b in sorted(row, key=lambda b: b[1])]
    return ordered


def focus_first(pyatspi, expected):
    """Puts the keyboard focus on expected[0]. Qt's combo boxes offer no focus
    action over the bus (grabFocus answers False), so a combo box first in line
    is reached from the control after it with Shift+Tab, as a user would."""
    is_focused = lambda node: node.getState().contains(pyatspi.STATE_FOCUSED)
    if not expected[0].queryComponent().grabFocus():
        if not expected[1].queryComponent().grabFocus():
            raise RuntimeError("neither %r nor %r takes the focus" % (expected[0].name, expected[1].name))
        wait_for("focus on the second profile control", lambda: is_focused(expected[1]))
        key("shift+Tab")
    wait_for("focus on the first profile control", lambda: is_focused(expected[0]))


def check_profile_tab_order(pyatspi, main, page, texts):
    spread = find_one(pyatspi, page, pyatspi.ROLE_PUSH_BUTTON, texts["profile_spread_text"])
    if spread and not find_one(pyatspi, page, pyatspi.ROLE_PUSH_BUTTON, texts["profile_reset_text"]):
        press(spread)  # the folded menu's controls are on the way too
        time.sleep(0.5)
    controls = find(pyatspi, page, lambda n, s: s.contains(pyatspi.STATE_FOCUSABLE) and
                    s.contains(pyatspi.STATE_ENABLED) and is_interactive(pyatspi, n, s))
    expected = reading_order(controls)
    if len(expected) < 10:
        fail("profile page: only %d focusable controls found" % len(expected))
        return
    focus_first(pyatspi, expected)
    reached = [expected[0]]
    for _ in range(len(expected) * 3):
        if len(reached) == len(expected):
            break
        key("Tab")
        time.sleep(0.15)
        focused = next((c for c in expected if c.getState().contains(pyatspi.STATE_FOCUSED)), None)
        if focused is not None and all(focused != r for r in reached):
            reached.append(focused)
    names = lambda nodes: [n.name for n in nodes]
    if names(reached) == names(expected):
        print("ok: Tab reaches the %d controls of the profile page in visual order" % len(expected), flush=True)
    else:
        fail("profile page Tab order:\n  reached  %s\n  expected %s" % (names(reached), names(expected)))


if __name__ == "__main__":
    sys.exit(main())
