"""Runs the check of the layers on small trees and compares what it names with what was planted."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1)


def tree(files):
    folder = tempfile.TemporaryDirectory()
    for name, text in files.items():
        path = pathlib.Path(folder.name) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return folder


def check(files):
    with tree(files) as folder:
        result = subprocess.run([sys.executable, CHECK, folder], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()


# A run and a widget that keep to the order: the run uses a widget, a screen uses the run.
SOUND = {
    "src/run/CMakeLists.txt": "kestrel_library(run LINKS ui_widgets core)\n",
    "src/run/flow/Shared.h": '#pragma once\n#include "ui/widgets/Bar.h"\n',
    "src/ui/widgets/CMakeLists.txt": "kestrel_library(ui_widgets LINKS core)\n",
    "src/ui/widgets/Bar.h": "#pragma once\n",
    "src/ui/screens/CMakeLists.txt": "kestrel_library(ui_screens LINKS run ui_widgets)\n",
    "src/ui/screens/Screen.cpp": '#include "run/flow/Shared.h"\n#include "Screen.h"\n',
    "src/ui/screens/Screen.h": "#pragma once\n",
    "src/core/CMakeLists.txt": "kestrel_library(core LINKS engine_base)\n",
    "src/ads/consent/CMakeLists.txt": "kestrel_library(consent LINKS core)\n",
    "src/ads/consent/Consent.h": "#pragma once\n",
    "src/account/CMakeLists.txt": "kestrel_library(account LINKS consent)\n",
    "src/account/Login.h": '#include "ads/consent/Consent.h"\n',
    "src/standins/Server.h": "#pragma once\n",
    "tests/support/Runtime.h": '#include "ui/screens/Screen.h"\n',
    "tests/ui/widgets/BarTests.cpp": '#include "support/Runtime.h"\n#include "standins/Server.h"\n',
    "tests/play/GameTests.cpp": '#include "ui/screens/Screen.h"\n',
}


class Layers(unittest.TestCase):
    def test_a_tree_that_keeps_the_order_passes(self):
        self.assertEqual(check(SOUND), (0, []))

    def test_each_use_against_the_order_is_named_with_its_file_and_line(self):
        planted = dict(SOUND)
        planted["tests/ui/widgets/BarTests.cpp"] += '#include "run/flow/Shared.h"\n'
        planted["src/ui/widgets/Bar.cpp"] = '#include "ui/widgets/Bar.h"\n\n#include "ui/screens/Screen.h"\n'
        planted["src/ui/widgets/CMakeLists.txt"] = "kestrel_library(ui_widgets LINKS\n    core\n    run\n)\n"
        planted["src/ads/consent/Consent.h"] = '#pragma once\n#include "account/Login.h"\n'
        planted["src/core/Log.h"] = '#include "missions/Mission.h"\n'
        planted["src/missions/Mission.h"] = "#pragma once\n"
        code, lines = check(planted)
        self.assertEqual(code, 1)
        self.assertEqual(sorted(lines), sorted([
            "src/ads/consent/Consent.h:2: ads/consent includes account/Login.h of account",
            "src/core/Log.h:1: core includes missions/Mission.h of missions",
            "src/ui/widgets/Bar.cpp:3: ui/widgets includes ui/screens/Screen.h of ui/screens",
            "tests/ui/widgets/BarTests.cpp:3: ui/widgets includes run/flow/Shared.h of run",
            "src/ui/widgets/CMakeLists.txt:3: ui_widgets of ui/widgets links run of run",
        ]))

    def test_a_comment_names_no_link(self):
        planted = dict(SOUND)
        planted["src/ui/widgets/CMakeLists.txt"] = "# not run\nkestrel_library(ui_widgets LINKS core) # run\n"
        self.assertEqual(check(planted), (0, []))


if __name__ == "__main__":
    unittest.main()
