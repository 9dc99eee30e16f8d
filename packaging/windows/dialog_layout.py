"""Checks a screenshot of the main dialog (raw RGB bytes, its width and
height): every push button and text box stands where its rectangle in
dialog units puts it, with the dialog base units that the dialog's client
area gives (307 x 95 dialog units), to a pixel.

The frame and the caption are measured from a column that crosses no
control (238 dialog units across): the frame's edges, the caption's colour
band, one more line of the caption in the face colour, then the client
area in the face colour.

Usage: dialog_layout.py <shot.rgb> <width> <height>
"""
import collections
import sys

# Push buttons and text boxes: x, y, width, height in dialog units.
CONTROLS = {
    "m&UCASER": (174, 14, 60, 14), "m&LCASER": (174, 28, 60, 14), "m&MCASER": (174, 42, 60, 14),
    "m&TCASER": (174, 62, 60, 14), "m&ROT13": (174, 76, 60, 14),
    "Tesk's UCASE": (242, 14, 60, 14), "Tesk's LCASE": (242, 28, 60, 14),
    "Tesk's MCASE": (242, 42, 60, 14), "E&xit": (242, 76, 60, 14),
    "input box": (5, 14, 160, 30), "result box": (5, 59, 160, 30),
}

path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, "rb").read()
assert len(data) == width * height * 3, "the screenshot's size"


def pixel(x, y):
    i = (y * width + x) * 3
    return data[i:i + 3]


face = collections.Counter(pixel(x, y) for y in range(height // 2, height, 3)
                           for x in range(0, width, 3)).most_common(1)[0][0]

# The longest run of rows that are not the face colour, going down the gap
# between the two columns of buttons, is the caption's colour band.
column = width * 238 // 307
best_start, best_length, start = 0, 0, 0
for y in range(height // 2):
    if pixel(column, y) == face:
        start = y + 1
    elif y + 1 - start > best_length:
        best_start, best_length = start, y + 1 - start
frame = best_start
caption = best_length + 1
client_w = width - 2 * frame
client_h = height - 2 * frame - caption
base_x = round(client_w * 4 / 307)
base_y = round(client_h * 8 / 95)
print(f"dialog_layout: frame {frame}, caption {caption}, base units {base_x} x {base_y}")


def map_x(units):
    return frame + (units * base_x + 2) // 4


def map_y(units):
    return frame + caption + (units * base_y + 4) // 8


def edge(line, expected):
    """Whether line (a function of a coordinate giving a pixel) meets the
    control's edge within a pixel of `expected`: a line not in the face
    colour after one of another colour (the face colour, or the edge of a
    control that touches this one)."""
    return any(line(at - 1) != line(at) and line(at) != face for at in range(expected - 1, expected + 2))


problems = []
for name, (x, y, w, h) in CONTROLS.items():
    left, top, right, bottom = map_x(x), map_y(y), map_x(x + w), map_y(y + h)
    middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
    checks = {
        "left": edge(lambda at: pixel(at, middle_y), left),
        "top": edge(lambda at: pixel(middle_x, at), top),
        "right": edge(lambda at: pixel(2 * right - 1 - at, middle_y), right),
        "bottom": edge(lambda at: pixel(middle_x, 2 * bottom - 1 - at), bottom),
    }
    wrong = [side for side, ok in checks.items() if not ok]
    if wrong:
        problems.append(f"{name} ({left},{top})-({right},{bottom}): no edge at its {', '.join(wrong)}")
for problem in problems:
    print(f"FAIL: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
