#!/usr/bin/env python3
"""scripts/check-layers.sh on a copy of the tree: it passes on the tree as it is, and fails,
naming the file, the include or link and both units, on each kind of edge against the stack.

Usage: check_layers_test.py <repository root>
"""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(sys.argv.pop(1) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])

# (what is wrong, file to add a line to, the line, what the report must say)
BACK_EDGES = [
    ("the UI framework includes the session",
     "ui_framework/popups/back_edge.cpp", '#include "player/session/game_client.hpp"',
     'ui_framework/popups/back_edge.cpp:1: includes "player/session/game_client.hpp" (ui_framework -> player)'),
    ("a record includes a popup",
     "player/model/back_edge.cpp", '#include "ui_framework/popups/game_popup_manager.hpp"',
     'player/model/back_edge.cpp:1: includes "ui_framework/popups/game_popup_manager.hpp" (player_records -> ui_framework)'),
    ("an engine module includes a later one",
     "engine/scene/src/back_edge.cpp", '#include "engine/ui/canvas.hpp"',
     'engine/scene/src/back_edge.cpp:1: includes "engine/ui/canvas.hpp" (engine_scene -> engine_ui)'),
    ("the publisher SDK includes a game record",
     "publisher_sdk/core/back_edge.cpp", '#include "player/model/general_reward.hpp"',
     'publisher_sdk/core/back_edge.cpp:1: includes "player/model/general_reward.hpp" (publisher_sdk -> player_records)'),
    ("the UI framework links the session",
     "ui_framework/CMakeLists.txt", "target_link_libraries(ui_framework PRIVATE player)",
     "ui_framework/CMakeLists.txt: ui_framework links player (ui_framework -> player)"),
    ("an engine module links a later one through a variable",
     "engine/core/CMakeLists.txt", "set(LATER engine_scene)\ntarget_link_libraries(engine_core PUBLIC ${LATER})",
     "engine/core/CMakeLists.txt: engine_core links engine_scene (engine_core -> engine_scene)"),
    ("the app links the test peers",
     "app/CMakeLists.txt", "target_link_libraries(seating_puzzle PRIVATE engine_testpeer)",
     "app/CMakeLists.txt: seating_puzzle links engine_testpeer (app -> engine_testpeer): engine_testpeer is for tests only"),
    ("a source file in a folder no unit owns",
     "engine/unlisted/src/thing.cpp", "",
     "engine/unlisted/src/thing.cpp: no unit of docs/layers.md owns this file"),
]


def copy_tree(target):
    """The folders the check reads: docs/ and every top-level folder with a CMakeLists.txt."""
    for top in ROOT.iterdir():
        if top.is_dir() and (top.name == "docs" or (top / "CMakeLists.txt").exists()):
            if top.name not in ("tests", "bench"):
                shutil.copytree(top, target / top.name)


def check(root):
    script = ROOT / "scripts" / "check-layers.sh"
    return subprocess.run(["bash", str(script), str(root)], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.tree = Path(tempfile.mkdtemp(prefix="check-layers-"))
        copy_tree(self.tree)

    def tearDown(self):
        shutil.rmtree(self.tree)

    def test_the_tree_passes(self):
        result = check(self.tree)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_back_edge_fails_and_is_named(self):
        for what, path, line, report in BACK_EDGES:
            with self.subTest(what):
                file = self.tree / path
                file.parent.mkdir(parents=True, exist_ok=True)
                before = file.read_text() if file.exists() else None
                file.write_text((before + "\n" if before else "") + line + "\n")
                try:
                    result = check(self.tree)
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertIn(report, result.stdout)
                finally:
                    if before is None:
                        file.unlink()
                    else:
                        file.write_text(before)

if __name__ == "__main__":
    unittest.main()
