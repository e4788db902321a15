#!/usr/bin/python3
"""Draws every picture the windows load from resources, in one flat style.

Run it after changing a drawing: it rewrites the JPG and GIF files beside it
and pictures.rc, which lists them for the resource compiler. Shapes are drawn
four times larger and reduced, which gives smooth edges without anti-aliasing
support in the drawing calls.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SS = 4  # supersampling factor

# Palette: deep navy and teal with white text.
NAVY = (12, 44, 66)
NAVY_LIGHT = (22, 64, 90)
TEAL = (20, 160, 160)
TEAL_BRIGHT = (36, 186, 182)
TEAL_DARK = (14, 116, 128)
SLATE = (72, 110, 134)
SLATE_LIGHT = (92, 132, 156)
STRIP = (226, 236, 241)
PAGE = (244, 248, 250)
WHITE = (255, 255, 255)
GREY = (190, 200, 206)
GOLD = (245, 180, 40)
RED = (219, 0, 0)
GREEN = (40, 170, 90)

# Backgrounds the pictures sit on; the windows paint the same colours.
TITLE_SOLID = NAVY_LIGHT

pictures = []  # (resource name, type, file name)


def font(size, bold=True):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size * SS)


def canvas(w, h, bg):
    img = Image.new("RGB", (w * SS, h * SS), bg)
    return img, ImageDraw.Draw(img)


def s(*values):
    return [v * SS for v in values]


def reduce(img):
    return img.resize((img.width // SS, img.height // SS), Image.LANCZOS)


def save_jpg(name, img):
    path = name + ".jpg"
    reduce(img).save(os.path.join(HERE, path), "JPEG", quality=95, subsampling=0)
    pictures.append((name, "JPG", path))


def save_gif(name, frames, delay_ms):
    path = name + ".gif"
    small = [reduce(f).convert("P", palette=Image.ADAPTIVE, colors=64) for f in frames]
    small[0].save(os.path.join(HERE, path), save_all=True, append_images=small[1:],
                  duration=delay_ms, loop=0, disposal=1, optimize=False)
    pictures.append((name, "GIF", path))


def text_center(d, box, text, size, fill, bold=True):
    f = font(size, bold)
    x0, y0, x1, y1 = s(*box)
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    d.text(((x0 + x1 - (r - l)) / 2 - l, (y0 + y1 - (b - t)) / 2 - t), text, font=f, fill=fill)


def rounded(d, box, radius, fill, outline=None, width=1):
    d.rounded_rectangle(s(*box), radius=radius * SS, fill=fill, outline=outline,
                        width=width * SS)


# ---- glyphs (drawn into a square box at x, y of side n) ----

def glyph_home(d, x, y, n, c):
    d.polygon(s(x + n / 2, y + 2, x + n - 1, y + n * 0.48, x + 1, y + n * 0.48), fill=c)
    d.rectangle(s(x + n * 0.2, y + n * 0.45, x + n * 0.8, y + n - 2), fill=c)


def glyph_scan(d, x, y, n, c, bg):
    r = n * 0.32
    cx, cy = x + n * 0.42, y + n * 0.42
    d.ellipse(s(cx - r, cy - r, cx + r, cy + r), outline=c, width=int(n * 0.12 * SS))
    d.line(s(cx + r * 0.7, cy + r * 0.7, x + n - 2, y + n - 2), fill=c, width=int(n * 0.16 * SS))


def glyph_backup(d, x, y, n, c, bg):
    d.rounded_rectangle(s(x + 2, y + 2, x + n - 2, y + n - 2), radius=3 * SS, fill=c)
    d.rectangle(s(x + n * 0.3, y + 2, x + n * 0.7, y + n * 0.36), fill=bg)
    d.rectangle(s(x + n * 0.25, y + n * 0.55, x + n * 0.75, y + n - 5), fill=bg)


def glyph_optimize(d, x, y, n, c, bg):
    box = s(x + 1, y + 4, x + n - 1, y + n * 1.3)
    d.arc(box, 180, 360, fill=c, width=int(n * 0.13 * SS))
    cx, cy = x + n / 2, y + 4 + (n * 1.3 - 4) / 2 - 0.5
    ang = math.radians(-50)
    d.line(s(cx, cy, cx + math.cos(ang) * n * 0.4, cy + math.sin(ang) * n * 0.4), fill=c,
           width=int(n * 0.11 * SS))
    d.ellipse(s(cx - 3, cy - 3, cx + 3, cy + 3), fill=c)


def glyph_utilities(d, x, y, n, c, bg):
    # A wrench: a ring with a notch and a handle.
    cx, cy, r = x + n * 0.34, y + n * 0.34, n * 0.26
    d.ellipse(s(cx - r, cy - r, cx + r, cy + r), fill=c)
    d.ellipse(s(cx - r * 0.45, cy - r * 0.45, cx + r * 0.45, cy + r * 0.45), fill=bg)
    d.polygon(s(cx - r * 0.2, cy - r * 1.1, cx - r * 1.1, cy - r * 0.2, cx - r * 0.2, cy - r * 0.2),
              fill=bg)
    d.line(s(cx + r * 0.5, cy + r * 0.5, x + n - 3, y + n - 3), fill=c, width=int(n * 0.2 * SS))


def glyph_home_wrap(d, x, y, n, c, bg):
    glyph_home(d, x, y, n, c)


def star_points(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(-90 + i * 36)
        pts += [cx + math.cos(a) * r, cy + math.sin(a) * r]
    return pts


# ---- main window ----

def title_bar():
    w, h = 780, 64
    img, d = canvas(w, h, TITLE_SOLID)
    for x in range(0, 480 * SS):  # gradient from navy into the solid right part
        t = x / (480 * SS)
        col = tuple(int(NAVY[i] + (TITLE_SOLID[i] - NAVY[i]) * t) for i in range(3))
        d.line([(x, 0), (x, h * SS)], fill=col)
    d.rectangle(s(0, h - 3, w, h), fill=TEAL)
    # The mark: a teal disc with a white bird's-eye chevron.
    d.ellipse(s(18, 12, 56, 50), fill=TEAL)
    d.polygon(s(26, 26, 37, 38, 48, 26, 48, 32, 37, 44, 26, 32), fill=WHITE)
    d.text(s(68, 10), "Corvane", font=font(24), fill=WHITE)
    d.text(s(70, 42), "registry cleaner and PC maintenance", font=font(9, False),
           fill=(170, 214, 220))
    save_jpg("TitleBar", img)


def window_button(name, glyph, hover_fill):
    for suffix, fill in (("", None), ("1", hover_fill)):
        img, d = canvas(24, 24, TITLE_SOLID)
        if fill:
            d.ellipse(s(1, 1, 23, 23), fill=fill)
        glyph(d)
        save_jpg(name + suffix, img)


def close_glyph(d):
    d.line(s(8, 8, 16, 16), fill=WHITE, width=2 * SS)
    d.line(s(16, 8, 8, 16), fill=WHITE, width=2 * SS)


def minimize_glyph(d):
    d.line(s(7, 15, 17, 15), fill=WHITE, width=2 * SS)


def page_buttons():
    glyphs = {"Home": glyph_home_wrap, "Scan": glyph_scan, "Backup": glyph_backup,
              "Optimize": glyph_optimize, "Utilities": glyph_utilities}
    for name, glyph in glyphs.items():
        for suffix in ("", "1"):
            lit = suffix == "1"
            w, h = 150, 64
            img, d = canvas(w, h, NAVY)
            bg = TEAL if lit else NAVY
            if lit:
                d.rectangle(s(0, 4, w, h - 4), fill=TEAL)
                d.rectangle(s(0, 4, 5, h - 4), fill=WHITE)
            c = WHITE if lit else (150, 186, 204)
            glyph(d, 20, 20, 24, c, bg)
            d.text(s(56, 22), name, font=font(13), fill=WHITE if lit else (214, 230, 238))
            save_jpg(name + suffix, img)


def tool_buttons():
    # Five cells per list: one for each position on the busiest page.
    for name, fill, edge in (("ToolButtonsActive", TEAL, TEAL_BRIGHT),
                             ("ToolButtonsInactive", SLATE, SLATE_LIGHT)):
        img, d = canvas(117 * 5, 35, STRIP)
        for i in range(5):
            x = i * 117
            rounded(d, (x + 1, 1, x + 116, 34), 6, fill)
            d.rounded_rectangle(s(x + 1, 1, x + 116, 6), radius=6 * SS, fill=edge)
            d.rectangle(s(x + 1, 4, x + 116, 7), fill=fill)
        save_jpg(name, img)


def tab_images():
    img, d = canvas(160, 27, PAGE)
    rounded(d, (1, 1, 79, 30), 5, WHITE, outline=GREY)
    d.rounded_rectangle(s(1, 1, 79, 6), radius=5 * SS, fill=TEAL)
    rounded(d, (81, 4, 159, 30), 5, (214, 226, 232), outline=GREY)
    d.line(s(80, 26, 160, 26), fill=GREY, width=SS)
    save_jpg("TabImages", img)


def scan_now_button():
    for suffix, fill in (("", TEAL), ("1", TEAL_BRIGHT)):
        img, d = canvas(180, 56, WHITE)
        rounded(d, (2, 2, 178, 54), 10, fill)
        glyph_scan(d, 18, 14, 28, WHITE, fill)
        d.text(s(58, 16), "Scan Now", font=font(16), fill=WHITE)
        save_jpg("hScanNow" + suffix, img)


def stars():
    for name, fill, edge in (("Start", (226, 232, 236), GREY), ("Start1", GOLD, (214, 150, 20))):
        img, d = canvas(22, 22, WHITE)
        d.polygon(s(*star_points(11, 11.5, 10.5, 4.4)), fill=fill, outline=edge)
        save_jpg(name, img)
    img, d = canvas(118, 22, WHITE)
    rounded(d, (0, 1, 117, 21), 10, (226, 232, 236))
    text_center(d, (0, 1, 118, 21), "No rating yet", 9, SLATE)
    save_jpg("picUnknown", img)


# ---- dialogs ----

def text_button(name, caption, w, h, bg, fill, hover, fg=WHITE, outline=None):
    for suffix, f in (("", fill), ("1", hover)):
        img, d = canvas(w, h, bg)
        rounded(d, (1, 1, w - 1, h - 1), 6, f, outline=outline)
        text_center(d, (0, 0, w, h), caption, 10, fg)
        save_jpg(name + suffix, img)


def options_title():
    img, d = canvas(497, 33, TITLE_SOLID)
    for x in range(0, 300 * SS):
        t = x / (300 * SS)
        col = tuple(int(NAVY[i] + (TITLE_SOLID[i] - NAVY[i]) * t) for i in range(3))
        d.line([(x, 0), (x, 33 * SS)], fill=col)
    d.rectangle(s(0, 31, 497, 33), fill=TEAL)
    d.ellipse(s(10, 8, 26, 24), fill=TEAL)
    d.polygon(s(13, 14, 18, 19, 23, 14, 23, 17, 18, 22, 13, 17), fill=WHITE)
    save_jpg("OptionsTitle", img)


# ---- registry cleaner ----

def status_pictures():
    img, d = canvas(16, 16, WHITE)
    d.ellipse(s(1, 1, 15, 15), fill=GREEN)
    d.line(s(4.5, 8.5, 7, 11, 11.5, 5), fill=WHITE, width=2 * SS, joint="curve")
    save_jpg("Stat11", img)
    img, d = canvas(16, 16, WHITE)
    d.ellipse(s(1, 1, 15, 15), fill=RED)
    d.line(s(5, 5, 11, 11), fill=WHITE, width=2 * SS)
    d.line(s(11, 5, 5, 11), fill=WHITE, width=2 * SS)
    save_jpg("Stat12", img)
    for suffix, checked in (("", False), ("1", True)):
        img, d = canvas(16, 16, WHITE)
        rounded(d, (1, 1, 15, 15), 3, TEAL if checked else WHITE, outline=SLATE)
        if checked:
            d.line(s(4, 8, 7, 11, 12, 5), fill=WHITE, width=2 * SS, joint="curve")
        save_jpg("SelectedPIC" + suffix, img)


def spinner_frames(n, count, bg):
    frames = []
    for k in range(count):
        img, d = canvas(n, n, bg)
        for i in range(8):
            a = math.radians(i * 45 - 90)
            fade = ((i - k) % 8) / 8.0
            col = tuple(int(TEAL[j] + (bg[j] - TEAL[j]) * fade) for j in range(3))
            cx, cy = n / 2 + math.cos(a) * n * 0.34, n / 2 + math.sin(a) * n * 0.34
            r = n * 0.1
            d.ellipse(s(cx - r, cy - r, cx + r, cy + r), fill=col)
        frames.append(img)
    return frames


def radar(sweep_deg, n=96):
    img, d = canvas(n, n, WHITE)
    c = n / 2
    d.ellipse(s(2, 2, n - 2, n - 2), fill=NAVY)
    for r in (0.42, 0.28, 0.14):
        d.ellipse(s(c - n * r, c - n * r, c + n * r, c + n * r), outline=TEAL_DARK, width=SS)
    d.line(s(c, 6, c, n - 6), fill=TEAL_DARK, width=SS)
    d.line(s(6, c, n - 6, c), fill=TEAL_DARK, width=SS)
    if sweep_deg is not None:
        for i in range(30):
            a0 = sweep_deg - i * 2
            t = i / 30
            col = tuple(int(TEAL_BRIGHT[j] + (NAVY[j] - TEAL_BRIGHT[j]) * t) for j in range(3))
            d.pieslice(s(6, 6, n - 6, n - 6), a0 - 2, a0, fill=col)
    glyph_scan(d, c - 14, c - 14, 28, WHITE, NAVY)
    return img


def scan_animations():
    save_gif("FastScan", spinner_frames(16, 8, WHITE), 90)
    save_gif("BigFastScan", [radar(a) for a in range(0, 360, 20)], 60)
    save_jpg("BigFastScan1", radar(None))


def cleaner_buttons():
    # The registry cleaner's step buttons and the first-backup dialog's button.
    text_button("ScanNow", "Scan Now", 120, 32, PAGE, TEAL, TEAL_BRIGHT)
    text_button("Abort", "Abort", 100, 30, PAGE, (190, 60, 50), (214, 84, 70))
    text_button("Back", "Back", 100, 30, PAGE, SLATE, SLATE_LIGHT)
    text_button("Repair", "Repair", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("Finish", "Finish", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("BackupNow", "Backup Now", 130, 32, WHITE, TEAL, TEAL_BRIGHT)


def privacy_buttons():
    # The evidence cleaner's stop, clean and exclusion edit buttons.
    text_button("Stop", "Stop", 100, 30, PAGE, (190, 60, 50), (214, 84, 70))
    text_button("Clean", "Clean", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("Modify", "Modify", 100, 30, PAGE, TEAL, TEAL_BRIGHT)


def junk_buttons():
    # The junk file remover's search and delete buttons.
    text_button("ScanNowEx", "Scan Now", 120, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("Delete", "Delete", 100, 30, PAGE, (190, 60, 50), (214, 84, 70))


def problems_images():
    # Problems list pictures: 0 group closed, 1 group open, 2 unchecked,
    # 3 checked. Each fills its cell, so it looks the same on a white and on
    # a selected (light blue) row.
    img, d = canvas(64, 16, WHITE)
    for i, (kind, fill, edge) in enumerate((("plus", STRIP, SLATE), ("minus", STRIP, SLATE),
                                            ("box", WHITE, SLATE), ("tick", TEAL, TEAL_DARK))):
        x = i * 16
        d.rectangle(s(x, 0, x + 16, 16), fill=fill)
        d.rectangle(s(x, 0, x + 15.75, 15.75), outline=edge, width=SS)
        if kind in ("plus", "minus"):
            d.line(s(x + 4, 8, x + 12, 8), fill=NAVY, width=2 * SS)
        if kind == "plus":
            d.line(s(x + 8, 4, x + 8, 12), fill=NAVY, width=2 * SS)
        if kind == "tick":
            d.line(s(x + 3.5, 8, x + 6.5, 11, x + 12.5, 4.5), fill=WHITE, width=2 * SS,
                   joint="curve")
    save_jpg("ProblemsImages", img)


def delete_animation():
    # The repair window's clip: a sheet flies from a folder into the bin.
    frames = []
    steps = 24
    for k in range(steps):
        img, d = canvas(96, 48, WHITE)
        rounded(d, (4, 14, 30, 40), 3, GOLD)
        d.rectangle(s(4, 10, 16, 15), fill=GOLD)
        d.rectangle(s(70, 16, 90, 42), fill=SLATE)
        d.rectangle(s(67, 12, 93, 16), fill=SLATE_LIGHT)
        for x in (75, 80, 85):
            d.line(s(x, 20, x, 38), fill=STRIP, width=SS)
        t = k / (steps - 1)
        x = 12 + (60 - 12) * t
        y = 22 - math.sin(t * math.pi) * 16
        d.rectangle(s(x, y, x + 12, y + 15), fill=WHITE, outline=NAVY, width=SS)
        for j in range(3):
            d.line(s(x + 2, y + 4 + j * 3, x + 10, y + 4 + j * 3), fill=GREY, width=SS)
        frames.append(img)
    save_gif("DeleteFile", frames, 50)


def app_icon():
    img, d = canvas(64, 64, (0, 0, 0))
    img = img.convert("RGBA")
    img.putalpha(0)
    d = ImageDraw.Draw(img)
    d.ellipse(s(2, 2, 62, 62), fill=TEAL + (255,))
    d.polygon(s(16, 24, 32, 42, 48, 24, 48, 33, 32, 51, 16, 33), fill=WHITE + (255,))
    img.save(os.path.join(HERE, "Corvane.ico"), sizes=[(16, 16), (32, 32), (48, 48), (64, 64)])


def backup_buttons():
    text_button("FullBackup", "Full Backup", 120, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("Restore", "Restore", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("Refresh", "Refresh", 100, 30, PAGE, SLATE, SLATE_LIGHT)
    text_button("CreateRestorePoint", "Create Point", 120, 30, PAGE, TEAL, TEAL_BRIGHT)


def manager_buttons():
    # The startup and uninstall managers.
    text_button("DisableSelect", "Disable", 100, 30, PAGE, SLATE, SLATE_LIGHT)
    text_button("EnableSelect", "Enable", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("RemoveSelect", "Remove", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("RestoreItem", "Restore Item", 120, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("Uninstall", "Uninstall", 100, 30, PAGE, TEAL, TEAL_BRIGHT)


def utility_buttons():
    # The ActiveX blocker and the ActiveX registration.
    text_button("Lock", "Lock", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("UnLock", "Unlock", 100, 30, PAGE, SLATE, SLATE_LIGHT)
    text_button("Reregister", "Re-register", 120, 30, PAGE, TEAL, TEAL_BRIGHT)
    # "Stop" is the privacy cleaner's button of that name, shared.
def shredder_buttons():
    # The shredder on the Evidence Cleaner's Advanced page.
    text_button("AddEx", "Add", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("AddFolder", "Add Folder", 110, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("RemoveEx", "Remove", 100, 30, PAGE, SLATE, SLATE_LIGHT)
    text_button("Shred", "Shred", 100, 30, PAGE, (176, 40, 40), (206, 60, 60))


# ---- evidence cleaner ----

TREE_CELL = 16
TREE_KEY = (255, 0, 255)  # drawn nowhere: the strip's transparent colour
IE_BLUE = (30, 112, 196)
BOX_GOLD = (222, 160, 60)
BOX_GOLD_DARK = (176, 120, 40)


def tree_cell():
    img = Image.new("RGBA", (TREE_CELL * SS, TREE_CELL * SS), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def opaque(c):
    return c + (255,)


def flatten_cell(img):
    # Reduced with premultiplied alpha; a pixel mostly covered is laid on white
    # (the trees' background), the rest becomes the key colour, so the mask is
    # exact and no edge carries a tint of the key.
    small = img.convert("RGBa").resize((TREE_CELL, TREE_CELL), Image.LANCZOS).convert("RGBA")
    out = Image.new("RGB", small.size, TREE_KEY)
    src, dst = small.load(), out.load()
    for y in range(small.height):
        for x in range(small.width):
            r, g, b, a = src[x, y]
            if a >= 96:
                dst[x, y] = tuple(int((v * a + 255 * (255 - a)) / 255 + 0.5) for v in (r, g, b))
    return out


def tree_monitor():
    img, d = tree_cell()
    d.rounded_rectangle(s(0.5, 1.5, 15.5, 12), radius=1.5 * SS, fill=opaque(NAVY))
    d.rectangle(s(2, 3, 14, 10.5), fill=opaque(TEAL))
    d.polygon(s(2, 3, 9, 3, 2, 8.5), fill=opaque(TEAL_BRIGHT))
    d.rectangle(s(6.5, 12, 9.5, 14), fill=opaque(SLATE))
    d.rounded_rectangle(s(3.5, 13.5, 12.5, 15.5), radius=0.8 * SS, fill=opaque(SLATE))
    return img


def tree_globe(fill, lines):
    img, d = tree_cell()
    w = int(1.2 * SS)
    d.ellipse(s(0.5, 0.5, 15.5, 15.5), fill=opaque(fill))
    d.ellipse(s(4.8, 1, 11.2, 15), outline=opaque(lines), width=w)
    d.line(s(1, 8, 15, 8), fill=opaque(lines), width=w)
    d.ellipse(s(0.5, 0.5, 15.5, 15.5), outline=opaque(NAVY), width=w)
    return img


def tree_box():
    # An application's package: a lid over a box, taped down the middle.
    img, d = tree_cell()
    d.rectangle(s(2, 6, 14, 15), fill=opaque(BOX_GOLD), outline=opaque(BOX_GOLD_DARK),
                width=SS)
    d.polygon(s(0.5, 6.5, 3, 2, 13, 2, 15.5, 6.5), fill=opaque(GOLD),
              outline=opaque(BOX_GOLD_DARK))
    d.rectangle(s(7, 2, 9, 15), fill=opaque(WHITE))
    d.rectangle(s(10, 11, 13, 13.5), fill=opaque(WHITE))
    return img


def tree_window():
    img, d = tree_cell()
    d.rounded_rectangle(s(0.5, 1.5, 15.5, 14.5), radius=1.5 * SS, fill=opaque(WHITE),
                        outline=opaque(NAVY), width=SS)
    d.rounded_rectangle(s(0.5, 1.5, 15.5, 5.5), radius=1.5 * SS, fill=opaque(NAVY))
    d.rectangle(s(0.5, 4, 15.5, 5.5), fill=opaque(NAVY))
    d.rectangle(s(12, 2.8, 14, 4.3), fill=opaque(TEAL_BRIGHT))
    d.rectangle(s(2.5, 7.5, 7, 12.5), fill=opaque(TEAL))
    for y in (8, 10, 12):
        d.line(s(8.5, y, 13.5, y), fill=opaque(GREY), width=SS)
    return img


def tree_document():
    img, d = tree_cell()
    d.polygon(s(2.5, 0.5, 10, 0.5, 13.5, 4, 13.5, 15.5, 2.5, 15.5), fill=opaque(WHITE),
              outline=opaque(SLATE))
    d.line(s(2.5, 0.5, 10, 0.5, 13.5, 4, 13.5, 15.5, 2.5, 15.5, 2.5, 0.5), fill=opaque(SLATE),
           width=SS)
    d.polygon(s(10, 0.5, 10, 4, 13.5, 4), fill=opaque(STRIP), outline=opaque(SLATE))
    for y in (6.5, 9, 11.5):
        d.line(s(5, y, 11, y), fill=opaque(TEAL_DARK if y == 6.5 else GREY), width=SS)
    return img


def tree_spinner(k, count):
    # One frame of a ring whose bright head runs round once in `count` frames,
    # trailing a fading tail.
    img, d = tree_cell()
    track = (206, 220, 228)
    head = -90 + k * 360 / count
    tail = 150
    for a in range(0, 360, 6):
        behind = (head - a) % 360
        t = min(behind / tail, 1.0)
        col = tuple(int(TEAL_DARK[j] + (track[j] - TEAL_DARK[j]) * t) for j in range(3))
        d.pieslice(s(0.5, 0.5, 15.5, 15.5), a - 0.5, a + 6.5, fill=opaque(col))
    d.ellipse(s(4, 4, 12, 12), fill=(0, 0, 0, 0))
    d.ellipse(s(6.2, 6.2, 9.8, 9.8), fill=opaque(NAVY))
    return img


def save_keyed_gif(name, cells):
    # One frame with a transparent palette entry for the key colour.
    strip = Image.new("RGB", (TREE_CELL * len(cells), TREE_CELL), TREE_KEY)
    for i, cell in enumerate(cells):
        strip.paste(flatten_cell(cell), (i * TREE_CELL, 0))
    keyed = [(x, y) for y in range(strip.height) for x in range(strip.width)
             if strip.getpixel((x, y)) == TREE_KEY]
    shown = strip.copy()
    for xy in keyed:
        shown.putpixel(xy, WHITE)
    indexed = shown.quantize(colors=255, method=Image.MEDIANCUT, dither=Image.Dither.NONE)
    palette = (indexed.getpalette() or [])[:255 * 3]
    palette += [0] * (255 * 3 - len(palette)) + list(TREE_KEY)
    indexed.putpalette(palette)
    for xy in keyed:
        indexed.putpixel(xy, 255)
    path = name + ".gif"
    indexed.save(os.path.join(HERE, path), "GIF", transparency=255, optimize=False)
    pictures.append((name, "GIF", path))


def evidence_tree():
    # The Evidence Cleaner's trees: 0 the computer, 1-4 the categories
    # (Internet Explorer, Windows Software, Windows System, Internet
    # Software), 5 an item (6 and 7 repeat it), 8-14 the frames of the item
    # being scanned.
    item = tree_document()
    frames = 7
    cells = [tree_monitor(), tree_globe(IE_BLUE, (200, 226, 250)), tree_box(), tree_window(),
             tree_globe(TEAL, (206, 240, 236)), item, item, item]
    cells += [tree_spinner(k, frames) for k in range(frames)]
    save_keyed_gif("EvidenceTree", cells)


def main():
    app_icon()
    title_bar()
    window_button("bClose", close_glyph, (200, 50, 50))
    window_button("bMinimize", minimize_glyph, TEAL)
    page_buttons()
    tool_buttons()
    tab_images()
    scan_now_button()
    stars()
    options_title()
    text_button("OK", "OK", 88, 30, WHITE, TEAL, TEAL_BRIGHT)
    text_button("Cancel", "Cancel", 88, 30, WHITE, SLATE, SLATE_LIGHT)
    text_button("CheckUpdate", "Check for Update", 150, 30, WHITE, TEAL_DARK, TEAL)
    text_button("Remove", "Remove", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("ClearAll", "Clear All", 100, 30, PAGE, SLATE, SLATE_LIGHT)
    text_button("Add", "Add", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("Next", "Next", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    backup_buttons()
    text_button("bOptimize", "Optimize", 100, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("FastOptimize", "Fast Optimize", 120, 30, PAGE, TEAL, TEAL_BRIGHT)
    text_button("Reset", "Reset", 100, 30, PAGE, SLATE, SLATE_LIGHT)
    text_button("Return", "Return", 100, 30, PAGE, SLATE, SLATE_LIGHT)
    status_pictures()
    scan_animations()
    cleaner_buttons()
    junk_buttons()
    problems_images()
    delete_animation()
    manager_buttons()
    utility_buttons()
    privacy_buttons()
    shredder_buttons()
    evidence_tree()
    with open(os.path.join(HERE, "pictures.rc"), "w") as rc:
        rc.write("// Written by generate.py: the pictures the windows load by name.\n")
        for name, kind, path in pictures:
            rc.write(f'{name} {kind} "art/{path}"\n')


if __name__ == "__main__":
    main()
