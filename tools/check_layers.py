#!/usr/bin/env python3
"""Fails when an include points up the layers, or when core code includes Qt.

The floors, lowest first: base, platform, foundation, datamodel, stats,
PlxChart, then editor and graphs side by side, then app. A file may include
its own floor and those below, however the include is spelt: quoted from
the top of the tree, quoted relative to the file ("../app/X.h"), or in
angle brackets. Floors side by side may include each other only one way:
includes both ways between them make a loop. Core code (every floor up to
PlxChart, but their ui/ folders) never includes a Qt header.
"""
import os
import pathlib
import re
import sys

FLOORS = {'base': 0, 'platform': 1, 'foundation': 2, 'datamodel': 3, 'stats': 4, 'PlxChart': 5,
          'editor': 6, 'graphs': 6, 'app': 7}
CORE_FLOOR_LIMIT = FLOORS['PlxChart']
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
QT_INCLUDE = re.compile(r'^\s*#\s*include\s+<(Q[A-Za-z]+|Qt[A-Za-z]*/[^>]+)>', re.M)


def target_of(root, name, quoted, angled):
    """The included file as a path from the top of the tree, or None when
    it lies outside the floors (the standard library, Qt, other libraries)."""
    spelt = quoted or angled
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(name), spelt))
        if (root / beside).is_file() and beside.split('/')[0] in FLOORS:
            return beside
    # From the top of the tree, or from a folder of it ("../app/X.h").
    candidate = re.sub(r'^(\.\./)+', '', os.path.normpath(spelt))
    return candidate if candidate.split('/')[0] in FLOORS else None


def includes(root):
    """(file, its floor, included file, its floor) for every include of a floor."""
    for floor in FLOORS:
        for path in sorted((root / floor).rglob('*')):
            if path.suffix not in ('.h', '.cpp'):
                continue
            name = path.relative_to(root).as_posix()
            text = path.read_text(errors='replace')
            for quoted, angled in INCLUDE.findall(text):
                target = target_of(root, name, quoted, angled)
                if target:
                    yield name, floor, target, target.split('/')[0]


def problems(root):
    across = {}
    for name, floor, target, target_floor in includes(root):
        if FLOORS[target_floor] > FLOORS[floor]:
            yield f'{name}: includes {target}, a floor above {floor}'
        elif target_floor != floor and FLOORS[target_floor] == FLOORS[floor]:
            across.setdefault((floor, target_floor), []).append(f'{name}: includes {target}')
    for (floor, other), lines in sorted(across.items()):
        if (other, floor) in across:
            for line in lines:
                yield f'{line}, while {other} includes {floor}: a loop'
    for floor, rank in FLOORS.items():
        if rank > CORE_FLOOR_LIMIT:
            continue
        for path in sorted((root / floor).rglob('*')):
            name = path.relative_to(root).as_posix()
            if path.suffix not in ('.h', '.cpp') or '/ui/' in f'/{name}':
                continue
            for header in QT_INCLUDE.findall(path.read_text(errors='replace')):
                yield f'{name}: core code includes the Qt header <{header}>'


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else '.')
    found = list(problems(root))
    for line in found:
        print(line)
    print(f'{len(found)} includes against the layers')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
