#!/usr/bin/env python3
"""Stages the native build's resources for the browser build's quenby.data.

usage: stage-resources.py NATIVE_RESOURCES OUT
       stage-resources.py --themes NATIVE_THEMES OUT

OUT receives the resources the game loads from its packaged files, made
smaller for the first download:
- the fonts cut down to the characters of the shipped texts (hb-subset);
  "Fonts/cjk_fallback.ttc" becomes "Fonts/cjk_fallback.ttf" (its first face);
- opaque full-screen pictures (the table backgrounds) as JPEG, the other
  pictures as palette PNGs where that keeps them visually the same (pngquant;
  the original stays where it cannot);
- the web build settings (app/settings-web.json) as settings.json.
Left out: the deal-server tree, the packaged themes (the site serves both
under content/), the local test settings.

With --themes it copies the packaged themes for the site's content/themes
(the theme host's layout), with the pictures inside each zip bundle made
palette PNGs in the same way: the game downloads every theme at its start.

Converted files are cached by the hash of their source (in
$QUENBY_WEB_DIR/stage-cache, else OUT.cache), so a second run only copies. OUT is rewritten only where a file changed, and
OUT.stamp is touched when anything did, so the program is linked again only
then. Prints what the first download holds, by folder.
"""
import concurrent.futures
import hashlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
# Entries of the native resources folder the web build leaves out.
LEFT_OUT = {"content", "themes", "settings-local.json", "settings.json"}
TEXT_SUFFIXES = {".json", ".txt", ".xml"}
# The folders of the program's code, whose texts can reach the screen.
CODE_DIRS = ["engine", "profile", "game", "daily", "results", "celebrations", "themes", "shell", "promo", "app"]
# Kept in every font whatever the texts hold: printable ASCII and Latin-1,
# Latin Extended-A, general punctuation, currency signs, arrows, the card
# suits, CJK punctuation, kana and the full-width forms.
ALWAYS = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20A0, 0x20BF), (0x2190, 0x21FF),
          (0x2660, 0x2667), (0x3000, 0x303F), (0x3040, 0x30FF), (0xFF00, 0xFFEF)]
JPEG_QUALITY = 88
JPEG_MIN_PIXELS = 256 * 256
PNG_QUALITY = "85-100"
# Bump when a conversion changes, so cached results are not reused.
RECIPE = "web-resources 1"


def read_text(path: Path) -> str:
    try:
        return path.read_text(encoding="utf-8")
    except (UnicodeDecodeError, OSError):
        return ""


def characters(native: Path) -> str:
    """Every character the game can show from its shipped texts."""
    chars = set()
    for lo, hi in ALWAYS:
        chars.update(chr(c) for c in range(lo, hi + 1))
    texts = [f for f in native.rglob("*") if f.is_file() and f.suffix in TEXT_SUFFIXES
             and f.relative_to(native).parts[0] not in LEFT_OUT]
    texts += [f for f in (SOURCE / "content" / "promo").rglob("*") if f.is_file()]
    texts += [SOURCE / "app" / "settings-web.json"]
    for d in CODE_DIRS:
        texts += [f for f in (SOURCE / d).rglob("*") if f.suffix in (".cpp", ".h") and f.is_file()]
    for f in texts:
        chars.update(c for c in read_text(f) if ord(c) >= 0x20)
    return "".join(sorted(chars))


def subset_font(data: bytes, text: str) -> bytes:
    with tempfile.TemporaryDirectory() as tmp:
        src, out, chars = Path(tmp, "in"), Path(tmp, "out.ttf"), Path(tmp, "chars.txt")
        src.write_bytes(data)
        chars.write_text(text, encoding="utf-8")
        subprocess.run(["hb-subset", f"--font-file={src}", "--face-index=0", f"--text-file={chars}",
                        f"--output-file={out}"], check=True)
        return out.read_bytes()


def is_opaque_photo(data: bytes) -> bool:
    from PIL import Image
    with Image.open(io.BytesIO(data)) as im:
        opaque = im.mode in ("RGB", "L") and "transparency" not in im.info
        return opaque and im.width * im.height >= JPEG_MIN_PIXELS


def to_jpeg(data: bytes) -> bytes:
    from PIL import Image
    with Image.open(io.BytesIO(data)) as im:
        out = io.BytesIO()
        im.convert("RGB").save(out, "JPEG", quality=JPEG_QUALITY, optimize=True)
        return out.getvalue()


def to_palette_png(data: bytes) -> bytes:
    done = subprocess.run(["pngquant", f"--quality={PNG_QUALITY}", "--speed=3", "--skip-if-larger",
                           "--strip", "-"], input=data, capture_output=True)
    # 98: not smaller, 99: the quality cannot be kept; the original stays.
    if done.returncode in (98, 99) or not done.stdout:
        return data
    if done.returncode != 0:
        raise RuntimeError(f"pngquant failed: {done.stderr.decode(errors='replace')}")
    return done.stdout


def repack_bundle(data: bytes, convert_png) -> bytes:
    """The zip bundle with every PNG entry converted, names and order kept."""
    source = zipfile.ZipFile(io.BytesIO(data))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as target:
        for info in source.infolist():
            body = source.read(info)
            if info.filename.lower().endswith(".png"):
                body = convert_png(body)
            entry = zipfile.ZipInfo(info.filename, date_time=(1980, 1, 1, 0, 0, 0))
            entry.external_attr = info.external_attr
            target.writestr(entry, body)
    return out.getvalue()


class Staging:
    def __init__(self, native: Path, out: Path):
        self.native, self.out = native, out
        web = os.environ.get("QUENBY_WEB_DIR")
        self.cache = Path(web) / "stage-cache" if web else Path(str(out) + ".cache")
        self.cache.mkdir(parents=True, exist_ok=True)
        self._chars = None

    def chars(self) -> str:
        if self._chars is None:
            self._chars = characters(self.native)
        return self._chars

    def cached(self, method: str, data: bytes, convert, extra: str = "") -> bytes:
        key = hashlib.sha256(f"{RECIPE}\0{method}\0{extra}\0".encode() + data).hexdigest()
        hit = self.cache / key
        if hit.is_file():
            return hit.read_bytes()
        result = convert(data)
        fd, tmp = tempfile.mkstemp(dir=self.cache)
        with os.fdopen(fd, "wb") as f:
            f.write(result)
        os.replace(tmp, hit)
        return result

    def plan(self, rel: Path, src: Path):
        """(path in OUT, bytes) for one native file."""
        data = src.read_bytes()
        top = rel.parts[0]
        if top == "Fonts" and rel.suffix in (".ttf", ".otf", ".ttc"):
            text = self.chars()
            digest = hashlib.sha256(text.encode()).hexdigest()
            return rel.with_suffix(".ttf"), self.cached("subset", data, lambda d: subset_font(d, text), digest)
        if top == "Textures" and rel.suffix == ".png":
            if self.cached("opaque?", data, lambda d: b"1" if is_opaque_photo(d) else b"0") == b"1":
                return rel.with_suffix(".jpg"), self.cached("jpeg", data, to_jpeg, str(JPEG_QUALITY))
            return rel, self.cached("palette", data, to_palette_png, PNG_QUALITY)
        return rel, data

    def sources(self):
        for top in sorted(self.native.iterdir()):
            if top.name in LEFT_OUT:
                continue
            files = sorted(f for f in top.rglob("*") if f.is_file()) if top.is_dir() else [top]
            for f in files:
                yield f.relative_to(self.native), f

    def run(self, jobs: int, extra=True) -> bool:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            staged = list(pool.map(lambda item: self.plan(*item), self.sources()))
        if extra:
            staged.append((Path("settings.json"), (SOURCE / "app" / "settings-web.json").read_bytes()))
        changed = False
        keep = set()
        for rel, data in staged:
            keep.add(rel)
            dst = self.out / rel
            if dst.is_file() and dst.read_bytes() == data:
                continue
            dst.parent.mkdir(parents=True, exist_ok=True)
            dst.write_bytes(data)
            changed = True
        for f in sorted(self.out.rglob("*"), reverse=True):
            rel = f.relative_to(self.out)
            if f.is_file() and rel not in keep:
                f.unlink()
                changed = True
            elif f.is_dir() and not any(f.iterdir()):
                f.rmdir()
        return changed


class ThemeStaging(Staging):
    """The packaged themes for the site: bundles with palette PNGs, the rest as it is."""

    def plan(self, rel: Path, src: Path):
        data = src.read_bytes()
        if zipfile.is_zipfile(io.BytesIO(data)):
            palette = lambda body: self.cached("palette", body, to_palette_png, PNG_QUALITY)
            return rel, self.cached("bundle", data, lambda d: repack_bundle(d, palette), PNG_QUALITY)
        return rel, data

    def sources(self):
        for f in sorted(self.native.rglob("*")):
            if f.is_file():
                yield f.relative_to(self.native), f


def report(native: Path, out: Path):
    def size(root: Path, top: str) -> int:
        p = root / top
        return sum(f.stat().st_size for f in p.rglob("*") if f.is_file()) if p.is_dir() else (
            p.stat().st_size if p.is_file() else 0)
    tops = sorted({p.name for p in out.iterdir()})
    total_in = total_out = 0
    for top in tops:
        a, b = size(native, top), size(out, top)
        total_in, total_out = total_in + a, total_out + b
        print(f"  {top:<24} {a:>10} -> {b:>10} bytes", file=sys.stderr)
    print(f"  {'(packed resources)':<24} {total_in:>10} -> {total_out:>10} bytes", file=sys.stderr)


def main():
    args = sys.argv[1:]
    themes = args[:1] == ["--themes"]
    if themes:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__)
    native, out = Path(args[0]), Path(args[1])
    jobs = int(os.environ.get("QUENBY_WEB_JOBS", os.cpu_count() or 2))
    if themes:
        if not shutil.which("pngquant"):
            sys.exit("pngquant is missing: run scripts/setup-web.sh")
        if ThemeStaging(native, out).run(jobs, extra=False):
            print(f"staged {out}", file=sys.stderr)
            report(native, out)
        return
    if not (native / "asset_manifest.txt").is_file():
        sys.exit(f"{native} holds no generated resources: build the native resources first")
    for tool in ("hb-subset", "pngquant"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: run scripts/setup-web.sh")
    stamp = Path(str(out) + ".stamp")
    if Staging(native, out).run(jobs) or not stamp.exists():
        stamp.touch()
        print(f"staged {out}", file=sys.stderr)
        report(native, out)


if __name__ == "__main__":
    main()
