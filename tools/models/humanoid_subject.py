"""A test subject: slight, in an orange jumpsuit with bare forearms."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import humanoid  # noqa: E402

humanoid.build("Subject", {"height": 0.97, "width": 0.92, "forearm": humanoid.SKIN}, {
    "skin": (0.7, 0.52, 0.42), "top": (0.85, 0.38, 0.08), "trousers": (0.8, 0.35, 0.07), "boots": (0.2, 0.18, 0.16),
})
