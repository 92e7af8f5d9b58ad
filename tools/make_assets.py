#!/usr/bin/python3
"""Regenerates the game's pictures and sounds under assets/.

Usage (from any directory):

    /usr/bin/python3 tools/make_assets.py            # everything
    /usr/bin/python3 tools/make_assets.py ships ui   # only some groups
    /usr/bin/python3 tools/make_assets.py --list     # show the groups
    /usr/bin/python3 tools/make_assets.py --clean    # delete assets/images and assets/Sounds first

Needs Python 3 with Pillow from Debian (apt-get install python3-pil); sounds use only the standard
library. Every picture is drawn from code with its own fixed random seed, so a run always writes
the same files. It writes assets/images/ and assets/Sounds/ only; assets/config, assets/layouts,
assets/Prefabs and assets/lang are left alone. A full run takes well under a minute on several
cores (--jobs N, default: all cores).
"""

import argparse
import os
import shutil
import sys
import time
from concurrent.futures import ProcessPoolExecutor

sys.dont_write_bytecode = True  # keep __pycache__ out of the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import sciences, ships, sounds, space, spheres, structures, ui  # noqa: E402
from assetgen.common import ASSET_ROOT  # noqa: E402

RACES = (1, 2, 3)


def jobs():
    """(group, function, arguments) for every file or small set of files."""
    out = [("sounds", sounds.make_all_sounds, ())]
    out += [("backgrounds", space.make_background, (name,)) for name in space.BACKGROUNDS]
    out += [("popup", space.make_popup_background, ()), ("popup", ui.make_popup_border, ())]
    out += [("ui", fn, ()) for fn in (ui.make_buttons, ui.make_panels, ui.make_entry_icons, ui.make_resource_icons, ui.make_widgets)]
    out += [("planets", spheres.make_planet, (n,)) for n in range(1, spheres.PLANET_COUNT + 1)]
    out += [("suns", spheres.make_sun, (n,)) for n in range(1, spheres.SUN_COUNT + 1)]
    out += [("galaxy", spheres.make_asteroid, ()), ("galaxy", ships.make_renegades, ()), ("galaxy", ships.make_debris, ())]
    out += [("buildings", structures.make_building, (r, n)) for r in RACES for n in sorted(structures.BUILDINGS)]
    out += [("buildings", structures.make_galaxyzone, (n,)) for n in sorted(structures.GALAXYZONE)]
    out += [("sciences", sciences.make_science, (n,)) for n in range(1, sciences.SCIENCE_COUNT + 1)]
    out += [("ships", ships.make_ship, (r, n)) for r in RACES for n in range(1, ships.SHIP_COUNT + 1)]
    out += [("defences", structures.make_defence, (r, n)) for r in RACES for n in sorted(structures.DEFENCES)]
    out += [("commanders", ships.make_commander, (n,)) for n in sorted(ships.COMMANDERS)]
    return out


def _run(job):
    _, fn, args = job
    fn(*args)
    return job[0]


def _total_size(root):
    total, count = 0, 0
    for base in ("images", "Sounds"):
        for dirpath, _, files in os.walk(os.path.join(root, base)):
            for f in files:
                total += os.path.getsize(os.path.join(dirpath, f))
                count += 1
    return total, count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("groups", nargs="*", help="groups to make (default: all)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--list", action="store_true", help="list the groups and exit")
    parser.add_argument("--clean", action="store_true", help="remove assets/images and assets/Sounds first")
    args = parser.parse_args()

    todo = jobs()
    groups = sorted({g for g, _, _ in todo})
    if args.list:
        print("\n".join(groups))
        return 0
    unknown = [g for g in args.groups if g not in groups]
    if unknown:
        parser.error("unknown group(s): %s (try --list)" % ", ".join(unknown))
    if args.groups:
        todo = [j for j in todo if j[0] in args.groups]
    if args.clean:
        for base in ("images", "Sounds"):
            shutil.rmtree(os.path.join(ASSET_ROOT, base), ignore_errors=True)

    start = time.time()
    with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for _ in pool.map(_run, todo):
            pass
    total, count = _total_size(ASSET_ROOT)
    print("made %d jobs in %.1f s; assets/images + assets/Sounds: %d files, %.1f MB"
          % (len(todo), time.time() - start, count, total / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
