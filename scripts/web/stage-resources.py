#!/usr/bin/env python3
"""Stages the native build's resources for the browser build's quenby.data.

usage: stage-resources.py NATIVE_RESOURCES OUT

OUT receives the resources the game loads, with the web build settings
(app/settings-web.json) as settings.json. The deal-server tree and the local
test settings stay out: the site serves content/ beside the page. OUT is only
rewritten where a file changed, and OUT.stamp is touched when anything did, so
the program is linked again only then.
"""
import filecmp
import os
import shutil
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
# Entries of the native resources folder the web build leaves out.
LEFT_OUT = {"content", "settings-local.json", "settings.json"}


def wanted(native: Path):
    """Yields (relative path, source file) of every staged file."""
    for top in sorted(native.iterdir()):
        if top.name in LEFT_OUT:
            continue
        if top.is_dir():
            for f in sorted(top.rglob("*")):
                if f.is_file():
                    yield f.relative_to(native), f
        elif top.is_file():
            yield Path(top.name), top
    yield Path("settings.json"), SOURCE / "app" / "settings-web.json"


def stage(native: Path, out: Path) -> bool:
    changed = False
    keep = set()
    out.mkdir(parents=True, exist_ok=True)
    for rel, src in wanted(native):
        dst = out / rel
        keep.add(rel)
        if dst.is_file() and filecmp.cmp(src, dst, shallow=False):
            continue
        dst.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(src, dst)
        changed = True
    for f in sorted(out.rglob("*"), reverse=True):
        rel = f.relative_to(out)
        if f.is_file() and rel not in keep:
            f.unlink()
            changed = True
        elif f.is_dir() and not any(f.iterdir()):
            f.rmdir()
    return changed


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    native, out = Path(sys.argv[1]), Path(sys.argv[2])
    if not (native / "asset_manifest.txt").is_file():
        sys.exit(f"{native} holds no generated resources: build the native resources first")
    stamp = Path(str(out) + ".stamp")
    if stage(native, out) or not stamp.exists():
        stamp.touch()
        print(f"staged {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
