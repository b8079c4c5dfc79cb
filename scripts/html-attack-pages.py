#!/usr/bin/env python3
"""Writes the hostile help pages into the html_page fuzz corpus, where test_fuzz replays them
and the guide's viewer tests lay them out. The pages are committed; run this only after
changing them."""
import pathlib

corpus = pathlib.Path(__file__).resolve().parent.parent / "tests/fuzz/corpus/html-page"


def spans(count, style, text="x"):
    return "".join('<span style="%s">%s</span>' % (style % i, text) for i in range(count))


def amp_words():
    page = ""
    while len(page) < 200000:
        page += "&" + "k" * 30
    return page


def nested(depth, content):
    return "<table><tr><td>" * depth + content + "</td></tr></table>" * depth


def filled(unit, characters):
    return (unit * (characters // len(unit) + 1))[:characters]


def text_table(rows, columns, unit, characters):
    cell = "<td>" + filled(unit, characters // (rows * columns))
    return "<table>" + ("<tr>" + cell * columns) * rows + "</table>"


mixed_directions = "hello \u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 123 abc "
other_scripts = "\u0928\u092e\u0938\u094d\u0924\u0947 \u4f60\u597d \u041f\u0440\u0438\u0432\u0435\u0442 \uc548\ub155 "
thai = "\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35\u0e04\u0e23\u0e31\u0e1a\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22"
private_use = "".join(chr(0xe000 + i) for i in range(50))

inner = "<table>" + ("<tr>" + "<td>x</td>" * 10 + "</tr>") * 1800 + "</table>"
pages = {
    "margins": '<p style="margin-top:16000000px">a</p><p style="margin-top:16000000px">b</p>',
    "rule-margins": '<hr style="margin-top:20000000px"><hr style="margin-top:20000000px">',
    "bottom-margins": '<p style="margin-bottom:20000000px">a</p><p style="margin-bottom:20000000px">b</p>',
    "font-size": '<p style="font-size:10000px">' + "word " * 1000 + "</p>",
    "font-sizes-2000": spans(2000, "font-size:%dpx"),
    "font-sizes-4000": spans(4000, "font-size:%dpx"),
    "font-sizes-9990": spans(9990, "font-size:%dpx"),
    "font-sizes-no-font": spans(2000, "font-size:%dpx", "\U0010fffd"),
    "font-families": spans(9990, "font-family:f%d"),
    "style-sheet-all": "<style>" + "*{color:red}" * 16000 + "</style>" + "<b>x</b>" * 9990,
    "style-sheet-title": "<style>" + "[title]{color:red}" * 8000 + "</style>" + "<b title=t>x</b>" * 9990,
    "style-sheet-descendants": "<style>" + "* * p{color:red}" * 6000 + "</style>" + "<p>x</p>" * 6000,
    "list-items": "<ul>" + "<li>x" * 19990 + "</ul>",
    "tables-deep": "<table><tr><td>" * 5 + inner + "</td></tr></table>" * 5,
    "table-columns": "<table><tr>" + "<td>x</td>" * 6000 + "</tr></table>",
    "ampersand-words": amp_words(),
    "cell-backgrounds": "<table>" + ("<tr>" + '<td background=b.png width=100000 height=100000>x</td>' * 10
                                     + "</tr>") * 900 + "</table>",
    "wide-tables": "<table width=100000000><tr><td>x</td></tr></table>" * 2 + "<p>end</p>",
    "tall-pictures": '<img src="p.png" width=20000000 height=20000000>' * 4 + "<p>end</p>",
    "paragraph-separators-list": "<ol><li>" + "x\u2029" * 49500,
    "paragraph-separator-references": "<ol><li>" + "x&#x2029;" * 11000,
    "separator-references-decimal": "<ol><li>" + "x&#8233;x&#8232;x&#65532;x&#0;" * 2500,
    "frame-begin-marks": "x\ufdd0" * 20000,
    "frame-end-marks": "x\ufdd1" * 20000,
    "separators-in-tables": nested(6, "x\u2029x\ufdd0x\ufdd1" * 10000),
    "mixed-directions-in-tables": nested(6, filled(mixed_directions, 99000)),
    "other-scripts-in-tables": nested(6, filled(other_scripts, 99000)),
    "thai-in-tables": nested(6, filled(thai, 99000)),
    "private-use-in-tables": nested(6, filled(private_use, 99000)),
    "direction-every-letter": filled("a\u05d0", 100000),
    "table-200x5-text": text_table(200, 5, "lorem ipsum dolor sit amet ", 100000),
    "pictures-repeated-in-tables": nested(6, '<img src="p.png">' * 32),
    "emoji-after-199-letters": ("a" * 199 + "\U0001f600" + "b" * 50 + " ") * 300,
}

for name, page in pages.items():
    (corpus / ("attack-" + name + ".html")).write_text(page, encoding="utf-8")
