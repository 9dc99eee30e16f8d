#!/usr/bin/env python3
"""Writes platform/codepage_data.cpp: the character data of the ANSI code pages
874 and 1250 to 1258 for the stand-in's character functions.

For every byte of every code page the file holds its Unicode character, whether
it is a letter, an uppercase or a lowercase character, and its single-byte
uppercase and lowercase forms:

- letter: the character has the Unicode property Alphabetic and is no
  combining mark (the vowel signs and points of Thai, Hebrew and Arabic are
  Alphabetic, but the platform does not call them letters);
- uppercase / lowercase: the properties Uppercase / Lowercase;
- case forms: the character's simple case mapping when that is one character
  that the same code page holds and whose own mapping leads back to it, else
  the byte itself. The platform pairs only characters that map to each other:
  the micro sign, final sigma, dotless i and capital I with dot keep their
  byte, though Unicode gives them a one-way mapping.

The properties and mappings come from the Unicode Character Database
(UnicodeData.txt and DerivedCoreProperties.txt; on Debian the package
unicode-data puts them in /usr/share/unicode). Python's own codecs give the
byte to Unicode mapping. Bytes that a codec leaves unassigned get what the
platform's conversion gives them: the C1 control of the same number for 0x80 to
0x9F, and the characters listed in UNASSIGNED for the others, so that every
byte survives the way to Unicode and back.

The output is committed; the build does not run this script.

    tools/gen_codepage_data.py [--ucd DIR] [--output FILE] [--check]
"""

import argparse
import os
import sys

CODE_PAGES = [874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]

# Bytes from 0xA0 up that the codecs leave unassigned, with the character the
# platform's conversion gives them.
UNASSIGNED = {
    874: dict(zip([0xDB, 0xDC, 0xDD, 0xDE, 0xFC, 0xFD, 0xFE, 0xFF], range(0xF8C1, 0xF8C9))),
    1253: {0xAA: 0xF8F9, 0xD2: 0xF8FA, 0xFF: 0xF8FB},
    1255: dict([(0xCA, 0x05BA)]
               + list(zip([0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xFB, 0xFC, 0xFF],
                          range(0xF88D, 0xF897)))),
    1257: {0xA1: 0xF8FC, 0xA5: 0xF8FD},
}

KIND_ALPHA = 1
KIND_UPPER = 2
KIND_LOWER = 4


def read_unicode_data(ucd):
    """Simple uppercase and lowercase mappings (two dicts code point -> code
    point) and the general category of each code point listed."""
    upper, lower, category = {}, {}, {}
    with open(os.path.join(ucd, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 15:
                continue
            cp = int(fields[0], 16)
            category[cp] = fields[2]
            if fields[12]:
                upper[cp] = int(fields[12], 16)
            if fields[13]:
                lower[cp] = int(fields[13], 16)
    return upper, lower, category


def read_derived_properties(ucd, wanted):
    """Code point sets for the derived core properties named in `wanted`."""
    sets = {name: set() for name in wanted}
    version = None
    with open(os.path.join(ucd, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        for line in f:
            if version is None and line.startswith("# DerivedCoreProperties-"):
                version = line.strip()[len("# DerivedCoreProperties-"):].removesuffix(".txt")
            data = line.split("#", 1)[0].strip()
            if not data:
                continue
            parts = [p.strip() for p in data.split(";")]
            if len(parts) != 2 or parts[1] not in sets:
                continue
            if ".." in parts[0]:
                first, last = (int(x, 16) for x in parts[0].split(".."))
            else:
                first = last = int(parts[0], 16)
            sets[parts[1]].update(range(first, last + 1))
    return sets, version or "unknown"


def byte_to_unicode(code_page):
    table = []
    extra = UNASSIGNED.get(code_page, {})
    for b in range(256):
        try:
            ch = bytes([b]).decode("cp%d" % code_page)
            assert len(ch) == 1
            cp = ord(ch)
            assert b not in extra, "cp%d 0x%02X is assigned after all" % (code_page, b)
        except UnicodeDecodeError:
            if b in extra:
                cp = extra[b]
            elif 0x80 <= b <= 0x9F:
                cp = b
            else:
                raise SystemExit("cp%d: byte 0x%02X has no character" % (code_page, b))
        table.append(cp)
    if len(set(table)) != 256:
        raise SystemExit("cp%d: two bytes share a character" % code_page)
    return table


def paired(cp, mapping, reverse):
    """The case form of `cp` under `mapping` when `reverse` leads back to cp."""
    other = mapping.get(cp, cp)
    return other if reverse.get(other, other) == cp else cp


def code_page_data(code_page, upper_map, lower_map, category, props):
    unicode = byte_to_unicode(code_page)
    byte_of = {cp: b for b, cp in enumerate(unicode)}
    kind, upper, lower = [], [], []
    for b, cp in enumerate(unicode):
        k = 0
        if cp in props["Alphabetic"] and not category.get(cp, "Cn").startswith("M"):
            k |= KIND_ALPHA
        if cp in props["Uppercase"]:
            k |= KIND_UPPER
        if cp in props["Lowercase"]:
            k |= KIND_LOWER
        kind.append(k)
        upper.append(byte_of.get(paired(cp, upper_map, lower_map), b))
        lower.append(byte_of.get(paired(cp, lower_map, upper_map), b))
    # A case form of a non-zero byte is never 0: the tables built from these
    # functions must hold no zero byte.
    assert all(upper[b] and lower[b] for b in range(1, 256))
    return unicode, kind, upper, lower


def rows(values, width, per_row, indent):
    fmt = "0x%%0%dX" % width if width else "%d"
    lines = []
    for start in range(0, len(values), per_row):
        chunk = ", ".join(fmt % v for v in values[start:start + per_row])
        lines.append("%s%s,  // %02X" % (indent, chunk, start))
    return "\n".join(lines)


def render(ucd):
    upper_map, lower_map, category = read_unicode_data(ucd)
    props, version = read_derived_properties(ucd, ["Alphabetic", "Uppercase", "Lowercase"])
    out = []
    out.append("""\
// Character data of the ANSI code pages 874 and 1250 to 1258.
//
// GENERATED by tools/gen_codepage_data.py from the Unicode Character Database
// %s and Python's code page codecs. Do not edit: change the script and run it
// again.
//
// Per byte: its Unicode character; its kind (kCharAlpha when the character is
// Alphabetic and no combining mark, kCharUpper / kCharLower for the properties
// Uppercase / Lowercase); its uppercase and lowercase byte (the simple case
// mapping when the code page holds it and it maps back, else the byte itself).
#include "platform/codepage.h"

const CodePageData kCodePageData[] = {""" % version)
    for code_page in CODE_PAGES:
        unicode, kind, upper, lower = code_page_data(code_page, upper_map, lower_map, category, props)
        ind = "     "
        out.append("    {%d," % code_page)
        out.append("     // unicode")
        out.append("     {")
        out.append(rows(unicode, 4, 8, ind + " "))
        out.append("     },")
        out.append("     // kind")
        out.append("     {")
        out.append(rows(kind, 0, 16, ind + " "))
        out.append("     },")
        out.append("     // upper")
        out.append("     {")
        out.append(rows(upper, 2, 8, ind + " "))
        out.append("     },")
        out.append("     // lower")
        out.append("     {")
        out.append(rows(lower, 2, 8, ind + " "))
        out.append("     }},")
    out.append("};")
    out.append("")
    out.append("const int kCodePageDataCount = sizeof kCodePageData / sizeof kCodePageData[0];")
    out.append("")
    return "\n".join(out)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ucd", default="/usr/share/unicode",
                        help="directory with UnicodeData.txt and DerivedCoreProperties.txt")
    parser.add_argument("--output", default=os.path.join(root, "platform", "codepage_data.cpp"))
    parser.add_argument("--check", action="store_true",
                        help="only compare with the file that is there; exit 1 when it differs")
    args = parser.parse_args()
    text = render(args.ucd)
    if args.check:
        with open(args.output, encoding="utf-8") as f:
            same = f.read() == text
        print("%s is %s" % (args.output, "up to date" if same else "out of date"))
        return 0 if same else 1
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
