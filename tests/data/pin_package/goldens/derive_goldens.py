#!/usr/bin/env python3
"""Expected package drawings, written from the drawing rules alone (never
from the program's output): the five test packages of the layout tests
(KvPinPackageGoldenTest.cpp builds the same records), laid out, styled and
written as the two JSON texts. Run it to rewrite the *.json files here:

    python3 derive_goldens.py

Each package gives <name>_drawing.json (the drawing text), <name>_styles.json
(the style list) and <name>_shape_styles.json (shape id to style id with the
pins named in USED in use)."""
import json
import os

GREY, BLACK, WHITE = "0x808080", "0x000000", "0xFFFFFF"
GREEN, LIGHTGREY, ORANGE = "0x72ED72", "0xD3D3D3", "0xFFA500"
RED, YELLOW = "0xFF3232", "0xFFFF00"
NONE = ("", "", 0)                      # (brush, pen colour, pen width)
RED_FILL = (RED, GREY, 1)
GREY_FILL = (GREY, "", 0)
BLACK_FILL = (BLACK, "", 0)


def one(ds):                            # (normal, selected, error, selectable)
    return (ds, ds, ds, ds)


def style_key(style):
    # variants in the order error, normal, selected, selectable; each by pen
    # colour, pen width, brush colour
    return tuple((ds[1], ds[2], ds[0]) for ds in (style[2], style[0], style[1], style[3]))


def pad_color(t):
    return {0: LIGHTGREY, 1: LIGHTGREY, 2: ORANGE, 3: ORANGE, 4: YELLOW}.get(t, WHITE)


def pad_label(t):
    return {0: "Power", 1: "Power", 2: "Dedicated", 3: "Dedicated", 4: "SenseIO"}.get(t, "GPIO")


def pad_rank(t):
    if t in (0, 1):
        return 1
    if t in (2, 3):
        return 2
    if t == 4:
        return 3
    return 4 if 5 <= t <= 12 else 2


class Package:
    def __init__(self, name, layout, x, y):
        self.name, self.layout, self.x, self.y = name, layout, x, y
        self.pads = {}                  # name -> (type, port, portPin, [function texts])
        self.pins = []                  # (position, name, [pad names])

    def types(self, pin):
        return sorted({self.pads[p][0] for p in pin[2] if p in self.pads})

    def color(self, pin):
        types = self.types(pin)
        if not types:
            return BLACK
        best, rank = 5, 9999
        for t in types:
            if pad_rank(t) < rank:
                best, rank = t, pad_rank(t)
        return pad_color(best)

    def tooltip(self, pin):
        text = pin[1] + "\n"
        for p in pin[2]:
            if p in self.pads:
                for f in self.pads[p][3]:
                    text += f + "\n"
        return text

    def resources(self, pin):
        out = []
        for p in pin[2]:
            if p in self.pads and self.pads[p][1] != -1:
                port, port_pin = self.pads[p][1], self.pads[p][2]
                out.append("ioss[0].port_%d_pin[%d]" % (port, port_pin))
        return out


class Drawing:
    def __init__(self, device, package):
        self.device, self.package = device, package
        self.next = 0
        self.components = []

    def new_id(self):
        self.next += 1
        return str(self.next - 1)

    def shape(self, kind, geometry, unused, used=None, tooltip=""):
        return dict(id=self.new_id(), kind=kind, geo=geometry, unused=unused, used=used,
                    tooltip=tooltip)

    def pin_styles(self, color):
        unused = ((color, GREY, 1), (color, BLACK, 1), RED_FILL, (color, GREY, 1))
        green = (GREEN, BLACK, 1)
        return unused, (green, green, RED_FILL, green)

    def text(self, text, size, x, y, h, v, o, extent, unused, used=None):
        return self.shape("text", dict(fontSize=size, horizontalAlignment=h, orientation=o,
                                       text=text, verticalAlignment=v, x=x, y=y),
                          unused, used)

    def pin_text(self, text, size, x, y, h, v, o, extent):
        return self.text(text, size, x, y, h, v, o, extent, one(GREY_FILL), one(BLACK_FILL))

    def poly(self, kind, points, unused, used=None, tooltip=""):
        return self.shape(kind, [dict(x=p[0], y=p[1]) for p in points], unused, used, tooltip)

    def rect(self, x, y, w, h, unused, used=None, tooltip=""):
        return self.poly("polygon", [(x, y), (x + w, y), (x + w, y + h), (x, y + h)], unused,
                         used, tooltip)

    def circle(self, cx, cy, r, unused, used=None, tooltip=""):
        return self.shape("ellipse", dict(height=2 * r, width=2 * r, x=cx - r, y=cy - r),
                          unused, used, tooltip)

    def body(self, x, y, w, h):
        return self.rect(x, y, w, h, one((WHITE, BLACK, 1)))

    def title(self, x, y, h, v):
        return self.text("%s (%s)" % (self.device, self.package.name), 48, x, y, h, v,
                         "LEFT_RIGHT", -1, one(BLACK_FILL))

    def line(self, a, b):
        return self.poly("polyline", [a, b], one(("", BLACK, 1)))

    def legend(self, cx, top):
        entries = {style_key(one((GREEN, GREY, 1))): (one((GREEN, GREY, 1)), "Assigned")}
        types, no_connect = set(), None
        for pin in self.package.pins:
            t = self.package.types(pin)
            if t:
                types.update(t)
            elif no_connect is None:
                no_connect = BLACK
        seen = set()
        for t in sorted(types):
            c = pad_color(t)
            if c not in seen:
                seen.add(c)
                entries[style_key(one((c, GREY, 1)))] = (one((c, GREY, 1)), pad_label(t))
        if no_connect:
            entries[style_key(one((no_connect, GREY, 1)))] = (one((no_connect, GREY, 1)),
                                                              "No Connect")
        entries[style_key(one(RED_FILL))] = (one(RED_FILL), "Error")
        left, right = cx - 345, cx + 345
        shapes = []
        for k, key in enumerate(sorted(entries)):
            style, label = entries[key]
            x, y = left + (k % 3) * 230, top + 27.5 + (k // 3) * 55
            shapes.append(self.circle(x + 35, y, 15, style))
            shapes.append(self.text(label, 30, x + 70, y, "LEFT", "MIDDLE", "LEFT_RIGHT", -1,
                                    one(BLACK_FILL)))
        bottom = top + 55 + ((len(entries) - 1) // 3) * 55
        shapes.append(self.poly("polygon", [(left, top), (right, top), (right, bottom),
                                            (left, bottom)], one(("", BLACK, 1))))
        return shapes

    def component(self, shapes, pin):
        self.components.append(dict(id=self.new_id(), shapes=[s["id"] for s in shapes],
                                    resources=self.package.resources(pin)))


def perimeter(d):
    p = d.package
    x, y = p.x, p.y
    w0, h0 = 70 * x + 480, 70 * y + 480
    inner = p.layout not in (0, 2)
    off = 20 if inner else 100
    W, H = (w0 + 160, h0 + 160) if inner else (w0, h0)
    M = 100
    legend = d.legend(W / 2 + off, H + off + 40 + (0 if inner else 160))
    body = d.body(off, off, W, H)
    title = d.title(W / 2 + off, H / 2 + off, "CENTER", "MIDDLE")
    marker = d.circle(off + 50, off + 50, 10, one(BLACK_FILL))
    pins, names = [], []
    a1, a2, a3 = y + 1, x + y + 1, x + 2 * y + 1
    for pin in p.pins:
        if not pin[0]:
            continue
        u = int(pin[0]) if pin[0].isdigit() else 0
        if u < a1:
            k = u - 1
            e, f, w, h, o = M - 80, M + 250 + 70 * k, 80, 50, "LEFT_RIGHT"
            anchor, ha, va = (M + 20, f + 25), "LEFT", "MIDDLE"
        elif u < a2:
            k = u - a1
            e, f, w, h, o = M + 250 + 70 * k, h0 + M, 50, 80, "BOTTOM_UP"
            anchor, ha, va = (e + 25, h0 + M - 20), "CENTER", "BOTTOM"
        elif u < a3:
            k = u - a2
            e, f, w, h, o = w0 + M, h0 + M - 300 - 70 * k, 80, 50, "LEFT_RIGHT"
            anchor, ha, va = (w0 + M - 20, f + 25), "RIGHT", "MIDDLE"
        else:
            k = u - a3
            e, f, w, h, o = w0 + M - 300 - 70 * k, M - 80, 50, 80, "BOTTOM_UP"
            anchor, ha, va = (e + 25, M + 20), "CENTER", "TOP"
        unused, used = d.pin_styles(p.color(pin))
        rect = d.rect(e, f, w, h, unused, used, p.tooltip(pin))
        number = d.pin_text(pin[0], 30, e + w / 2, f + h / 2, "CENTER", "MIDDLE", o, 80)
        name = d.pin_text(pin[1], 30, anchor[0], anchor[1], ha, va, o, -1)
        d.component([rect, number, name], pin)
        pins += [rect, number]
        names.append(name)
    edges = [d.line((off, off), (off + W, off)), d.line((off + W, off), (off + W, off + H)),
             d.line((off + W, off + H), (off, off + H)), d.line((off, off + H), (off, off))]
    return legend + [body, title, marker] + pins + names + edges


ROWS = ("A B C D E F G H J K L M N P R T U V W Y AA AB AC AD AE AF AG AH AJ AK AL AM AN AP "
        "AR AT AU AV AW AY").split()


def grid(d):
    p = d.package
    wg, hg = 100 * p.x + 20, 100 * p.y + 20
    shapes = [d.body(0, 60, wg, hg), d.title(wg / 2, hg + 80, "CENTER", "TOP")]
    for i in range(p.y):
        shapes.append(d.text(ROWS[i], 48, wg + 20, 100 * i + 120, "LEFT", "MIDDLE",
                             "LEFT_RIGHT", -1, one(BLACK_FILL)))
    for i in range(1, p.x + 1):
        shapes.append(d.text(str(i), 48, wg - 100 * i + 40, 40, "CENTER", "BOTTOM",
                             "LEFT_RIGHT", -1, one(BLACK_FILL)))
    shapes += d.legend(wg / 2, hg + 150)
    for pin in p.pins:
        pos = pin[0]
        if len(pos) < 2:
            continue
        row = pos[0] if pos[1].isdigit() else pos[:2]
        ri = ROWS.index(row) if row in ROWS else -1
        rest = pos[len(row):]
        col = int(rest) if rest.isdigit() else 0
        cx, cy = wg - 100 * col + 40, 100 * ri + 120
        unused, used = d.pin_styles(p.color(pin))
        ball = d.circle(cx, cy, 40, unused, used, p.tooltip(pin))
        name = pin[1]
        if len(name.encode()) <= 10:
            text, n = name, len(name.encode())
        else:
            parts = name.split("_")
            text = ""
            for part in parts:
                if text:
                    text += "_\n"
                text += part
            n = max(len(q) for q in parts) + len(parts)
        size = 22 if n <= 5 else max(120 / n, 0.1)
        label = d.pin_text(text, size, cx, cy, "CENTER", "MIDDLE", "LEFT_RIGHT", 80)
        d.component([ball, label], pin)
        shapes += [ball, label]
    return shapes


def module(d):
    p = d.package
    horizontal, vertical = [15, 10, 6, 6], [14, 9, 2, 0]
    groups, corners = {}, []
    for pin in p.pins:
        letter = pin[0][0] if pin[0] else ""
        if letter == "D":
            corners.append(pin)
        else:
            groups.setdefault(letter, []).append(pin)
    for g in groups.values():
        g.sort(key=lambda q: [ord(ch) for ch in q[0]])
    rings = []
    for i, letter in enumerate("ABCE"):
        group = list(groups.get(letter, []))
        ring = []
        for side in range(4):
            if letter in "ABC":
                ring.append(corners.pop(0))
            count = horizontal[i] if side % 2 == 0 else vertical[i]
            ring += group[:count]
            del group[:count]
        assert not group
        rings.append(ring)
    assert not corners

    def nh(i):
        return horizontal[i] + (2 if i < 3 else 0)

    def lenv(i):
        return 90 if i == 2 else 40

    def width(i):
        return 60 * nh(i) - 20

    def height(i):
        return vertical[i] * (20 + lenv(i)) + 200

    wo, ho = width(0) + 120, height(0) + 120
    shapes = [d.body(0, 0, wo, ho), d.title(wo / 2, ho + 20, "CENTER", "TOP")]
    shapes += d.legend(wo / 2, ho + 150)

    def font(n):
        if n <= 9:
            return 30
        m = min(n - 9, 2.05 / 0.08)
        return max(0.04 * m * m - 2.05 * m + 30, 0.1)

    for i in range(4):
        w, h = width(i), height(i)
        L, T = (wo - w) / 2, (ho - h) / 2
        R, B = L + w, T + h
        tall = i == 2
        pins = list(rings[i])
        runs = [(nh(i), True, (R - 20, B - 45), (-60, 0)),
                (vertical[i], tall, (L + (20 if tall else 45), B - 110 - lenv(i) / 2),
                 (0, -(20 + lenv(i)))),
                (nh(i), True, (L + 20, T + 45), (60, 0)),
                (vertical[i], tall, (R - (20 if tall else 45), T + 110 + lenv(i) / 2),
                 (0, 20 + lenv(i)))]
        for count, upright, start, step in runs:
            for k in range(count):
                pin = pins.pop(0)
                cx, cy = start[0] + step[0] * k, start[1] + step[1] * k
                rw, rh = (40, 90) if upright else (90, 40)
                unused, used = d.pin_styles(p.color(pin))
                rect = d.poly("polygon", [(cx - rw / 2, cy - rh / 2), (cx - rw / 2, cy + rh / 2),
                                          (cx + rw / 2, cy + rh / 2), (cx + rw / 2, cy - rh / 2)],
                              unused, used, p.tooltip(pin))
                text = d.pin_text(pin[1], font(len(pin[1])), cx, cy, "CENTER", "MIDDLE",
                                  "BOTTOM_UP" if upright else "LEFT_RIGHT", 90)
                d.component([rect, text], pin)
                shapes += [rect, text]
    return shapes


def num(v):
    if isinstance(v, float) and v.is_integer():
        return int(v)
    return v


def clean(value):
    if isinstance(value, dict):
        return {k: clean(v) for k, v in value.items()}
    if isinstance(value, list):
        return [clean(v) for v in value]
    return num(value)


def write(name, device, package, layout, used_pins):
    d = Drawing(device, package)
    shapes = layout(d)
    by_id = {s["id"]: s for s in shapes}
    styles = set()
    for s in shapes:
        styles.add(s["unused"])
        if s["used"]:
            styles.add(s["used"])
    ordered = sorted(styles, key=style_key)
    ids = {st: str(i) for i, st in enumerate(ordered)}

    def tooltip(component):
        t = ""
        for sid in component["shapes"]:
            tip = by_id[sid]["tooltip"].strip()
            if tip and tip != t.strip():
                t += tip + "\n"
        return t.strip().replace("\n", "<br>")

    components = [dict(componentType="component", id=c["id"], resource=c["resources"],
                       shapeID=c["shapes"], tooltip=tooltip(c)) for c in d.components]
    out_shapes = []
    for s in shapes:
        o = dict(id=s["id"], shapeType=s["kind"])
        if s["kind"] in ("polygon", "polyline"):
            o["points"] = s["geo"]
        else:
            o.update(s["geo"])
        out_shapes.append(o)
    drawing = dict(components=components, shapes=out_shapes, wires=[])

    def draw_style(ds):
        if ds == NONE:
            return {}
        return dict(brush=dict(color=ds[0]) if ds[0] else None,
                    pen=dict(color=ds[1], width=ds[2]) if ds[1] else None)

    style_list = [dict(id=ids[st], styleNormal=draw_style(st[0]), styleSelected=draw_style(st[1]),
                       styleError=draw_style(st[2]), styleSelectable=draw_style(st[3]))
                  for st in ordered]
    shape_styles = {s["id"]: ids[s["unused"]] for s in shapes}
    for c in d.components:
        if any(r in used_pins for r in c["resources"]):
            for sid in c["shapes"]:
                shape_styles[sid] = ids[by_id[sid]["used"]]
    here = os.path.dirname(os.path.abspath(__file__))
    for suffix, value in (("drawing", drawing), ("styles", style_list),
                          ("shape_styles", shape_styles)):
        with open(os.path.join(here, "%s_%s.json" % (name, suffix)), "w") as f:
            f.write(json.dumps(clean(value), separators=(",", ":"), sort_keys=True,
                               ensure_ascii=False) + "\n")


def sixteen(layout):
    p = Package("QFN16", layout, 4, 4)
    for i in range(1, 15):
        t = i - 1
        functions = ["B[0].S[3]", "tcpwm[2].line[1]:0"] if i == 1 else []
        p.pads["PAD%d" % i] = (t, 0 if t >= 5 else -1, i if t >= 5 else -1, functions)
        p.pins.append((str(i), "P0[%d]" % i, ["PAD%d" % i]))
    p.pads["P1A"] = (5, 1, 2, [])
    p.pads["P1B"] = (5, 1, 2, [])
    p.pins.append(("15", "P1[2]", ["P1A", "P1B"]))
    p.pins.append(("16", "NC", []))
    return p


def two_sided():
    p = Package("SO16", 2, 0, 8)
    for i in range(1, 17):
        p.pins.append((str(i), "N%d" % i, []))
    return p


def grid_package():
    p = Package("BGA6", 4, 3, 2)
    p.pads["G"] = (5, 2, 0, [])
    p.pins += [("A1", "VDD", ["G"]), ("B3", "P2_0_X", []), ("AA10", "ABCDEFGHIJ", []),
               ("B", "SHORT", []), ("A2", "ABCD_EFGH_IJKL", []), ("ZZ1", "_LEADING_XY", [])]
    return p


def module_package():
    p = Package("QZN7TVE3XR", 5, 0, 0)
    p.pads["V"] = (0, -1, -1, [])
    p.pads["G"] = (5, 3, 1, ["scb[1].tx[0]"])
    for letter, count in (("A", 58), ("B", 38), ("C", 16), ("E", 12), ("D", 12)):
        for i in range(1, count + 1):
            position = "%s%d" % (letter, i)
            pads = ["G"] if letter == "A" and i == 1 else (["V"] if letter == "E" else [])
            name = position if i != 2 else position + "_LONG_SIGNAL_NAME"
            p.pins.append((position, name, pads))
    return p


USED = {"ioss[0].port_1_pin[2]", "ioss[0].port_0_pin[6]", "ioss[0].port_2_pin[0]",
        "ioss[0].port_3_pin[1]"}

if __name__ == "__main__":
    write("outer", "SYN", sixteen(0), perimeter, USED)
    write("inner", "SYN", sixteen(1), perimeter, USED)
    write("two_sided", "SYN", two_sided(), perimeter, USED)
    write("grid", "SYN", grid_package(), grid, USED)
    write("module", "SYN", module_package(), module, USED)
