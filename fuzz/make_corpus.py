#!/usr/bin/env python3
"""Writes the seed corpus of the EPUB import fuzz target into fuzz/corpus/epub/: small EPUBs
in the layout our writer produces and in others readers meet, plus bare chapter documents."""
import pathlib
import zipfile

out = pathlib.Path(__file__).resolve().parent / "corpus" / "epub"
out.mkdir(parents=True, exist_ok=True)

CONTAINER = ('<?xml version="1.0" encoding="UTF-8"?>\n<container version="1.0" '
             'xmlns="urn:oasis:names:tc:opendocument:xmlns:container">\n  <rootfiles>\n'
             '    <rootfile full-path="{}" media-type="application/oebps-package+xml" />\n'
             '  </rootfiles>\n</container>')


def package(items, metadata='<dc:title>Sea</dc:title><dc:creator>Ann</dc:creator>'):
    manifest = "".join(f'<item id="{i}" href="{h}" media-type="{m}" />' for i, h, m in items)
    spine = "".join(f'<itemref idref="{i}" />' for i, _, m in items if "html" in m)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<package xmlns="http://www.idpf.org/2007/opf" '
            'version="3.0" unique-identifier="pub-id">\n<metadata '
            f'xmlns:dc="http://purl.org/dc/elements/1.1/">{metadata}</metadata>\n'
            f'<manifest>{manifest}</manifest>\n<spine>{spine}</spine>\n</package>\n')


def xhtml(title, body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE html>\n<html '
            f'xmlns="http://www.w3.org/1999/xhtml">\n<head>\n  <title>{title}</title>\n</head>\n'
            f'<body>\n{body}\n</body>\n</html>\n')


def epub(name, files, method=zipfile.ZIP_STORED):
    with zipfile.ZipFile(out / name, "w", method) as archive:
        archive.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip")
        for path, text in files.items():
            archive.writestr(path, text, compress_type=method)


XHTML = "application/xhtml+xml"
epub("writer-layout.epub", {
    "META-INF/container.xml": CONTAINER.format("OEBPS/content.opf"),
    "OEBPS/content.opf": package([("ch001", "text/chapter-001.xhtml", XHTML),
                                  ("ch002", "text/chapter-002.xhtml", XHTML),
                                  ("css", "styles/style.css", "text/css")]),
    "OEBPS/text/chapter-001.xhtml": xhtml("One", '  <h1>One</h1>\n  <p>Rain <strong>fell</strong>'
                                          '<br /> hard.</p>\n  <p class="scene-break">* * *</p>'),
    "OEBPS/text/chapter-002.xhtml": xhtml("Two &amp; more", "  <h1>Two &amp; more</h1>\n  <h2>Part</h2>"),
})
epub("top-level-sections.epub", {
    "META-INF/container.xml": CONTAINER.format("book.opf"),
    "book.opf": package([("a", "a%20b.xhtml", XHTML), ("a", "a%20b.xhtml", XHTML),
                         ("img", "c.png", "image/png")], metadata=""),
    "a b.xhtml": xhtml("", "<section><article><h2></h2><div>\n  <p>x</p>\n  <p>y</p></div>"
                       "<main><p>z &nbsp; w</p></main></article></section><ul><li>l</li></ul>"),
}, zipfile.ZIP_DEFLATED)
epub("malformed.epub", {
    "META-INF/container.xml": CONTAINER.format("p.opf"),
    "p.opf": package([("c", "c.xhtml", XHTML), ("d", "d%zz.xhtml", XHTML)]),
    "c.xhtml": "<html><body><p>one</p><div><p>two</b></div><p>three",
})
(out / "chapter.xhtml").write_text(xhtml("T", "<h1>T</h1><section><p>a<![CDATA[b]]>c</p></section>"))
# Books that unzip to more work than any real one: one chapter over the size bound, and
# chapters whose paragraphs together pass the paragraph bound. Each is a few KB deflated.
epub("flood.epub", {
    "META-INF/container.xml": CONTAINER.format("p.opf"),
    "p.opf": package([("c", "c.xhtml", XHTML)]),
    "c.xhtml": xhtml("", "<p>x</p>" * 4_400_000),
}, zipfile.ZIP_DEFLATED)
epub("many-paragraphs.epub", {
    "META-INF/container.xml": CONTAINER.format("p.opf"),
    "p.opf": package([(f"c{i}", f"c{i}.xhtml", XHTML) for i in range(3)]),
    **{f"c{i}.xhtml": xhtml("", "<p>x</p>" * 200_000) for i in range(3)},
}, zipfile.ZIP_DEFLATED)
