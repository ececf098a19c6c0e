#!/usr/bin/env python3
"""The layer check refuses a wrong include planted in a copy of the tree.

Usage: planted_includes_test.py SOURCE_ROOT LAYERS_FILE

Each row plants one line into one file of a scratch copy of the library
folders (or one link into the layers) and expects the check to name it;
the untouched copy checks clean.
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

SOURCE_ROOT, LAYERS_FILE = sys.argv[1], sys.argv[2]

# name, file to plant in, line planted at its top, words the fault names
ROWS = [
    ("gl_header_in_town", "town/town_scene.cpp", "#include <GL/gl.h>", "GL header <GL/gl.h>"),
    ("gl_header_in_picture", "viewer/picture/scene_content.cpp", "#include <GL/glu.h>", "GL header"),
    ("x_header_in_cost", "cost/cost_model.cpp", "#include <X11/Xlib.h>", "GL header <X11/Xlib.h>"),
    ("qt_header_in_cost", "cost/fields.cpp", "#include <QString>", "Qt header <QString>"),
    ("qt_header_in_batch", "calc/batch/batch.cpp", "#include <QtCore/QFile>", "Qt header"),
    ("qt_header_in_town", "town/road_export.h", "#include <QObject>", "Qt header"),
    ("batch_includes_the_qt_report", "calc/batch/sweep.cpp", '#include "report_page.h"', "calc/report"),
    ("cost_includes_the_batch", "cost/fields.h", '#include "sweep.h"', "calc/batch"),
    ("report_includes_the_forms", "calc/report/report_page.cpp", '#include "form_builder.h"', "calc/forms"),
    ("town_includes_the_picture", "town/road_export.cpp", '#include "scene_layout.h"', "viewer/picture"),
    ("picture_includes_the_gl_drawing", "viewer/picture/svg_map.cpp", '#include "label_font.h"', "viewer/gl"),
    ("gl_drawing_includes_the_program", "viewer/gl/view.cpp", '#include "command_line.h"', "of viewer, which"),
    ("climbing_path_to_a_higher_layer", "town/set_up.cpp", '#include "../viewer/gl/scene_list.h"', "viewer/gl"),
    ("forms_include_the_gl_drawing", "calc/forms/viewer_launch.cpp", '#include "label_font.h"', "viewer/gl"),
    ("batch_includes_the_picture", "calc/batch/route_buses.cpp", '#include "scene_content.h"', "viewer/picture"),
]


class PlantedIncludes(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="layers-")
        self.addCleanup(shutil.rmtree, self.scratch)
        links, _ = check_layers.read_layers(LAYERS_FILE)
        for folder in links:
            os.makedirs(os.path.join(self.scratch, folder), exist_ok=True)
            for path in check_layers.files_of(SOURCE_ROOT, folder):
                shutil.copy(os.path.join(SOURCE_ROOT, path), os.path.join(self.scratch, path))
        self.layers = os.path.join(self.scratch, "layers.txt")
        shutil.copy(LAYERS_FILE, self.layers)

    def test_untouched_copy_checks_clean(self):
        self.assertEqual(check_layers.check(self.scratch, self.layers), [])

    def test_planted_include_is_named(self):
        for name, path, line, words in ROWS:
            with self.subTest(name):
                target = os.path.join(self.scratch, path)
                with open(target, encoding="utf-8") as f:
                    original = f.read()
                with open(target, "w", encoding="utf-8") as f:
                    f.write(line + "\n" + original)
                try:
                    faults = check_layers.check(self.scratch, self.layers)
                finally:
                    with open(target, "w", encoding="utf-8") as f:
                        f.write(original)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(path + ":1: "), faults)
                self.assertIn(words, faults[0])

    def test_core_library_linking_qt_is_named(self):
        with open(self.layers, encoding="utf-8") as f:
            text = f.read()
        text = text.replace("town\ttown\tcommon\n", "town\ttown\tcommon,Qt6::Core\n")
        with open(self.layers, "w", encoding="utf-8") as f:
            f.write(text)
        faults = check_layers.check(self.scratch, self.layers)
        self.assertIn("town: core library links Qt6::Core", faults)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
