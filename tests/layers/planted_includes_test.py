#!/usr/bin/env python3
"""The layer check refuses a wrong include or link planted in a copy of the
tree.

Usage: planted_includes_test.py SOURCE_ROOT DECLARED_FILE BUILT_FILE

Each row plants one line into one file of a scratch copy of the library
folders, or one link into what the build links (as an upward
target_link_libraries would), and expects the check to name it; the
untouched copy checks clean.
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

SOURCE_ROOT, DECLARED_FILE, BUILT_FILE = sys.argv[1], sys.argv[2], sys.argv[3]

# name, file to plant in, line planted at its top, words the fault names
ROWS = [
    ("gl_header_in_town", "town/model/town_scene.cpp", "#include <GL/gl.h>", "GL header <GL/gl.h>"),
    ("gl_header_in_picture", "viewer/picture/scene_content.cpp", "#include <GL/glu.h>", "GL header"),
    ("x_header_in_cost", "cost/cost_model.cpp", "#include <X11/Xlib.h>", "GL header <X11/Xlib.h>"),
    ("qt_header_in_cost", "cost/fields.cpp", "#include <QString>", "Qt header <QString>"),
    ("qt_header_in_batch", "calc/batch/batch.cpp", "#include <QtCore/QFile>", "Qt header"),
    ("qt_header_in_town", "town/export/road_export.h", "#include <QObject>", "Qt header"),
    ("batch_includes_the_qt_report", "calc/batch/sweep.cpp", '#include "report_page.h"', "calc/report"),
    ("cost_includes_the_batch", "cost/fields.h", '#include "sweep.h"', "calc/batch"),
    ("report_includes_the_forms", "calc/report/report_page.cpp", '#include "form_builder.h"', "calc/forms"),
    ("town_includes_the_picture", "town/export/road_export.cpp", '#include "scene_layout.h"',
     "viewer/picture"),
    ("checker_includes_the_exporter", "town/check/fig_check.cpp", '#include "road_export.h"',
     "town/export"),
    ("planner_includes_the_exporter", "town/plan/route_state.cpp", '#include "road_export.h"',
     "town/export"),
    ("model_includes_the_checker", "town/model/town_scene.cpp", '#include "check_text.h"',
     "town/check"),
    ("export_includes_the_set_up", "town/export/road_export.cpp", '#include "set_up.h"',
     "town/setup"),
    ("picture_includes_the_gl_drawing", "viewer/picture/svg_map.cpp", '#include "label_font.h"', "viewer/gl"),
    ("gl_drawing_includes_the_program", "viewer/gl/view.cpp", '#include "command_line.h"', "of viewer, which"),
    ("climbing_path_to_a_higher_layer", "town/setup/set_up.cpp",
     '#include "../../viewer/gl/scene_list.h"', "viewer/gl"),
    ("forms_include_the_gl_drawing", "calc/forms/viewer_launch.cpp", '#include "label_font.h"', "viewer/gl"),
    ("input_form_includes_the_planner", "calc/forms/input_form.cpp", '#include "routes_form.h"',
     "of a side window"),
    ("results_form_includes_the_variants", "calc/forms/results_form.h", '#include "variants_form.h"',
     "of a side window"),
    ("batch_includes_the_picture", "calc/batch/route_buses.cpp", '#include "scene_content.h"', "viewer/picture"),
]


class PlantedIncludes(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="layers-")
        self.addCleanup(shutil.rmtree, self.scratch)
        links, _ = check_layers.read_layers(DECLARED_FILE)
        for folder in links:
            os.makedirs(os.path.join(self.scratch, folder), exist_ok=True)
            for path in check_layers.files_of(SOURCE_ROOT, folder):
                shutil.copy(os.path.join(SOURCE_ROOT, path), os.path.join(self.scratch, path))
        self.built = os.path.join(self.scratch, "layers.txt")
        shutil.copy(BUILT_FILE, self.built)

    def check(self):
        return check_layers.check(self.scratch, DECLARED_FILE, self.built)

    def plant_link(self, target, link):
        with open(self.built, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for i, line in enumerate(lines):
            if line.split("\t")[0] == target:
                lines[i] = line + ("," if not line.endswith("\t") else "") + link
        with open(self.built, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")

    def test_untouched_copy_checks_clean(self):
        self.assertEqual(self.check(), [])

    def test_planted_include_is_named(self):
        for name, path, line, words in ROWS:
            with self.subTest(name):
                target = os.path.join(self.scratch, path)
                with open(target, encoding="utf-8") as f:
                    original = f.read()
                with open(target, "w", encoding="utf-8") as f:
                    f.write(line + "\n" + original)
                try:
                    faults = self.check()
                finally:
                    with open(target, "w", encoding="utf-8") as f:
                        f.write(original)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(path + ":1: "), faults)
                self.assertIn(words, faults[0])

    def test_planted_link_is_named(self):
        # target, link planted, words of the fault
        rows = [
            ("town_model", "town_plan", "town_model (town/model) links town_plan"),
            ("town_plan", "town_export", "town_plan (town/plan) links town_export"),
            ("town_check", "town_export", "town_check (town/check) links town_export"),
            ("cost", "calc_batch", "cost (cost) links calc_batch"),
            ("calc_batch", "calc_report", "calc_batch (calc/batch) links calc_report"),
            ("viewer_picture", "viewer_gl", "viewer_picture (viewer/picture) links viewer_gl"),
        ]
        for target, link, words in rows:
            with self.subTest(f"{target} links {link}"):
                shutil.copy(BUILT_FILE, self.built)
                self.plant_link(target, link)
                faults = self.check()
                self.assertTrue(faults, f"{target} -> {link} passed")
                self.assertIn(words, faults[0])
        shutil.copy(BUILT_FILE, self.built)

    def test_core_library_linking_qt_is_named(self):
        self.plant_link("town_model", "Qt6::Core")
        faults = self.check()
        self.assertIn("town_model (town/model) links Qt6::Core, which its layer may not", faults)

    def test_sources_at_the_top_of_town_are_named(self):
        with open(os.path.join(self.scratch, "town", "stray.cpp"), "w", encoding="utf-8") as f:
            f.write("int stray;\n")
        self.assertIn("town: sources outside any declared library", self.check())

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
