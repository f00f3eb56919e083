#!/usr/bin/python3
"""Reads the running program's windows through the accessibility bus, as a
screen reader would. desktop.sh runs the program with Qt's accessibility on
inside a D-Bus session of its own.

    a11y.py status        the status bar's texts, one a line (empty ones too)
    a11y.py windows       the names of the windows inside the main window
    a11y.py graph-pages   the graphics window's list (groups and pages, one a
                          line), then "shown N": the pages it holds to show
    a11y.py dialog        the texts of the program's other top windows

Exit 2 when the program is not on the bus (not started, or not answering
within the time limit of each call).
"""
import signal
import sys

import dbus

ACCESSIBLE = 'org.a11y.atspi.Accessible'
ROOT = ('org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
TIMEOUT = 10


def connect():
    session = dbus.SessionBus()
    address = session.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(dbus_interface='org.a11y.Bus')
    return dbus.bus.BusConnection(address)


class Node:
    def __init__(self, bus, ref):
        self.bus, self.ref = bus, (str(ref[0]), str(ref[1]))
        self.object = bus.get_object(*self.ref, introspect=False)

    def children(self):
        return [Node(self.bus, r) for r in self.object.GetChildren(dbus_interface=ACCESSIBLE, timeout=TIMEOUT)]

    def name(self):
        properties = dbus.Interface(self.object, 'org.freedesktop.DBus.Properties')
        return str(properties.Get(ACCESSIBLE, 'Name', timeout=TIMEOUT))

    def role(self):
        return str(self.object.GetRoleName(dbus_interface=ACCESSIBLE, timeout=TIMEOUT))

    def child(self, role, name=None):
        """The first child of the role (and name), or None. Only the
        children are asked: the graphics window's list and stack have a
        child for every page."""
        for child in self.children():
            if child.role() == role and (name is None or child.name() == name):
                return child
        return None

    def path(self, *roles):
        """Down through the first child of each role."""
        node = self
        for role in roles:
            node = node.child(role) if node else None
        return node


def program_windows(bus):
    for application in Node(bus, ROOT).children():
        if application.name() == 'Zavina':
            return application.children()
    sys.exit(2)


def main_window(bus):
    for window in program_windows(bus):
        if window.child('menu bar'):
            return window
    sys.exit(2)


def status(bus):
    for part in main_window(bus).child('status bar').children():
        if part.role() == 'label':
            print(part.name())


def windows(bus):
    for window in main_window(bus).child('layered pane').children():
        print(window.name())


def graph_pages(bus):
    graphs = main_window(bus).child('layered pane').child('frame', 'Zavina Graphs')
    if not graphs:
        return
    splitter = graphs.path('filler', 'splitter')
    for item in splitter.child('tree').children():
        if item.role() == 'tree item':
            print(item.name())
    print('shown', len(splitter.child('layered pane').children()))


def dialog(bus):
    main = main_window(bus)
    for window in program_windows(bus):
        if window.ref != main.ref:
            texts = []
            collect_texts(window, texts)
            print('\n'.join(texts))


def collect_texts(node, texts):
    for child in node.children():
        if child.role() in ('label', 'push button') and child.name():
            texts.append(child.name())
        collect_texts(child, texts)


COMMANDS = {'status': status, 'windows': windows, 'graph-pages': graph_pages, 'dialog': dialog}

if __name__ == '__main__':
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    try:
        COMMANDS[sys.argv[1]](connect())
    except dbus.exceptions.DBusException as error:
        print(error, file=sys.stderr)
        sys.exit(2)
