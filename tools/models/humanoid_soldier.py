"""The task-force soldier: broad, in black with a helmet, a vest and a belt."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import humanoid  # noqa: E402

humanoid.build("Soldier", {"height": 1.03, "width": 1.12, "helmet": True, "vest": True, "belt": True}, {
    "skin": (0.6, 0.45, 0.36), "top": (0.1, 0.11, 0.13), "trousers": (0.12, 0.13, 0.15), "boots": (0.04, 0.04, 0.04),
    "gear": (0.2, 0.22, 0.18),
})
