#!/usr/bin/env python3
"""Puts the scenes' fixed labels through the language file.

For every scene in content/scenes that shows text: adds a LocalizationManager (when it has none) and
gives each fixed label a LocaleString whose key comes from the label's English text. Edits the files'
text in place, so comments and layout stay. Then writes content/lang/lang.xml from the word table
scripts/lang_words.json. A label without a translation is named, and the script fails.

    scripts/localize_scenes.py           edit the scenes, write the language file
    scripts/localize_scenes.py --check   change nothing; fail if a label lacks its key or words

Labels the code writes are left alone: an empty text, a number, a label the scene points a
{"ref": ..., "component": "Text"} field at (the code holds it to write into it), a label on an object
that also carries one of WRITERS, and the paths in CODE_WRITTEN.
"""
import json
import os
import re
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
LANGS = ["RU", "EN"]
WRITERS = {"ScoreTotal", "OpenFailNote", "EmailManager"}
# "scene file: object path" of labels the code writes that the rules above do not catch.
CODE_WRITTEN = set()
MANAGER = ('{"name": "Localization", "components": [\n'
           '{pad}  {"type": "LocalizationManager", "tags": ["RU", "EN"], "languageFile": "lang/lang.xml"}]},')


def strip_comments(text):
    """The text with // and /* */ comments blanked out, so offsets still match the original."""
    out, i, n = list(text), 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            i += 1
            while i < n and text[i] != '"':
                i += 2 if text[i] == "\\" else 1
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                out[i] = " "
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            for k in range(i, end):
                if out[k] != "\n":
                    out[k] = " "
            i = end
        else:
            i += 1
    return "".join(out)


class Node:
    """A JSON value with where it lies in the text: [start, end)."""

    def __init__(self, value, start, end):
        self.value, self.start, self.end = value, start, end


class Parser:
    def __init__(self, text, file):
        self.t, self.i, self.file = text, 0, file

    def fail(self, what):
        line = self.t.count("\n", 0, self.i) + 1
        raise SystemExit(f"{self.file}:{line}: {what}")

    def ws(self):
        while self.i < len(self.t) and self.t[self.i] in " \t\r\n":
            self.i += 1

    def value(self):
        self.ws()
        start, c = self.i, self.t[self.i:self.i + 1]
        if c == "{":
            self.i += 1
            items = {}
            self.ws()
            if self.t[self.i] == "}":
                self.i += 1
                return Node(items, start, self.i)
            while True:
                self.ws()
                key = self.value()
                if not isinstance(key.value, str):
                    self.fail("expected a key")
                self.ws()
                if self.t[self.i] != ":":
                    self.fail("expected ':'")
                self.i += 1
                items[key.value] = self.value()
                self.ws()
                if self.t[self.i] == ",":
                    self.i += 1
                elif self.t[self.i] == "}":
                    self.i += 1
                    return Node(items, start, self.i)
                else:
                    self.fail("expected ',' or '}'")
        if c == "[":
            self.i += 1
            items = []
            self.ws()
            if self.t[self.i] == "]":
                self.i += 1
                return Node(items, start, self.i)
            while True:
                items.append(self.value())
                self.ws()
                if self.t[self.i] == ",":
                    self.i += 1
                elif self.t[self.i] == "]":
                    self.i += 1
                    return Node(items, start, self.i)
                else:
                    self.fail("expected ',' or ']'")
        decoder = json.JSONDecoder()
        try:
            v, end = decoder.raw_decode(self.t, self.i)
        except json.JSONDecodeError as e:
            self.fail(str(e))
        self.i = end
        return Node(v, start, end)


def plain(node):
    if isinstance(node.value, dict):
        return {k: plain(v) for k, v in node.value.items()}
    if isinstance(node.value, list):
        return [plain(v) for v in node.value]
    return node.value


def slug(text):
    words = re.findall(r"[a-z0-9]+", text.lower())
    key = ""
    for w in words:
        if len(key) + len(w) + 1 > 40 and key:
            break
        key = w if not key else key + "-" + w
    return key


def walk(obj, path, out):
    """(object path, object node) for every scene object below and including `obj`."""
    out.append((path, obj))
    for child in obj.value.get("children", Node([], 0, 0)).value:
        if isinstance(child.value, dict) and "name" in child.value:
            name = child.value["name"].value
            walk(child, name if not path else path + "/" + name, out)


def text_refs(value, out):
    if isinstance(value, dict):
        if value.get("component") == "Text" and isinstance(value.get("ref"), str):
            out.add(value["ref"])
        for v in value.values():
            text_refs(v, out)
    elif isinstance(value, list):
        for v in value:
            text_refs(v, out)


def indent_at(text, pos):
    line_start = text.rfind("\n", 0, pos) + 1
    return re.match(r"[ \t]*", text[line_start:]).group(0)


def scan(file, text):
    """The edits the scene needs and the labels it shows: ([(offset, insert)], [(path, key, text)])."""
    root = Parser(strip_comments(text), file).value()
    objects = []
    walk(root, "", objects)
    refs = set()
    text_refs(plain(root), refs)
    edits, labels, shows_text, has_manager = [], [], False, False
    for path, obj in objects:
        comps = obj.value.get("components")
        if comps is None:
            continue
        types = [c.value.get("type").value for c in comps.value if "type" in c.value]
        has_manager |= "LocalizationManager" in types
        for comp in comps.value:
            if comp.value.get("type", Node(None, 0, 0)).value != "Text":
                continue
            shows_text = True
            label = comp.value.get("text", Node("", 0, 0)).value
            written = (not label.strip() or re.fullmatch(r"[+\-0-9 .,:]*", label) or path in refs
                       or WRITERS & set(types) or f"{os.path.basename(file)}: {path}" in CODE_WRITTEN)
            if written:
                continue
            existing = [c for c in comps.value if c.value.get("type", Node(None, 0, 0)).value == "LocaleString"]
            if existing:
                labels.append((path, existing[0].value.get("Key", Node("", 0, 0)).value, label))
                continue
            key = slug(label)
            edits.append((comp.end, f', {{"type": "LocaleString", "Key": {json.dumps(key)}}}'))
            labels.append((path, key, label))
    if shows_text and not has_manager:
        kids = root.value.get("children")
        if kids is None or not kids.value:
            raise SystemExit(f"{file}: the scene shows text but has no children list to hold the manager")
        first = kids.value[0].start
        pad = indent_at(text, first)
        edits.append((first, MANAGER.replace("{pad}", pad) + "\n" + pad))
    return edits, labels


def write_xml(words, path):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by scripts/localize_scenes.py from scripts/lang_words.json; edit those. -->",
             "<Data>"]
    for key in sorted(words):
        lines.append("  <Text>")
        for code in LANGS:
            lines.append(f"    <{code} Key={quoteattr(key)} Word={quoteattr(words[key][code])}/>")
        lines.append("  </Text>")
    lines.append("</Data>")
    body = "\n".join(lines) + "\n"
    current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    return body, current


def main(argv):
    check = "--check" in argv
    words_file = os.path.join(ROOT, "scripts", "lang_words.json")
    with open(words_file, encoding="utf-8") as f:
        words = json.load(f)
    scenes_dir = os.path.join(ROOT, "content", "scenes")
    problems = []
    for name in sorted(os.listdir(scenes_dir)):
        if not name.endswith(".json"):
            continue
        file = os.path.join(scenes_dir, name)
        rel = os.path.relpath(file, ROOT)
        with open(file, encoding="utf-8") as f:
            text = f.read()
        edits, labels = scan(rel, text)
        for path, key, label in labels:
            entry = words.get(key)
            if entry is None or any(not entry.get(c) for c in LANGS):
                problems.append(f'{rel}: {path}: "{label}" (key "{key}") has no RU and EN words in '
                                f"scripts/lang_words.json")
            elif entry["EN"] != label:
                problems.append(f'{rel}: {path}: "{label}" differs from the EN word of key "{key}" '
                                f'("{entry["EN"]}"); give the label its own LocaleString key')
        if edits and check:
            for offset, insert in edits:
                line = text.count("\n", 0, offset) + 1
                what = "LocalizationManager" if "LocalizationManager" in insert else "LocaleString"
                problems.append(f"{rel}:{line}: lacks its {what}; run scripts/localize_scenes.py")
        elif edits:
            for offset, insert in sorted(edits, reverse=True):
                text = text[:offset] + insert + text[offset:]
            with open(file, "w", encoding="utf-8") as f:
                f.write(text)
            print(f"{rel}: {len(edits)} insertions")
    xml_path = os.path.join(ROOT, "content", "lang", "lang.xml")
    body, current = write_xml({k: v for k, v in words.items() if all(v.get(c) for c in LANGS)}, xml_path)
    if body != current:
        if check:
            problems.append("content/lang/lang.xml is not what scripts/lang_words.json gives; "
                            "run scripts/localize_scenes.py")
        else:
            os.makedirs(os.path.dirname(xml_path), exist_ok=True)
            with open(xml_path, "w", encoding="utf-8") as f:
                f.write(body)
            print("content/lang/lang.xml written")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
