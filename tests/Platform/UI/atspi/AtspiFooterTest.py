#!/usr/bin/python3
"""The program as a screen reader meets it on a real desktop.

Starts a private X server (Xvfb picks a free display), a D-Bus session and the
accessibility bus, runs the program, then acts as a small AT-SPI client: finds the
application, lists its buttons by name, checks the footer's, presses one and waits
for a named element of the panel it opens to show.

  AtspiFooterTest.py --program PATH [--arg ARG ...] --press STYLE --appears NAME
"""
import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

FOOTER = ["CROP", "WORDS", "STYLE", "FINETUNE"]
HEADER = ["Camera", "Photo library", "Share", "Info"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def die_with_parent():
    """Children end with this script even when it is killed (a hung test's timeout)."""
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x1024x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        preexec_fn=die_with_parent)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                fail("Xvfb did not start")
            number += chunk
    return xvfb, ":" + number.decode().strip()


def wait_for(condition, seconds, what, explain=None):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    fail("timed out waiting for " + what + (": " + explain() if explain else ""))


def walk(node, depth=0):
    """Every accessible below `node` (the tree is small)."""
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def find_application(pyatspi, name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def press(pyatspi, node):
    # A busy application (rendering) refuses input, as it refuses touches: wait it out.
    wait_for(lambda: not node.getState().contains(pyatspi.STATE_BUSY) or None, 60,
             "%r to be ready" % node.name)
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for wanted in ("press", "click"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    fail("no press action on %r (actions: %s)" % (node.name, names))


def showing(pyatspi, node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def dismiss_alerts(pyatspi, app):
    """An alert (the welcome of a first start) covers the screen: answer it as a user would."""
    for _ in range(5):
        alert = next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_ALERT
                      and showing(pyatspi, n)), None)
        if alert is None:
            return
        button = next((n for n in walk(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
        if button is None:
            fail("an alert without a button covers the screen: %r" % alert.name)
        print("answering the alert %r with %r" % (alert.name, button.name))
        press(pyatspi, button)
        wait_for(lambda: not showing(pyatspi, alert) or None, 10, "the alert to go")


def client(args, program):
    import pyatspi  # connects to the accessibility bus of this session

    app_name = os.path.basename(args.program)
    app = wait_for(lambda: find_application(pyatspi, app_name), 30, "the application on AT-SPI")

    def all_buttons():
        found = {n.name: n for n in walk(app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        return found if all(name in found for name in FOOTER) else None

    buttons = wait_for(all_buttons, 20, "the footer buttons")
    print("buttons:", sorted(buttons))
    for name in FOOTER + (HEADER if args.named_header else []):
        if name not in buttons:
            fail("no button named %r among %s" % (name, sorted(buttons)))
    if program.poll() is not None:
        fail("the program exited")
    dismiss_alerts(pyatspi, app)
    early = [n for n in walk(app) if n.name == args.appears and showing(pyatspi, n)]
    if early:
        fail("%r shows before %r is pressed" % (args.appears, args.press))
    press(pyatspi, buttons[args.press])
    target = wait_for(
        lambda: next((n for n in walk(app) if n.name == args.appears and showing(pyatspi, n)),
                     None), 20, "%r to show after pressing %r" % (args.appears, args.press),
        lambda: "showing now: %s" % sorted(
            "%s (%s)" % (n.name, n.getRoleName()) for n in walk(app)
            if n.name and showing(pyatspi, n)))
    print("shown after %s: %s (%s)" % (args.press, target.name, target.getRoleName()))


def inner(args):
    xvfb, display = start_xvfb()
    home = tempfile.mkdtemp(prefix="vx-atspi-")
    bus = None
    program = None
    try:
        # A runtime folder of our own: the accessibility bus puts its socket there, so tests
        # running side by side never share one.
        os.environ.update(XDG_RUNTIME_DIR=home, DISPLAY=display)
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               preexec_fn=die_with_parent)
        sockets = os.path.join(home, "at-spi")  # "bus" or "bus_<display>"
        wait_for(lambda: os.path.isdir(sockets) and any(
            name.startswith("bus") for name in os.listdir(sockets)), 20, "the accessibility bus")
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", VERBALUX_HOME=home)
        program = subprocess.Popen([args.program] + args.arg, env=env, preexec_fn=die_with_parent)
        client(args, program)
    finally:
        for p in (program, bus, xvfb):
            if p is not None and p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(home, ignore_errors=True)
    print("PASS")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--arg", action="append", default=[])
    parser.add_argument("--press", default="STYLE")
    parser.add_argument("--appears", required=True)
    parser.add_argument("--named-header", action="store_true",
                        help="the header's icon buttons must carry their names too")
    args = parser.parse_args()
    for tool in ("Xvfb", "dbus-run-session"):
        if shutil.which(tool) is None:
            fail(tool + " is missing (see scripts/deps/a11y.apt)")
    if os.environ.get("VX_ATSPI_SESSION") != "1":
        # A D-Bus session of our own, so nothing of the user's desktop is touched.
        env = dict(os.environ, VX_ATSPI_SESSION="1")
        argv = [os.path.abspath(sys.argv[0])] + sys.argv[1:]
        sys.exit(subprocess.call(["dbus-run-session", "--", sys.executable] + argv, env=env))
    inner(args)


if __name__ == "__main__":
    main()
