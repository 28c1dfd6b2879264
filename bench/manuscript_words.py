#!/usr/bin/env python3
"""Counts word characters for the manuscript retention check (bench/manuscript_retention.sh).

  manuscript_words.py docx FILE.docx   the word characters of the document's text
  manuscript_words.py md FILE.md       the word characters of a Markdown file's text
  manuscript_words.py fenn FILE.fenn   the word characters stored in a workspace's books

A word character is a letter, a mark or a digit (Unicode categories L, M and N): scripts that set
no spaces between words compare as fairly as those that do, and punctuation, bullets and marks
such as "* * *" count nothing.

The DOCX side is an independent reading with Python's own ZIP and XML: the text of the main
document part as Word shows it, with what Word leaves out left out too (deleted revisions, field
codes, hidden runs, the VML copy of a DrawingML text box), the footnotes and endnotes referenced
(their numbers shown at the reference and before the note), the numbers of list items as the
numbering part sets them, and the document's title (a property stored as the book's name) where
the document does not show it.
Comments are no text of the document.

The Markdown side is pandoc's reading (CommonMark with YAML front matter) as plain text, raw HTML
read as HTML, images left out.

The workspace side counts every book's stored text: its name unless it is the file's, its
chapters' names except those the import makes up ("Opening", "Chapter N") and their text.
"""

import json
import posixpath
import re
import sqlite3
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ElementTree
import zipfile

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
MC = "{http://schemas.openxmlformats.org/markup-compatibility/2006}"
SKIPPED = {W + "del", W + "moveFrom", W + "delText", W + "instrText", W + "sectPr", W + "pPr",
           MC + "Fallback", W + "rPr", W + "commentReference"}


def word_characters(text):
    return sum(1 for c in text if unicodedata.category(c)[0] in "LMN")


def local(tag):
    return tag.rsplit("}", 1)[-1]


def attr(element, name):
    for key, value in element.attrib.items():
        if local(key) == name:
            return value
    return None


def on(element):
    return element is not None and attr(element, "val") not in ("false", "0", "off", "none")


class Numbering:
    """Word's list counters: a level counts from its start, restarts after a higher level."""

    def __init__(self, root):
        self.levels, self.instances, self.counters = {}, {}, {}
        if root is None:
            return
        for abstract in root.iter(W + "abstractNum"):
            levels = {}
            for lvl in abstract.iter(W + "lvl"):
                start = lvl.find(W + "start")
                fmt = lvl.find(W + "numFmt")
                text = lvl.find(W + "lvlText")
                levels[int(attr(lvl, "ilvl") or 0)] = (
                    int(attr(start, "val")) if start is not None else 1,
                    attr(fmt, "val") if fmt is not None else "decimal",
                    attr(text, "val") if text is not None else "")
            self.levels[attr(abstract, "abstractNumId")] = levels
        for num in root.iter(W + "num"):
            abstract = num.find(W + "abstractNumId")
            overrides = {}
            for over in num.iter(W + "lvlOverride"):
                start = over.find(W + "startOverride")
                if start is not None:
                    overrides[int(attr(over, "ilvl") or 0)] = int(attr(start, "val"))
            self.instances[attr(num, "numId")] = [attr(abstract, "val"), overrides, False]

    def marker(self, num_id, level):
        instance = self.instances.get(num_id)
        if num_id == "0" or instance is None or instance[0] not in self.levels:
            return ""
        abstract, overrides, used = instance
        levels = self.levels[abstract]
        counters = self.counters.setdefault(abstract, {})
        if not used:
            instance[2] = True
            for lvl, start in overrides.items():
                counters[lvl] = start - 1
        start, fmt, text = levels.get(level, (1, "decimal", ""))
        counters[level] = counters[level] + 1 if level in counters else start
        for deeper in [l for l in counters if l > level]:
            del counters[deeper]
        if fmt in ("bullet", "none"):
            return ""
        return re.sub(r"%([1-9])", lambda m: number(
            counters.get(int(m.group(1)) - 1, levels.get(int(m.group(1)) - 1, (1,))[0]),
            levels.get(int(m.group(1)) - 1, (1, "decimal"))[1]), text)


def number(value, fmt):
    if fmt in ("lowerLetter", "upperLetter"):
        return chr(ord("a") + (value - 1) % 26) * ((value - 1) // 26 + 1) if value > 0 else ""
    if fmt in ("lowerRoman", "upperRoman"):
        out = ""
        for step, numeral in ((1000, "m"), (900, "cm"), (500, "d"), (400, "cd"), (100, "c"),
                              (90, "xc"), (50, "l"), (40, "xl"), (10, "x"), (9, "ix"), (5, "v"),
                              (4, "iv"), (1, "i")):
            while value >= step:
                out, value = out + numeral, value - step
        return out
    if fmt == "none":
        return ""
    return str(value)


def docx_words(path):
    with zipfile.ZipFile(path) as docx:
        names = set(docx.namelist())

        def part(name):
            if name not in names:
                return None
            root = ElementTree.fromstring(docx.read(name))
            # Transitional and Strict documents name WordprocessingML differently: compared by
            # local names in the transitional namespace.
            for element in root.iter():
                name_only = local(element.tag)
                element.tag = (MC if name_only in ("Fallback", "AlternateContent", "Choice")
                               else W) + name_only
            return root

        targets = {}
        document_path = "word/document.xml"
        rels = part("_rels/.rels")
        if rels is not None:
            for rel in rels:
                if attr(rel, "Type").endswith("/officeDocument"):
                    document_path = attr(rel, "Target").lstrip("/")
        folder = posixpath.dirname(document_path)
        rels = part(posixpath.join(folder, "_rels", posixpath.basename(document_path) + ".rels"))
        if rels is not None:
            for rel in rels:
                target = attr(rel, "Target")
                targets[attr(rel, "Type").rsplit("/", 1)[-1]] = (
                    target.lstrip("/") if target.startswith("/") else posixpath.join(folder, target))
        document = part(document_path)
        if document is None:
            return 0
        styles = part(targets.get("styles", folder + "/styles.xml"))
        numbering = Numbering(part(targets.get("numbering", folder + "/numbering.xml")))
        notes = {}
        for kind in ("footnotes", "endnotes"):
            root = part(targets.get(kind, folder + "/" + kind + ".xml"))
            if root is not None:
                for note in root:
                    if attr(note, "type") in (None, "normal"):
                        notes[(kind, attr(note, "id"))] = note
        style_lists = {}
        if styles is not None:
            for style in styles.iter(W + "style"):
                ppr = style.find(W + "pPr")
                num = ppr.find(W + "numPr") if ppr is not None else None
                based = style.find(W + "basedOn")
                style_lists[attr(style, "styleId")] = (num, attr(based, "val") if based is not None else None)

        def style_numbering(style_id):
            for _ in range(16):
                if style_id not in style_lists:
                    return None
                num, based = style_lists[style_id]
                if num is not None:
                    return num
                style_id = based
            return None

        referenced = []
        shown = []
        count = 0

        def walk(element):
            nonlocal count
            if element.tag in SKIPPED:
                return
            if element.tag == W + "r":
                rpr = element.find(W + "rPr")
                if rpr is not None and on(rpr.find(W + "vanish")):
                    return
            if element.tag == W + "p":
                ppr = element.find(W + "pPr")
                num = ppr.find(W + "numPr") if ppr is not None else None
                if num is None and ppr is not None and ppr.find(W + "pStyle") is not None:
                    num = style_numbering(attr(ppr.find(W + "pStyle"), "val"))
                if num is not None and num.find(W + "numId") is not None:
                    level = num.find(W + "ilvl")
                    count += word_characters(numbering.marker(
                        attr(num.find(W + "numId"), "val"),
                        int(attr(level, "val")) if level is not None else 0))
            if element.tag == W + "t" and element.text:
                count += word_characters(element.text)
                shown.append(element.text)
            for kind, tag in (("footnotes", "footnoteReference"), ("endnotes", "endnoteReference")):
                if element.tag == W + tag and (kind, attr(element, "id")) in notes:
                    key = (kind, attr(element, "id"))
                    if key not in referenced:
                        referenced.append(key)
                        count += 2 * word_characters(str(len(referenced)))
                        walk_note(notes[key])
                    else:
                        count += word_characters(str(referenced.index(key) + 1))
            for child in element:
                walk(child)

        def walk_note(note):
            nonlocal count
            for element in note.iter():
                if element.tag == W + "t" and element.text:
                    count += word_characters(element.text)

        body = document.find(W + "body")
        if body is not None:
            walk(body)
        core = part("docProps/core.xml")
        if core is not None:
            for element in core:
                # A title the document also shows is its text once.
                if local(element.tag) == "title" and element.text and \
                        element.text.strip() not in "".join(shown):
                    count += word_characters(element.text.strip())
                    break
        return count


def md_words(path):
    lua = ("function RawBlock(el) if el.format == 'html' then "
           "return pandoc.read(el.text, 'html').blocks end end\n"
           "function RawInline(el) return {} end\n"
           "function Image(el) return {} end\n")
    with open("/tmp/manuscript_words_filter.lua", "w") as script:
        script.write(lua)
    text = subprocess.run(["pandoc", "-f", "commonmark+yaml_metadata_block", "-t", "plain",
                           "--wrap=none", "--lua-filter", "/tmp/manuscript_words_filter.lua",
                           path], check=True, capture_output=True, text=True).stdout
    with open(path, encoding="utf-8", errors="replace") as source:
        title = re.match(r"---\s*\n(?:.*\n)*?title:\s*(.*)\n(?:.*\n)*?(?:---|\.\.\.)\s*\n",
                         source.read())
    return word_characters(text) + (word_characters(title.group(1).strip("'\" ")) if title else 0)


MADE_UP = re.compile(r"^(Opening|Chapter [0-9]+)$")


def fenn_words(path, stem):
    total = 0
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as workspace:
        for (name,) in workspace.execute("SELECT name FROM books"):
            if name != stem:
                total += word_characters(name)
        for name, content in workspace.execute("SELECT name, content FROM chapters"):
            if not MADE_UP.match(name):
                total += word_characters(name)
            root = json.loads(content)["root"] if content else {"children": []}
            for block in root.get("children", []):
                total += word_characters("".join(leaf.get("text", "") for leaf in
                                                 block.get("children", [])))
    return total


if __name__ == "__main__":
    if len(sys.argv) < 3 or sys.argv[1] not in ("docx", "md", "fenn"):
        sys.exit("usage: manuscript_words.py docx FILE | md FILE | fenn FILE.fenn STEM")
    if sys.argv[1] == "fenn":
        print(fenn_words(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else ""))
    else:
        print((docx_words if sys.argv[1] == "docx" else md_words)(sys.argv[2]))
