#!/usr/bin/env python3
"""The layer check on small trees: each spelling of an include that points
up is caught, as are a loop between the floors side by side and Qt in core
code, while includes that point down pass."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402


def problems(files):
    with tempfile.TemporaryDirectory() as top:
        root = pathlib.Path(top)
        for name, text in {'app/ZavFrame.h': '', 'editor/Editor.h': '', 'graphs/Graph.h': '',
                           'base/Rounding.h': '', **files}.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        return list(check_layers.problems(root))


class LayerCheck(unittest.TestCase):
    def test_includes_that_point_up_are_caught_however_spelt(self):
        cases = {
            'from the top': ('datamodel/Data.cpp', '#include "app/ZavFrame.h"\n'),
            'relative to the file': ('foundation/ui/Dialog.cpp', '#include "../../app/ZavFrame.h"\n'),
            'relative to a folder': ('stats/Sums.cpp', '#include "../app/ZavFrame.h"\n'),
            'in angle brackets': ('base/Clock.cpp', '#include <app/ZavFrame.h>\n'),
            'with spaces': ('platform/Grid.cpp', '#  include   <app/ZavFrame.h>\n'),
        }
        for spelling, (name, text) in cases.items():
            with self.subTest(spelling):
                self.assertEqual(problems({name: text}),
                                 [f'{name}: includes app/ZavFrame.h, a floor above {name.split("/")[0]}'])

    def test_a_loop_between_the_floors_side_by_side_is_caught(self):
        one_way = {'editor/Editor.cpp': '#include "graphs/Graph.h"\n'}
        self.assertEqual(problems(one_way), [])
        found = problems({**one_way, 'graphs/Graph.cpp': '#include <editor/Editor.h>\n'})
        self.assertEqual(len(found), 2)
        self.assertTrue(all(line.endswith(': a loop') for line in found), found)

    def test_qt_in_core_code_is_caught_outside_its_ui_folders(self):
        self.assertEqual(problems({'stats/Sums.cpp': '#include <QString>\n'}),
                         ['stats/Sums.cpp: core code includes the Qt header <QString>'])
        self.assertEqual(problems({'stats/ui/Sums.cpp': '#include <QString>\n'}), [])

    def test_includes_that_point_down_or_outside_pass(self):
        self.assertEqual(problems({
            'app/Main.cpp': '#include "editor/Editor.h"\n#include "../base/Rounding.h"\n#include <vector>\n',
            'editor/Editor.cpp': '#include "Editor.h"\n#include <minizip/zip.h>\n#include "base/Rounding.h"\n',
        }), [])


if __name__ == '__main__':
    unittest.main()
