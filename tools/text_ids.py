#!/usr/bin/env python3
"""Every text ID the client can show, and whether each language document has exactly those.

The IDs come from three places:
  - the layouts and row templates: the text, or an input field's placeholder (or the "id"
    parameter), of every node that carries a LocalizedText behaviour;
  - the code: the literals given to tr(...) or textId(...), and every literal between the lines
    "// text-ids: begin" and "// text-ids: end" (tables of texts);
  - the language switch: the code of every language, which the menu shows as an ID.

Usage:
  text_ids.py [--root DIR] --list          print every ID, one a line (line breaks as \\n)
  text_ids.py [--root DIR] [LANGUAGE.xml]  check the documents (default: every assets/languages/*.xml)

A check fails (status 1) when a document lacks an ID or holds one that the client no longer shows,
naming each, or when a document holds an ID twice.
"""

import argparse
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

LITERAL = r'"(?:[^"\\\n]|\\.)*"'
LITERALS = re.compile(r"(?:" + LITERAL + r"\s*)+")
MARKED = re.compile(r"\b(?:tr|textId)\(\s*((?:" + LITERAL + r"\s*)+)[,)]")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'", "r": "\r", "0": "\0"}
LINE_COMMENT = re.compile(r"^\s*//.*$", re.M)


def unquote(literals):
    """The text of adjacent C++ string literals."""
    text = []
    for literal in re.findall(LITERAL, literals):
        body = literal[1:-1]
        i = 0
        while i < len(body):
            if body[i] == "\\" and i + 1 < len(body):
                text.append(ESCAPES.get(body[i + 1], body[i + 1]))
                i += 2
            else:
                text.append(body[i])
                i += 1
    return "".join(text)


def layout_ids(root):
    ids = {}
    files = sorted((root / "assets" / "layouts").rglob("*.xml")) + sorted((root / "assets" / "Prefabs").glob("*.xml"))
    for path in files:
        for node in ET.parse(path).iter("node"):
            behaviour = next((b for b in node.findall("behaviour") if b.get("type") == "LocalizedText"), None)
            if behaviour is None:
                continue
            text = node.find("text")
            field = node.find("input")
            shown = text.get("value", "") if text is not None else field.get("placeholder", "") if field is not None else ""
            value = behaviour.get("id", shown)
            if value:
                ids.setdefault(value, f"{path.relative_to(root)} node {node.get('name', '')}")
    return ids


def code_ids(root):
    ids = {}
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = path.read_text(encoding="utf-8")
        where = str(path.relative_to(root))
        for block in re.findall(r"// text-ids: begin\n(.*?)// text-ids: end", source, re.S):
            for literals in LITERALS.findall(LINE_COMMENT.sub("", block)):
                if literals.strip():
                    ids.setdefault(unquote(literals), where)
        for literals in MARKED.findall(LINE_COMMENT.sub("", source)):
            ids.setdefault(unquote(literals), where)
    ids.pop("", None)
    return ids


def all_ids(root, documents):
    ids = layout_ids(root)
    for text, where in code_ids(root).items():
        ids.setdefault(text, where)
    for code in ["en"] + [d.stem for d in documents]:
        ids.setdefault(code, "the language switch")
    return ids


def shown(text):
    return text.replace("\n", "\\n")


def check(path, ids):
    problems = []
    try:
        tree = ET.parse(path)
    except ET.ParseError as error:
        return [f"{path}: not XML: {error}"]
    have = {}
    for element in tree.iter():
        text = element.get("id")
        if text is None:
            continue
        if text in have:
            problems.append(f"{path}: holds the ID twice: \"{shown(text)}\"")
        have[text] = element
    for text in sorted(ids.keys() - have.keys()):
        problems.append(f"{path}: lacks \"{shown(text)}\" (from {ids[text]})")
    for text in sorted(have.keys() - ids.keys()):
        problems.append(f"{path}: holds \"{shown(text)}\", which the client no longer shows")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("documents", nargs="*", type=pathlib.Path)
    args = parser.parse_args()
    documents = args.documents or sorted((args.root / "assets" / "languages").glob("*.xml"))
    ids = all_ids(args.root, documents)
    if args.list:
        for text in sorted(ids):
            print(shown(text))
        return 0
    if not documents:
        print("no language documents to check", file=sys.stderr)
        return 1
    problems = [p for d in documents for p in check(d, ids)]
    for problem in problems:
        print(problem)
    status = "complete" if not problems else f"{len(problems)} problem(s)"
    print(f"{len(ids)} text IDs; {', '.join(d.name for d in documents)}: {status}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
