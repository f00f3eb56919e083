#!/usr/bin/env python3
"""Fails when an include points up the layers, or when core code includes Qt.

The floors, lowest first: base, platform, foundation, datamodel, stats,
PlxChart, then editor and graphs side by side, then app. A file may include
its own floor and those below. Core code (every floor up to PlxChart, but
their ui/ folders) never includes a Qt header.
"""
import pathlib
import re
import sys

FLOORS = {'base': 0, 'platform': 1, 'foundation': 2, 'datamodel': 3, 'stats': 4, 'PlxChart': 5,
          'editor': 6, 'graphs': 6, 'app': 7}
CORE_FLOOR_LIMIT = FLOORS['PlxChart']
PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"(([A-Za-z]+)/[^"]+)"', re.M)
QT_INCLUDE = re.compile(r'^\s*#\s*include\s+<(Q[A-Za-z]+|Qt[A-Za-z]*/[^>]+)>', re.M)


def problems(root):
    for floor, rank in FLOORS.items():
        for path in sorted((root / floor).rglob('*')):
            if path.suffix not in ('.h', '.cpp'):
                continue
            name = path.relative_to(root).as_posix()
            text = path.read_text(errors='replace')
            for target, target_floor in PROJECT_INCLUDE.findall(text):
                if FLOORS.get(target_floor, -1) > rank:
                    yield f'{name}: includes {target}, a floor above {floor}'
            core = rank <= CORE_FLOOR_LIMIT and '/ui/' not in f'/{name}'
            if core:
                for header in QT_INCLUDE.findall(text):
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
