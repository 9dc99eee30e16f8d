#!/usr/bin/python3
"""The real program as assistive technology sees it on the accessibility bus.

Run by accessibility.sh inside a D-Bus session of its own, with the
accessibility bus and the program on a virtual screen; it reads and drives
the program only through AT-SPI (pyatspi), as a screen reader does, except
for the real Tab key (xdotool) and the X window's geometry that the extents
are checked against. Exits 1 with a message at the first check that fails.

Usage: accessibility.py <X window of the dialog> [tree]
With "tree" it prints the accessible tree of the dialog and of a report box
and checks nothing.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CAPTION = "Vantrel asm ANSI String handling routines"
# Role, name, the states it has, the states it has not: every control of the
# main dialog in z order.
SHOWN = {"enabled", "sensitive", "visible", "showing"}
BUTTON = SHOWN | {"focusable"}
BOX = SHOWN | {"focusable", "editable", "multi line"}
CONTROLS = [
    ("push button", "mUCASER", BUTTON | {"focused"}, {"is default", "checked"}),
    ("push button", "mLCASER", BUTTON, {"focused", "is default"}),
    ("push button", "mMCASER", BUTTON, {"focused"}),
    ("push button", "mTCASER", BUTTON, {"focused"}),
    ("push button", "mROT13", BUTTON, {"focused"}),
    ("push button", "Tesk's UCASE", BUTTON, {"focused"}),
    ("push button", "Tesk's LCASE", BUTTON, {"focused"}),
    ("push button", "Tesk's MCASE", BUTTON, {"focused"}),
    ("check box", "100,000 times ", BUTTON | {"checkable"}, {"checked", "indeterminate"}),
    ("push button", "Exit", BUTTON, {"focused"}),
    ("label", "Original text", SHOWN, {"focusable"}),
    ("text", "Original text", BOX, {"focused", "read only", "single line"}),
    ("label", "Result", SHOWN, {"focusable"}),
    ("text", "Result", BOX, {"focused", "read only", "single line"}),
]
# The keys that choose each control, as its action's key binding says.
KEY_BINDINGS = {"mUCASER": "u;Alt+U;", "mLCASER": "l;Alt+L;", "mMCASER": "m;Alt+M;",
                "mTCASER": "t;Alt+T;", "mROT13": "r;Alt+R;", "Exit": "x;Alt+X;",
                "Tesk's UCASE": "", "100,000 times ": ""}
REPORT = re.compile(r"^Repeated:           100,000 times\.\n"
                    r"Processed:      ([0-9,]+)  bytes\.\n"
                    r"Elapsed time:  -?[0-9]+\.[0-9]{4}  seconds\.$")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def pump(seconds):
    """Serves the bus (events, replies) for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.005)


def await_true(condition, what, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        pump(0.02)
    fail("timed out waiting for " + what)


def application():
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "casebench":
                return app
        return None
    return await_true(find, "the application named casebench on the bus")


def windows(app, role):
    return [w for w in children(app) if w.getRoleName() == role]


def dump(accessible, depth=0):
    line = "%s[%s] %r (%s)" % ("  " * depth, accessible.getRoleName(), accessible.name,
                               ", ".join(sorted(states(accessible))))
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        line += " at %d,%d %dx%d" % (extents.x, extents.y, extents.width, extents.height)
    except NotImplementedError:
        pass
    if accessible.description:
        line += " description %r" % accessible.description
    try:
        action = accessible.queryAction()
        line += " action %s %r" % (action.getName(0), action.getKeyBinding(0))
    except NotImplementedError:
        pass
    for relation in accessible.getRelationSet():
        line += " %s %r" % (pyatspi.relationToString(relation.getRelationType()),
                            relation.getTarget(0).name)
    try:
        line += " text %r" % accessible.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    print(line)
    for child in children(accessible):
        dump(child, depth + 1)


def x_geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], check=True,
                         capture_output=True, text=True).stdout
    values = dict(line.split("=") for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


class Events:
    """The events of some types that reach us, kept in order."""

    def __init__(self, *types):
        self.seen = []
        self.types = types
        for event_type in types:
            pyatspi.Registry.registerEventListener(self.note, event_type)

    def note(self, event):
        self.seen.append((event.type, event.source.name, event.source.getRoleName(), event.detail1))

    def stop(self):
        for event_type in self.types:
            pyatspi.Registry.deregisterEventListener(self.note, event_type)


def check_dialog(app, dialog_window):
    dialogs = windows(app, "dialog")
    if len(dialogs) != 1 or dialogs[0].name != CAPTION:
        fail("the application holds %r, not the one dialog" % [(w.getRoleName(), w.name) for w in children(app)])
    dialog = dialogs[0]
    if not {"active", "showing", "visible", "enabled"} <= states(dialog):
        fail("the dialog's states: %s" % states(dialog))
    controls = children(dialog)
    if len(controls) != len(CONTROLS):
        fail("the dialog has %d children, not %d" % (len(controls), len(CONTROLS)))
    for control, (role, name, present, absent) in zip(controls, CONTROLS):
        got = states(control)
        if control.getRoleName() != role or control.name != name:
            fail("a control is [%s] %r, not [%s] %r" % (control.getRoleName(), control.name, role, name))
        if not present <= got or got & absent:
            fail("%r has states %s: lacks %s, has %s" % (name, sorted(got), sorted(present - got),
                                                         sorted(got & absent)))
        if name in KEY_BINDINGS and control.queryAction().getKeyBinding(0) != KEY_BINDINGS[name]:
            fail("%r has key binding %r" % (name, control.queryAction().getKeyBinding(0)))
        if control.getIndexInParent() != controls.index(control):
            fail("%r says it is child %d" % (name, control.getIndexInParent()))
    # A text box is named by the label before it, which names it in turn.
    for label, box in ((controls[10], controls[11]), (controls[12], controls[13])):
        labelled = [r.getTarget(0) for r in box.getRelationSet()
                    if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        labels = [r.getTarget(0) for r in label.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABEL_FOR]
        if labelled != [label] or labels != [box]:
            fail("%r: labelled by %r, its label for %r" % (box.name, [t.name for t in labelled],
                                                          [t.name for t in labels]))
    # Where the dialog is, the X window is; its controls lie inside it.
    extents = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if (extents.x, extents.y, extents.width, extents.height) != x_geometry(dialog_window):
        fail("the dialog's extents %s differ from its X window's %s" % (extents, x_geometry(dialog_window)))
    for control in controls:
        inner = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if not (extents.x <= inner.x and inner.x + inner.width <= extents.x + extents.width and
                extents.y <= inner.y and inner.y + inner.height <= extents.y + extents.height):
            fail("%r lies at %s, outside the dialog" % (control.name, inner))
        # Hit-testing finds each control at its middle.
        middle = dialog.queryComponent().getAccessibleAtPoint(
            inner.x + inner.width // 2, inner.y + inner.height // 2, pyatspi.DESKTOP_COORDS)
        if middle != control:
            fail("at the middle of %r lies %r" % (control.name, middle and middle.name))
    return dialog, controls


def check_text(controls):
    button, check_box, exit_button = controls[0], controls[8], controls[9]
    source, result = controls[11].queryText(), controls[13].queryText()
    if source.getText(0, -1) != "Here's some text: Översätt ÉÑÜÅÄÖ éñüåä ö":
        fail("the input reads %r" % source.getText(0, -1))
    if source.characterCount != 41:
        fail("the input has %d characters" % source.characterCount)
    events = Events("object:text-changed:insert", "object:text-changed:delete")
    controls[11].queryEditableText().setTextContents("Grüße aus Köln")
    await_true(lambda: source.getText(0, -1) == "Grüße aus Köln", "the new input text")
    # Words with the blanks after them, characters.
    word = tuple(source.getStringAtOffset(7, pyatspi.TEXT_GRANULARITY_WORD))
    if word != ("aus ", 6, 10):
        fail("the word at 7 is %r" % (word,))
    if source.getCharacterAtOffset(2) != ord("ü"):
        fail("the character at 2 is %r" % source.getCharacterAtOffset(2))
    box = source.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    field = controls[11].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if not (box[2] > 0 and field.x <= box[0] < field.x + field.width and
            field.y <= box[1] < field.y + field.height):
        fail("the first character lies at %s, the box at %s" % (box, field))
    # Editing as a reader does: insert, delete.
    controls[11].queryEditableText().insertText(0, ">", 1)
    await_true(lambda: source.getText(0, -1) == ">Grüße aus Köln", "the inserted character")
    controls[11].queryEditableText().deleteText(0, 1)
    await_true(lambda: source.getText(0, -1) == "Grüße aus Köln", "the deleted character")
    source.setSelection(0, 0, 5)
    await_true(lambda: source.getSelection(0) == (0, 5), "the selection")
    pump(0.2)
    events.stop()
    if not any(e[0].startswith("object:text-changed:insert") and e[1] == "Original text" for e in events.seen):
        fail("no text-inserted event came: %s" % events.seen)
    if not any(e[0].startswith("object:text-changed:delete") for e in events.seen):
        fail("no text-removed event came: %s" % events.seen)

    button.queryAction().doAction(0)
    await_true(lambda: result.getText(0, -1), "the result of mUCASER")
    # The code page has no capital sharp s: CharUpperA leaves it.
    if result.getText(0, -1) != "GRÜßE AUS KÖLN":
        fail("mUCASER gave %r" % result.getText(0, -1))
    return button, check_box, exit_button


def check_timed_run(app, dialog, button, check_box):
    check_box.queryAction().doAction(0)
    await_true(lambda: "checked" in states(check_box), "the check box ticked")
    events = Events("object:state-changed:busy")
    button.queryAction().doAction(0)
    alert = await_true(lambda: (windows(app, "alert") or [None])[0], "the report box", 60)
    await_true(lambda: "showing" in states(alert), "the report box shown")
    if alert.name != "Information":
        fail("the report box is named %r" % alert.name)
    label = [c for c in children(alert) if c.getRoleName() == "label"]
    report = alert.description
    match = REPORT.match(report)
    if not match or match.group(1) != "1,400,000" or label[0].name != report:
        fail("the report reads %r, its label %r" % (report, label and label[0].name))
    ok = [c for c in children(alert) if c.getRoleName() == "push button"]
    if [c.name for c in ok] != ["OK"] or "is default" not in states(ok[0]):
        fail("the report box's buttons: %s" % [(c.name, states(c)) for c in ok])
    pump(0.2)
    events.stop()
    busy = [e[3] for e in events.seen if e[1] == CAPTION]
    if busy[:2] != [1, 0]:
        fail("the dialog did not say it was busy during the run: %s" % events.seen)
    ok[0].queryAction().doAction(0)
    await_true(lambda: not windows(app, "alert"), "the report box closed")
    if not states(dialog) >= {"active"}:
        fail("the dialog is not active again: %s" % states(dialog))


def check_tab(controls, dialog_window):
    events = Events("object:state-changed:focused")
    pump(0.1)
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog_window, "key", "Tab"], check=True)
    await_true(lambda: any(e[1] == "mLCASER" and e[3] == 1 for e in events.seen),
               "a focus event for mLCASER after Tab")
    events.stop()
    if "focused" not in states(controls[1]) or "focused" in states(controls[0]):
        fail("after Tab: %s, %s" % (states(controls[0]), states(controls[1])))


def check_menu(app, controls, dialog_window):
    """The text box's context menu: its items with their states, the focus on
    the highlighted one, an item chosen through its action."""
    box = controls[11]
    box.queryComponent().grabFocus()
    await_true(lambda: "focused" in states(box), "the input box focused")
    events = Events("object:state-changed:focused")
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog_window, "key", "shift+F10"], check=True)
    menu = await_true(lambda: (windows(app, "menu") or [None])[0], "the context menu")
    items = [(i.getRoleName(), i.name, "enabled" in states(i)) for i in children(menu)]
    # The whole text is selected (the focus came by the dialog), the
    # clipboard holds nothing, the edits before can be undone.
    expected = [("menu item", "Undo", True), ("separator", "", True), ("menu item", "Cut", True),
                ("menu item", "Copy", True), ("menu item", "Paste", False), ("menu item", "Delete", True),
                ("separator", "", True), ("menu item", "Select All", False)]
    if items != expected:
        fail("the context menu holds %s" % items)
    if children(menu)[2].queryAction().getKeyBinding(0) != "t;;":
        fail("Cut's key binding is %r" % children(menu)[2].queryAction().getKeyBinding(0))
    subprocess.run(["xdotool", "key", "Down"], check=True)
    await_true(lambda: any(e[1] == "Undo" and e[3] == 1 for e in events.seen), "the focus on Undo")
    if not {"selected", "focused"} <= states(children(menu)[0]):
        fail("the highlighted item's states: %s" % states(children(menu)[0]))
    children(menu)[5].queryAction().doAction(0)
    await_true(lambda: box.queryText().characterCount == 0, "the text deleted through the menu")
    await_true(lambda: not windows(app, "menu"), "the menu closed")
    events.stop()


def main():
    dialog_window = sys.argv[1]
    app = application()
    dialog = await_true(lambda: (windows(app, "dialog") or [None])[0], "the dialog")
    if sys.argv[2:] == ["tree"]:
        dump(app)
        dialog.getChildAtIndex(8).queryAction().doAction(0)
        await_true(lambda: "checked" in states(dialog.getChildAtIndex(8)), "the check box ticked")
        dialog.getChildAtIndex(0).queryAction().doAction(0)
        alert = await_true(lambda: (windows(app, "alert") or [None])[0], "the report box", 60)
        pump(0.3)
        dump(alert)
        return
    if pyatspi.Registry.getDesktop(0) is None:
        fail("no desktop")
    if app.get_toolkit_name() != "FLTK":
        fail("the toolkit is %r" % app.get_toolkit_name())
    dialog, controls = check_dialog(app, dialog_window)
    check_tab(controls, dialog_window)
    button, check_box, exit_button = check_text(controls)
    check_timed_run(app, dialog, button, check_box)
    check_menu(app, controls, dialog_window)
    exit_button.queryAction().doAction(0)


main()
