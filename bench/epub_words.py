#!/usr/bin/env python3
"""Counts word characters for the EPUB retention check (bench/epub_retention.sh).

  epub_words.py epub BOOK.epub   the word characters of all text under the body of every spine
                                 document, and of the chapter names the import gives them
  epub_words.py fenn FILE.fenn   the word characters stored in the chapters of a workspace file:
                                 their names and their text

The EPUB side is an independent reading: Python's own XML, HTML and entity tables, none of the
program's code. Left out, as a reader never sees them: script, style, template, SVG metadata
(title, desc, metadata), MathML annotations and ruby annotations (rt, rp); ruby base text stays.
Text of HTML's block elements is kept apart; inline elements join their text as a browser does.

A word character is a letter, a mark or a digit (Unicode categories L, M and N): scripts that set
no spaces between words compare as fairly as those that do, and marks alone ("* * *", "—") count
nothing.

A chapter is named after the first h1 to h3 of its body with text, else its document's title,
else "Chapter N" (N its place in the spine). The heading that names a chapter and opens its body
is its name and not repeated in its text; so the book's side counts every body text once, and
the names the import gives besides (titles, made-up names, a heading named after that still
stands in the text) once more.
"""

import codecs
import html.parser
import unicodedata
import json
import posixpath
import re
import sqlite3
import sys
import urllib.parse
import xml.etree.ElementTree as ElementTree
import zipfile

BLOCKS = {
    "address", "article", "aside", "blockquote", "body", "br", "caption", "center", "dd",
    "details", "dialog", "dir", "div", "dl", "dt", "fieldset", "figcaption", "figure", "footer",
    "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "hr", "legend", "li",
    "listing", "main", "menu", "nav", "ol", "p", "pre", "section", "summary", "table", "tbody",
    "td", "tfoot", "th", "thead", "tr", "ul", "text",
}
HIDDEN = {
    "script", "style", "template", "title", "desc", "metadata", "annotation", "annotation-xml",
    "rt", "rp",
}
SPACELESS = re.compile("([\u3040-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\uac00-\ud7af])")


def count_words(text):
    return sum(1 for c in text if unicodedata.category(c)[0] in "LMN")


def local(name):
    return name.rsplit("}", 1)[-1].rsplit(":", 1)[-1].lower()


class BodyText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.pieces = []
        self.in_body = False
        self.hidden = 0
        self.title = []
        self.in_title = False
        # The first h1 to h3 of the body: its text, and whether body text came before it.
        self.heading = None
        self.heading_depth = 0
        self.text_before_heading = False

    def handle_starttag(self, tag, attrs):
        name = local(tag)
        if name == "body":
            self.in_body = True
        if name == "title" and not self.in_body:
            self.in_title = True
        if self.in_body and not self.hidden and self.heading is None and name in ("h1", "h2", "h3"):
            self.heading = []
            self.heading_depth = 1
        elif self.heading_depth:
            self.heading_depth += 1
        if self.hidden or name in HIDDEN:
            self.hidden += 1
        elif name in BLOCKS:
            self.pieces.append("\n")

    def handle_startendtag(self, tag, attrs):
        if local(tag) in BLOCKS:
            self.pieces.append("\n")

    def handle_endtag(self, tag):
        name = local(tag)
        if name == "title":
            self.in_title = False
        if self.heading_depth:
            self.heading_depth -= 1
        if self.hidden:
            self.hidden -= 1
        elif name in BLOCKS:
            self.pieces.append("\n")
        if name == "body":
            self.in_body = False

    def handle_data(self, data):
        if self.in_title:
            self.title.append(data)
        if self.in_body and not self.hidden:
            self.pieces.append(data)
            if self.heading_depth:
                self.heading.append(data)
            elif self.heading is None and data.strip():
                self.text_before_heading = True

    def name_characters(self, position):
        """The characters of the chapter's name that its text does not hold already."""
        heading = "".join(self.heading or [])
        if heading.strip():
            return 0 if not self.text_before_heading else count_words(heading)
        title = "".join(self.title)
        return count_words(title) if title.strip() else count_words(f"Chapter {position}")


def decoded(data):
    for mark, encoding in ((codecs.BOM_UTF8, "utf-8-sig"), (codecs.BOM_UTF16_LE, "utf-16"),
                           (codecs.BOM_UTF16_BE, "utf-16")):
        if data.startswith(mark):
            return data.decode(encoding, "replace")
    declared = re.match(rb"<\?xml[^>]*encoding\s*=\s*[\"']([A-Za-z0-9._:-]+)", data)
    try:
        return data.decode(declared.group(1).decode() if declared else "utf-8", "replace")
    except LookupError:
        return data.decode("utf-8", "replace")


def entry_names(book):
    """Entries by name; names without the UTF-8 flag are read as UTF-8 all the same, as EPUB
    requires them to be."""
    names = {}
    for info in book.infolist():
        name = info.filename
        if not info.flag_bits & 0x800:
            name = name.encode("cp437").decode("utf-8", "replace")
        names[name] = info
    return names


def spine_documents(book):
    names = entry_names(book)
    folder = ""
    if "META-INF/container.xml" not in names:
        nested = [n for n in names if n.endswith("/META-INF/container.xml") and n.count("/") == 2]
        folder = nested[0][: -len("META-INF/container.xml")] if nested else ""
    packages = [n for n in names if n.lower().endswith(".opf")]
    try:
        container = ElementTree.fromstring(book.read(names[folder + "META-INF/container.xml"]))
        package_path = folder + next(e.get("full-path") for e in container.iter()
                                     if local(e.tag) == "rootfile")
        if package_path not in names and len(packages) == 1:
            package_path = packages[0]
    except (KeyError, StopIteration, ElementTree.ParseError):
        # Without a usable container, reading systems take the archive's only package.
        if len(packages) != 1:
            raise
        package_path = packages[0]
    package = ElementTree.fromstring(book.read(names[package_path]))
    items = {e.get("id"): e for e in package.iter() if local(e.tag) == "item"}
    base = posixpath.dirname(package_path)
    refs = [e for e in package.iter() if local(e.tag) == "itemref" and e.get("idref")]
    for position, ref in enumerate(refs, 1):
        item = items.get(ref.get("idref"))
        if item is None or "html" not in (item.get("media-type") or ""):
            continue
        path = posixpath.join(base, urllib.parse.unquote(item.get("href")))
        if path in names and names[path].file_size > 0:
            yield position, book.read(names[path])


def epub_words(path):
    total = 0
    with zipfile.ZipFile(path) as book:
        for position, document in spine_documents(book):
            reader = BodyText()
            reader.feed(decoded(document))
            reader.close()
            total += count_words("".join(reader.pieces)) + reader.name_characters(position)
    return total


def fenn_words(path):
    total = 0
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as workspace:
        for name, content in workspace.execute("SELECT name, content FROM chapters"):
            total += count_words(name)
            root = json.loads(content)["root"] if content else {"children": []}
            for block in root.get("children", []):
                leaves = block.get("children", [])
                total += count_words("".join(leaf.get("text", "\n") for leaf in leaves))
    return total


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("epub", "fenn"):
        sys.exit("usage: epub_words.py epub BOOK.epub | fenn FILE.fenn")
    print((epub_words if sys.argv[1] == "epub" else fenn_words)(sys.argv[2]))
