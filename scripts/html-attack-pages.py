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
}

for name, page in pages.items():
    (corpus / ("attack-" + name + ".html")).write_text(page, encoding="utf-8")
