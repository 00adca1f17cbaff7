"""The other player's body: a staff member in a grey-blue shirt and dark trousers."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import humanoid  # noqa: E402

humanoid.build("Player", {"height": 1.0}, {
    "skin": (0.72, 0.55, 0.45), "top": (0.42, 0.48, 0.56), "trousers": (0.16, 0.17, 0.2), "boots": (0.08, 0.07, 0.06),
})
