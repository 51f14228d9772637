#!/usr/bin/env python3
"""Writes fuzz inputs made from the starter catalog's wizards and the help's examples.

    tests/fuzz/seeds.py OUTPUT-FOLDER

Each input has the form fuzz_engine reads: the delimiters, a tab between them, on the first
line; the wizard text; then, where the example has an answer script, a line "~~~" and the
script. The folder is emptied of earlier seeds first, so that a changed wizard or example
replaces its old seed.
"""

import html
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
PREFIX = "seed-"


def wizard_seed(path):
    """The input for a catalog wizard file: its Delimiters key and its text."""
    left, right = "<", ">"
    lines = path.read_text(encoding="utf-8").split("\n")
    for number, line in enumerate(lines):
        if line == "== Text":
            return f"{left}\t{right}\n" + "\n".join(lines[number + 1:])
        if line.startswith("Delimiters:"):
            value = line.split(":", 1)[1].strip()
            left, right = ("", "") if value == "none" else value.split(" ", 1)
    return None


def pre_text(body):
    """The text of a <pre> block, without the line break that follows the opening tag."""
    text = html.unescape(body)
    return text[1:] if text.startswith("\n") else text


def example_seeds(path):
    """The inputs for a help page's examples, each with the answer script after it."""
    seeds = []
    pattern = re.compile(r'<pre class="(example|answers)"[^>]*>(.*?)</pre>', re.S)
    for match in pattern.finditer(path.read_text(encoding="utf-8")):
        if match.group(1) == "example":
            seeds.append(["<\t>\n" + pre_text(match.group(2)), None])
        elif seeds:
            seeds[-1][1] = pre_text(match.group(2))
    return [text if answers is None else f"{text}\n~~~\n{answers}" for text, answers in seeds]


def slug(path, base):
    name = str(path.relative_to(base).with_suffix(""))
    return re.sub(r"[^A-Za-z0-9]+", "_", name).strip("_").lower()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob(PREFIX + "*"):
        old.unlink()
    seeds = {}
    wizards = ROOT / "catalog" / "wizards"
    for path in sorted(wizards.rglob("*.wzd")):
        text = wizard_seed(path)
        if text is not None:
            seeds[f"{PREFIX}catalog-{slug(path, wizards)}"] = text
    pages = ROOT / "help"
    for path in sorted(pages.rglob("*.html")):
        for number, text in enumerate(example_seeds(path), 1):
            seeds[f"{PREFIX}help-{slug(path, pages)}-{number}"] = text
    for name, text in seeds.items():
        (out / name).write_text(text, encoding="utf-8")
    print(f"{len(seeds)} seeds in {out}")


if __name__ == "__main__":
    main()
