#!/usr/bin/python3
"""Builds every bitmap font of the font table, and copies the table's faces into the package.

For a font named N: fonts/N.fnt (text descriptor, all figures in pixels at PIXELS_PER_POINT)
and its page pictures fonts/N.png (then N_1.png, ... if one page is not enough), named exactly
as the descriptor's page lines say. With page_as_picture = true the first page is also written
as fonts/N-mdpi.png, for screens that load it by the picture name N.png.
"""

import argparse
import os
import shutil
import tomllib

from fontTools.ttLib import TTFont
from PIL import Image, ImageColor, ImageDraw, ImageFont

from asset_common import (PIXELS_PER_POINT, AssetError, read_stamp, remove_stale, run_main, write_atomic,
                          write_depfile, write_stamp)
from cut_sheet import bleed_edges

NAMED_SETS = {
    "ascii": "".join(chr(c) for c in range(0x20, 0x7F)),
    "digits": "0123456789",
}
DIGITS = "0123456789"
GLYPH_SPACING = 2  # empty pixels between glyphs on a page, so filtering never picks up a neighbour
MAX_PAGE = 2048


def load_table(path):
    try:
        with open(path, "rb") as src:
            table = tomllib.load(src)
    except tomllib.TOMLDecodeError as err:
        raise AssetError(f"{path}: not valid TOML: {err}") from None
    faces = table.get("faces", {})
    fonts = table.get("font", [])
    names = set()
    for font in fonts:
        where = f"{path}: font {font.get('name')!r}"
        for key in ("name", "face", "size"):
            if key not in font:
                raise AssetError(f"{where}: needs '{key}'")
        if font["name"] in names:
            raise AssetError(f"{where}: the name is used twice")
        names.add(font["name"])
        if font["face"] not in faces:
            raise AssetError(f"{where}: unknown face {font['face']!r} (faces: {', '.join(sorted(faces))})")
        if not glyph_set(font, where):
            raise AssetError(f"{where}: no characters (give chars or sets)")
    return faces, fonts


def glyph_set(font, where):
    chars = font.get("chars", "")
    for name in font.get("sets", []):
        if name not in NAMED_SETS:
            raise AssetError(f"{where}: unknown set {name!r} (sets: {', '.join(sorted(NAMED_SETS))})")
        chars += NAMED_SETS[name]
    return "".join(sorted(set(chars)))


def drawn_as(font, where):
    """The characters drawn with another character's glyph ("u" drawn as a division sign)."""
    table = font.get("draw_as", {})
    for ch, glyph in table.items():
        if len(ch) != 1 or not isinstance(glyph, str) or len(glyph) != 1:
            raise AssetError(f"{where}: draw_as maps one character to one character, not {ch!r} = {glyph!r}")
    return table


def check_coverage(face, chars, where, draw_as=None):
    if not os.path.exists(face["file"]):
        raise AssetError(f"{where}: face file {face['file']} is missing (Debian package {face.get('package', '?')})")
    cmap = TTFont(face["file"], fontNumber=face.get("index", 0), lazy=True).getBestCmap()
    draw_as = draw_as or {}
    for ch in (draw_as.get(c, c) for c in chars):
        if ord(ch) not in cmap:
            raise AssetError(f"{where}: the face has no glyph for {ch!r} (U+{ord(ch):04X})")


class Style:
    """A font's look in pixels."""

    def __init__(self, font, face):
        px = lambda pt: round(pt * PIXELS_PER_POINT)
        self.size = px(font["size"])
        self.pil = ImageFont.truetype(face["file"], self.size, index=face.get("index", 0))
        self.colour = ImageColor.getrgb(font.get("colour", "#ffffff"))
        outline = font.get("outline", {})
        self.stroke = px(outline.get("width", 0))
        self.stroke_colour = ImageColor.getrgb(outline.get("colour", "#2b1a17"))
        shadow = font.get("shadow")
        self.shadow = (px(shadow.get("dx", 0)), px(shadow.get("dy", 0))) if shadow else None
        self.shadow_colour = ImageColor.getrgb(shadow.get("colour", "#2b1a17")) if shadow else None
        self.draw_as = font.get("draw_as", {})
        ascent, descent = self.pil.getmetrics()
        self.base = ascent + self.stroke
        self.line_height = ascent + descent + 2 * self.stroke + (abs(self.shadow[1]) if self.shadow else 0)


def draw_glyph(style, ch):
    """The glyph's picture and its placement: (image or None, xoffset, yoffset, xadvance)."""
    ch = style.draw_as.get(ch, ch)
    left, top, right, bottom = style.pil.getbbox(ch, anchor="ls", stroke_width=style.stroke)
    advance = round(style.pil.getlength(ch)) + 2 * style.stroke
    if right <= left or bottom <= top:
        return None, 0, 0, advance
    sx, sy = style.shadow or (0, 0)
    width = right - left + abs(sx)
    height = bottom - top + abs(sy)
    image = Image.new("RGBA", (width, height), style.colour + (0,))
    draw = ImageDraw.Draw(image)
    ox, oy = -left + max(0, -sx), -top + max(0, -sy)
    if style.shadow:
        draw.text((ox + sx, oy + sy), ch, font=style.pil, anchor="ls", fill=style.shadow_colour,
                  stroke_width=style.stroke, stroke_fill=style.shadow_colour)
    draw.text((ox, oy), ch, font=style.pil, anchor="ls", fill=style.colour, stroke_width=style.stroke,
              stroke_fill=style.stroke_colour)
    return image, left + style.stroke - max(0, -sx), style.base + top - max(0, -sy), advance


def equalise_digits(glyphs):
    """Gives the digits one advance (the widest), centring each in it, so counters don't jiggle."""
    digits = [ch for ch in DIGITS if ch in glyphs]
    if not digits:
        return
    widest = max(glyphs[ch]["xadvance"] for ch in digits)
    for ch in digits:
        glyph = glyphs[ch]
        glyph["xoffset"] += (widest - glyph["xadvance"]) // 2
        glyph["xadvance"] = widest


def pack(glyphs):
    """Shelf-packs glyph pictures onto as few power-of-two pages as needed; sets x, y, page.

    The page side starts from the glyphs' area and doubles while a shelf packing would still
    spill onto a second page, so that a font spreads over several pages only when it must:
    some screens draw a font's page as a picture of its own."""
    order = sorted((ch for ch in glyphs if glyphs[ch]["image"]), key=lambda c: -glyphs[c]["image"].height)
    area = sum((glyphs[c]["image"].width + GLYPH_SPACING) * (glyphs[c]["image"].height + GLYPH_SPACING) for c in order)
    side = 64
    while side < MAX_PAGE and side * side < area * 1.3:
        side *= 2
    while True:
        pages, bottom = shelf_pack(glyphs, order, side)
        if pages == 1 or side >= MAX_PAGE:
            break
        side *= 2
    height = side
    if pages == 1:
        while height > 64 and height // 2 >= bottom:
            height //= 2
    return (side, height), pages


def shelf_pack(glyphs, order, side):
    """Places the glyphs in shelves on pages of side x side pixels; the page count and the last
    page's used height."""
    pages, x, y, shelf = 1, GLYPH_SPACING, GLYPH_SPACING, 0
    for ch in order:
        image = glyphs[ch]["image"]
        if image.width + 2 * GLYPH_SPACING > side or image.height + 2 * GLYPH_SPACING > side:
            raise AssetError(f"glyph {ch!r} is larger than a page of {side} pixels")
        if x + image.width + GLYPH_SPACING > side:
            x, y, shelf = GLYPH_SPACING, y + shelf + GLYPH_SPACING, 0
        if y + image.height + GLYPH_SPACING > side:
            pages += 1
            x, y, shelf = GLYPH_SPACING, GLYPH_SPACING, 0
        glyphs[ch].update(x=x, y=y, page=pages - 1)
        x += image.width + GLYPH_SPACING
        shelf = max(shelf, image.height)
    return pages, y + shelf + GLYPH_SPACING


def page_name(name, page):
    return f"{name}.png" if page == 0 else f"{name}_{page}.png"


def kernings(style, chars, glyphs):
    """Pairs whose advance differs from the two glyphs' own advances (digits are left alone)."""
    pairs = []
    plain = [c for c in chars if not (c in DIGITS and c in glyphs and glyphs[c].get("fixed"))]
    for first in plain:
        for second in plain:
            a, b = style.draw_as.get(first, first), style.draw_as.get(second, second)
            amount = round(style.pil.getlength(a + b) - style.pil.getlength(a) - style.pil.getlength(b))
            if amount:
                pairs.append((ord(first), ord(second), amount))
    return pairs


def descriptor(font, face_name, style, glyphs, size, page_count, pairs):
    name = font["name"]
    lines = [
        f'info face="{face_name}" size={style.size} bold=0 italic=0 charset="" unicode=1 stretchH=100 '
        f"smooth=1 aa=1 padding=0,0,0,0 spacing={GLYPH_SPACING},{GLYPH_SPACING} outline={style.stroke}",
        f"common lineHeight={style.line_height} base={style.base} scaleW={size[0]} scaleH={size[1]} "
        f"pages={page_count} packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0",
    ]
    lines += [f'page id={p} file="{page_name(name, p)}"' for p in range(page_count)]
    lines.append(f"chars count={len(glyphs)}")
    for ch in sorted(glyphs, key=ord):
        g = glyphs[ch]
        w, h = (g["image"].width, g["image"].height) if g["image"] else (0, 0)
        lines.append(f"char id={ord(ch)} x={g.get('x', 0)} y={g.get('y', 0)} width={w} height={h} "
                     f"xoffset={g['xoffset']} yoffset={g['yoffset']} xadvance={g['xadvance']} page={g.get('page', 0)} chnl=15")
    lines.append(f"kernings count={len(pairs)}")
    lines += [f"kerning first={a} second={b} amount={n}" for a, b, n in pairs]
    return "\n".join(lines) + "\n"


def build_font(font, face, out_dir, where):
    chars = glyph_set(font, where)
    check_coverage(face, chars, where, drawn_as(font, where))
    style = Style(font, face)
    glyphs = {}
    for ch in chars:
        image, xoffset, yoffset, xadvance = draw_glyph(style, ch)
        glyphs[ch] = {"image": image, "xoffset": xoffset, "yoffset": yoffset, "xadvance": xadvance}
    if font.get("equal_digits", True):
        equalise_digits(glyphs)
        for ch in DIGITS:
            if ch in glyphs:
                glyphs[ch]["fixed"] = True
    size, page_count = pack(glyphs)
    written = []
    for page in range(page_count):
        sheet = Image.new("RGBA", size, style.colour + (0,))
        for ch, g in glyphs.items():
            if g["image"] and g["page"] == page:
                sheet.alpha_composite(g["image"], (g["x"], g["y"]))
        path = os.path.join(out_dir, page_name(font["name"], page))
        bleed_edges(sheet).save(path, "PNG", compress_level=9)
        written.append(path)
        if page == 0 and font.get("page_as_picture", False):
            # Some stages load the page through the picture lookup as well ("N.png" -> "N-mdpi.png").
            alias = os.path.join(out_dir, f"{font['name']}-mdpi.png")
            shutil.copyfile(path, alias)
            written.append(alias)
    family = style.pil.getname()[0]
    fnt = os.path.join(out_dir, f"{font['name']}.fnt")
    write_atomic(fnt, descriptor(font, family, style, glyphs, size, page_count, kernings(style, chars, glyphs)))
    written.append(fnt)
    record = {"size_pt": font["size"], "size_px": style.size, "line_height_px": style.line_height,
              "face": font["face"], "white": style.colour == (255, 255, 255), "pages": page_count}
    if font.get("preload_with"):
        record["preload_with"] = list(font["preload_with"])
        record["page_files"] = [page_name(font["name"], page) for page in range(page_count)]
    return record, written


def copy_faces(faces, out_dir, table_path):
    written = {}
    for key, face in faces.items():
        where = f"{table_path}: face {key!r}"
        if not os.path.exists(face["file"]):
            raise AssetError(f"{where}: {face['file']} is missing (Debian package {face.get('package', '?')})")
        if "copy_as" in face:
            target = os.path.join(out_dir, face["copy_as"])
            shutil.copyfile(face["file"], target)
            written[key] = target
    return written


def build(table_path, out_dir, stamp_path, depfile=None):
    faces, fonts = load_table(table_path)
    os.makedirs(out_dir, exist_ok=True)
    face_files = copy_faces(faces, out_dir, table_path)
    records, written = {}, list(face_files.values())
    for font in fonts:
        where = f"{table_path}: font {font['name']!r}"
        records[font["name"]], files = build_font(font, faces[font["face"]], out_dir, where)
        written += files
    remove_stale(read_stamp(stamp_path).get("written", []), written)
    faces_record = {k: os.path.basename(v) for k, v in face_files.items()}
    write_stamp(stamp_path, {"fonts": records, "faces": faces_record, "written": written})
    if depfile:
        write_depfile(depfile, stamp_path, [table_path] + sorted({f["file"] for f in faces.values()}))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", required=True)
    parser.add_argument("--out", required=True, help="the package's fonts folder")
    parser.add_argument("--stamp", required=True)
    parser.add_argument("--depfile")
    args = parser.parse_args()
    build(args.table, args.out, args.stamp, args.depfile)


if __name__ == "__main__":
    run_main(main)
