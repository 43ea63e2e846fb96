#!/usr/bin/python3
"""Cuts the frames of one SVG sheet into package pictures.

A frame is a nested <svg class="frame" data-name="a.png" width=".." height=".." viewBox="..">
whose width and height are in design points. The kit's defs (and the sheet's own) are joined
into each frame before rendering, because the renderer does not follow references into other
files. Output: pictures/<base>[-<lang>]-mdpi.<ext> at PIXELS_PER_POINT pixels a point.
"""

import argparse
import copy
import io
import os
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

from asset_common import (PIXELS_PER_POINT, AssetError, check_unclaimed, claimed_elsewhere, read_stamp, remove_stale, run_main,
                          write_stamp)

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", XLINK_NS)

HREF_KEYS = ("href", f"{{{XLINK_NS}}}href")
# A local reference, or one into the kit file by name (so a sheet can also say "kit.svg#head").
HREF_RE = re.compile(r"^(?:[^#]*kit\.svg)?#(.+)$")
URL_RE = re.compile(r"url\(\s*['\"]?#([^)'\"\s]+)['\"]?\s*\)")
CJK_RE = re.compile(r"[\u3000-\u9fff\uff00-\uffef]")
# Frame attributes that place the frame on the sheet; the rest (color, style, ...) apply inside.
PLACEMENT_ATTRS = {"x", "y", "width", "height", "viewBox", "class", "id", "preserveAspectRatio"}
JPEG_QUALITY = 90
# How many pixels of colour are spread into transparent pixels around a picture's edge, so a
# filtered (scaled) draw never blends in the black of empty pixels.
BLEED_PIXELS = 6


def tag(el):
    return el.tag.split("}")[-1]


def parse_svg(path):
    try:
        return ET.parse(path).getroot()
    except ET.ParseError as err:
        raise AssetError(f"{path}: not well-formed XML: {err}") from None
    except OSError as err:
        raise AssetError(f"{path}: cannot read: {err.strerror}") from None


def refs_of(element):
    """Ids that element and its descendants refer to (href="#id", url(#id))."""
    found = set()
    for el in element.iter():
        for key in HREF_KEYS:
            match = HREF_RE.match(el.get(key, ""))
            if match:
                found.add(match.group(1))
        for value in el.attrib.values():
            found.update(URL_RE.findall(value))
        if tag(el) == "style" and el.text:
            found.update(URL_RE.findall(el.text))
    return found


def ids_in(element):
    return {el.get("id") for el in element.iter() if el.get("id")}


def localise_hrefs(element):
    """Turns "kit.svg#id" into "#id" once the kit is joined in."""
    for el in element.iter():
        for key in HREF_KEYS:
            match = HREF_RE.match(el.get(key, ""))
            if match:
                el.set(key, "#" + match.group(1))


class DefsTable:
    """Every defs child of the kit and the sheet, found by any id inside it."""

    def __init__(self):
        self.unit_of = {}  # id -> top-level defs child holding it
        self.origin = {}  # id -> file it came from
        self.styles = []

    def add(self, root, path):
        self.styles += [el for el in root if tag(el) == "style"]
        for defs in (el for el in root.iter() if tag(el) == "defs"):
            for unit in defs:
                for ident in ids_in(unit):
                    if ident in self.unit_of:
                        raise AssetError(f"{path}: id '{ident}' is also defined in {self.origin[ident]}")
                    self.unit_of[ident] = unit
                    self.origin[ident] = path

    def closure(self, wanted):
        """The defs children needed for the wanted ids, following their own references."""
        units, seen, todo = [], set(), list(wanted)
        while todo:
            ident = todo.pop()
            unit = self.unit_of.get(ident)
            if unit is None or id(unit) in seen:
                continue
            seen.add(id(unit))
            units.append(unit)
            todo += refs_of(unit)
        return units


def number(frame_label, path, text, what):
    try:
        value = float(text)
    except (TypeError, ValueError):
        raise AssetError(f"{path}: frame {frame_label}: {what} must be a number of points, not {text!r}") from None
    if value <= 0:
        raise AssetError(f"{path}: frame {frame_label}: {what} must be positive")
    return value


class Frame:
    def __init__(self, element, path):
        self.element = element
        self.name = element.get("data-name")
        self.lang = element.get("data-lang", "")
        label = repr(self.name) if self.name else f"at x={element.get('x')} y={element.get('y')}"
        if not self.name:
            raise AssetError(f"{path}: frame {label}: has no data-name")
        if "/" in self.name or not re.search(r"\.(png|jpe?g)$", self.name):
            raise AssetError(f"{path}: frame {label}: data-name must be a file name ending in .png, .jpg or .jpeg")
        self.label = label + (f" ({self.lang})" if self.lang else "")
        self.width = number(self.label, path, element.get("width"), "width")
        self.height = number(self.label, path, element.get("height"), "height")
        self.view_box = element.get("viewBox", f"0 0 {element.get('width')} {element.get('height')}")
        self.tinted = element.get("data-tint", "") in ("white", "yes", "true")
        self.is_jpeg = self.name.lower().endswith((".jpg", ".jpeg"))

    def out_name(self):
        base, ext = os.path.splitext(self.name)
        return f"{base}-{self.lang}-mdpi{ext}" if self.lang else f"{base}-mdpi{ext}"

    def pixel_size(self):
        return round(self.width * PIXELS_PER_POINT), round(self.height * PIXELS_PER_POINT)


def find_frames(root, path):
    frames = [Frame(el, path) for el in root.iter() if "frame" in el.get("class", "").split()]
    seen = {}
    for frame in frames:
        key = (frame.name, frame.lang)
        if key in seen:
            raise AssetError(f"{path}: frame {frame.label}: the name is used twice on this sheet")
        seen[key] = frame
    for frame in frames:
        if frame.lang and (frame.name, "") not in seen:
            raise AssetError(f"{path}: frame {frame.label}: a language variant needs a plain frame of the same name")
        if not frame.lang and any(CJK_RE.search(t.text or "") for t in frame.element.iter() if tag(t) == "text"):
            raise AssetError(f"{path}: frame {frame.label}: the plain frame is the English one; Chinese words belong in its data-lang=\"zh\" variant")
    return frames


def check_refs(frame, defs, path):
    local = ids_in(frame.element)
    for ident in sorted(refs_of(frame.element)):
        if ident not in local and ident not in defs.unit_of:
            raise AssetError(f"{path}: frame {frame.label}: refers to unknown id '#{ident}'")


def frame_document(frame, defs):
    """A standalone SVG of one frame, with the styles and defs it needs."""
    w, h = frame.pixel_size()
    doc = ET.Element(f"{{{SVG_NS}}}svg", {"width": str(w), "height": str(h), "viewBox": frame.view_box})
    if frame.element.get("preserveAspectRatio"):
        doc.set("preserveAspectRatio", frame.element.get("preserveAspectRatio"))
    doc.extend(copy.deepcopy(s) for s in defs.styles)
    defs_el = ET.SubElement(doc, f"{{{SVG_NS}}}defs")
    defs_el.extend(copy.deepcopy(u) for u in defs.closure(refs_of(frame.element)))
    body = ET.SubElement(doc, f"{{{SVG_NS}}}g")
    for key, value in frame.element.attrib.items():
        if key not in PLACEMENT_ATTRS and not key.startswith("data-"):
            body.set(key, value)
    body.extend(copy.deepcopy(child) for child in frame.element)
    localise_hrefs(doc)
    return ET.tostring(doc, encoding="utf-8", xml_declaration=True)


def render(svg_bytes, size, where):
    """Renders SVG bytes to an RGBA image of exactly size pixels."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "frame.svg")
        with open(src, "wb") as out:
            out.write(svg_bytes)
        args = ["rsvg-convert", "-f", "png", "-w", str(size[0]), "-h", str(size[1]), src]
        done = subprocess.run(args, capture_output=True)
    if done.returncode != 0:
        raise AssetError(f"{where}: the renderer failed: {done.stderr.decode(errors='replace').strip()}")
    return Image.open(io.BytesIO(done.stdout)).convert("RGBA")


def bleed_edges(image):
    """Gives fully transparent pixels the colour of their nearest drawn neighbours."""
    px = np.asarray(image, dtype=np.float32).copy()
    known = px[..., 3] > 0
    if known.all() or not known.any():
        return image
    rgb = np.where(known[..., None], px[..., :3], 0.0)
    for _ in range(BLEED_PIXELS):
        padded_rgb = np.pad(rgb, ((1, 1), (1, 1), (0, 0)))
        padded_known = np.pad(known, 1).astype(np.float32)
        total = np.zeros_like(rgb)
        count = np.zeros(known.shape, np.float32)
        for dy, dx in ((0, 1), (2, 1), (1, 0), (1, 2)):
            window = (slice(dy, dy + known.shape[0]), slice(dx, dx + known.shape[1]))
            total += padded_rgb[window] * padded_known[window][..., None]
            count += padded_known[window]
        grow = (~known) & (count > 0)
        rgb[grow] = total[grow] / count[grow][:, None]
        known = known | grow
    # Pixels farther out get the picture's mean colour: never black.
    drawn = px[..., 3] > 0
    mean = (px[..., :3][drawn] * px[..., 3][drawn][:, None]).sum(axis=0) / px[..., 3][drawn].sum()
    rgb[~known] = mean
    px[..., :3] = rgb
    return Image.fromarray(np.clip(px + 0.5, 0, 255).astype(np.uint8), "RGBA")


def check_pixels(frame, image, path):
    px = np.asarray(image)
    if frame.is_jpeg and (px[..., 3] < 255).any():
        raise AssetError(f"{path}: frame {frame.label}: a JPEG picture must be opaque; cover the whole frame")
    if frame.tinted:
        drawn = px[..., 3] > 8
        if (px[..., :3][drawn] < 245).any():
            raise AssetError(f"{path}: frame {frame.label}: a tinted picture is drawn white (shape in alpha only)")


def save(frame, image, out_path):
    if frame.is_jpeg:
        image.convert("RGB").save(out_path, "JPEG", quality=JPEG_QUALITY, optimize=True)
    else:
        bleed_edges(image).save(out_path, "PNG", optimize=False, compress_level=9)


def contact_sheet(root, defs, out_path, path):
    """The whole sheet with the kit joined in, at one pixel a point, for looking over."""
    doc = copy.deepcopy(root)
    extra = ET.Element(f"{{{SVG_NS}}}defs")
    extra.extend(copy.deepcopy(u) for u in defs.closure(refs_of(root)) if u not in list(root.iter()))
    for style in reversed(defs.styles):
        doc.insert(0, copy.deepcopy(style))
    doc.insert(0, extra)
    localise_hrefs(doc)
    size = (round(float(root.get("width", "800"))), round(float(root.get("height", "600"))))
    os.makedirs(os.path.dirname(out_path) or ".", exist_ok=True)
    render(ET.tostring(doc, encoding="utf-8"), size, path).save(out_path)


def cut(sheet, kit, out_dir, stamp_path, contact=None):
    kit_root = parse_svg(kit)
    root = parse_svg(sheet)
    defs = DefsTable()
    defs.add(kit_root, kit)
    defs.add(root, sheet)
    frames = find_frames(root, sheet)
    for frame in frames:
        check_refs(frame, defs, sheet)
    os.makedirs(out_dir, exist_ok=True)
    check_unclaimed(stamp_path, os.path.abspath(sheet), [f.out_name() for f in frames])
    pictures, written = {}, []
    for frame in frames:
        where = f"{sheet}: frame {frame.label}"
        image = render(frame_document(frame, defs), frame.pixel_size(), where)
        check_pixels(frame, image, sheet)
        out_path = os.path.join(out_dir, frame.out_name())
        save(frame, image, out_path)
        written.append(out_path)
        entry = pictures.setdefault(frame.name, {"width_pt": frame.width, "height_pt": frame.height, "files": {}})
        entry["files"][frame.lang or "plain"] = frame.out_name()
        entry["tinted"] = entry.get("tinted", False) or frame.tinted
        entry["sheet"] = os.path.splitext(os.path.basename(sheet))[0]
    if contact:
        contact_sheet(root, defs, contact, sheet)
    remove_stale(read_stamp(stamp_path).get("written", []), written, claimed_elsewhere(stamp_path, os.path.abspath(sheet)))
    write_stamp(stamp_path, {"source": os.path.basename(sheet), "source_path": os.path.abspath(sheet),
                             "pictures": pictures, "written": written})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", required=True)
    parser.add_argument("--kit", required=True)
    parser.add_argument("--out", required=True, help="the package's pictures folder")
    parser.add_argument("--stamp", required=True, help="record of what this sheet wrote (JSON)")
    parser.add_argument("--contact", help="also write the whole sheet as a PNG here")
    args = parser.parse_args()
    cut(args.sheet, args.kit, args.out, args.stamp, args.contact)


if __name__ == "__main__":
    run_main(main)
