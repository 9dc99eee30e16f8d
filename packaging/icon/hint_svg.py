#!/usr/bin/env python3
"""Writes casebench.svg hinted for one small size: every edge of its shapes
moved to the nearest pixel boundary of that size, and every stroke and bar at
least one pixel wide, so that the renderer draws them crisp instead of
smearing each edge over two pixels.

It knows the shapes the icon uses: rect (filled or stroked, with rx),
circle (filled or stroked) and path made of absolute M, L and Z commands.

    hint_svg.py <size> <casebench.svg>   (the hinted SVG on standard output)
"""

import re
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG)


def main():
    size, source = int(sys.argv[1]), sys.argv[2]
    tree = ET.parse(source)
    root = tree.getroot()
    unit = float(root.get("viewBox").split()[2]) / size  # source units per pixel

    def snap(v):
        return round(v / unit) * unit

    def span(low, high):
        """The span snapped to whole pixels, at least one pixel wide."""
        a, b = snap(low), snap(high)
        if b - a < unit:
            middle = snap((low + high) / 2 - unit / 2)
            a, b = middle, middle + unit
        return a, b

    def fmt(v):
        return f"{v:.4f}".rstrip("0").rstrip(".")

    for element in root.iter():
        tag = element.tag.split("}")[-1]
        stroke = float(element.get("stroke-width", 0)) if element.get("stroke", "none") != "none" else 0
        if stroke:
            # The stroke's width in whole pixels, at least one.
            stroke = max(unit, snap(stroke))
            element.set("stroke-width", fmt(stroke))
        if tag == "rect":
            x, y = float(element.get("x")), float(element.get("y"))
            w, h = float(element.get("width")), float(element.get("height"))
            # A stroke lies half outside the edge: its outer edge is snapped.
            x0, x1 = span(x - stroke / 2, x + w + stroke / 2)
            y0, y1 = span(y - stroke / 2, y + h + stroke / 2)
            element.set("x", fmt(x0 + stroke / 2))
            element.set("y", fmt(y0 + stroke / 2))
            element.set("width", fmt(x1 - x0 - stroke))
            element.set("height", fmt(y1 - y0 - stroke))
            if element.get("rx"):
                element.set("rx", fmt(max(unit, snap(float(element.get("rx"))))))
        elif tag == "circle":
            cx, cy, r = (float(element.get(k)) for k in ("cx", "cy", "r"))
            outer = r + stroke / 2
            x0, x1 = span(cx - outer, cx + outer)
            y0, y1 = span(cy - outer, cy + outer)
            element.set("cx", fmt((x0 + x1) / 2))
            element.set("cy", fmt((y0 + y1) / 2))
            element.set("r", fmt(max(unit / 2, min(x1 - x0, y1 - y0) / 2 - stroke / 2)))
        elif tag == "path":
            def point(m):
                return f"{m.group(1)} {fmt(snap(float(m.group(2))))} {fmt(snap(float(m.group(3))))}"
            d = re.sub(r"([ML])\s+(-?[\d.]+)\s+(-?[\d.]+)", point, element.get("d"))
            element.set("d", re.sub(r"\s+", " ", d))
    tree.write(sys.stdout, encoding="unicode", xml_declaration=True)
    print()


if __name__ == "__main__":
    main()
