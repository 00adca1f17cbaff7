"""The facility guard: a pale blue shirt, navy trousers, a cap and a belt."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import humanoid  # noqa: E402

humanoid.build("Guard", {"height": 1.0, "width": 1.05, "cap": True, "belt": True}, {
    "skin": (0.66, 0.5, 0.4), "top": (0.55, 0.62, 0.72), "trousers": (0.1, 0.12, 0.22), "boots": (0.05, 0.05, 0.05),
    "gear": (0.08, 0.09, 0.16),
})
