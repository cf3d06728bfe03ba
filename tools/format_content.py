#!/usr/bin/env python3
"""Formats the JSON content files so they read and diff like hand-written ones.

    python3 tools/format_content.py content          # rewrites what is not formatted
    python3 tools/format_content.py --check content  # lists it and exits 1 instead

Numbers are rounded to a sensible precision (four decimals, and at least three significant digits for
smaller values); integers and the kind of each number (integer or not) stay as they are. An array or object
whose items hold no deeper nesting than one level stays on one line when that line fits in 110 columns.
A file that is not valid JSON, or that repeats a key, is reported and left as it is. Only the standard
library is used.
"""
import json
import math
import sys
from pathlib import Path

WIDTH = 110
INDENT = "  "
DECIMALS = 4
SIGNIFICANT = 3


class ContentProblem(Exception):
    pass


def unique_keys(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ContentProblem(f'the key "{key}" appears twice in one object')
        seen[key] = value
    return seen


def reject_constant(name):
    raise ContentProblem(f"{name} is not a JSON number")


def format_number(value):
    if isinstance(value, bool) or isinstance(value, int):
        return json.dumps(value)
    if value == 0:
        return "0.0"
    magnitude = math.floor(math.log10(abs(value)))
    decimals = max(DECIMALS, SIGNIFICANT - 1 - magnitude)
    text = f"{round(value, decimals):.{decimals}f}".rstrip("0")
    if text.endswith("."):
        text += "0"
    return "0.0" if text in ("-0.0", "0.0") else text


def is_container(value):
    return isinstance(value, (list, dict))


def depth(value):
    """0 for a scalar, 1 for a container of scalars, and so on."""
    if isinstance(value, list):
        return 1 + max((depth(v) for v in value), default=0)
    if isinstance(value, dict):
        return 1 + max((depth(v) for v in value.values()), default=0)
    return 0


def one_line(value):
    if isinstance(value, list):
        return "[" + ", ".join(one_line(v) for v in value) + "]"
    if isinstance(value, dict):
        return "{" + ", ".join(f"{json.dumps(k, ensure_ascii=False)}: {one_line(v)}" for k, v in value.items()) + "}"
    if isinstance(value, str) or value is None:
        return json.dumps(value, ensure_ascii=False)
    return format_number(value)


def render(value, indent, prefix_width):
    """The text of `value` starting after `prefix_width` columns on a line indented by `indent` levels."""
    if not is_container(value) or not value:
        return one_line(value)
    flat = one_line(value)
    if depth(value) <= 2 and prefix_width + len(flat) + 1 <= WIDTH:
        return flat
    inner = INDENT * (indent + 1)
    if isinstance(value, list):
        items = [inner + render(v, indent + 1, len(inner)) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + INDENT * indent + "]"
    items = []
    for key, item in value.items():
        head = f"{inner}{json.dumps(key, ensure_ascii=False)}: "
        items.append(head + render(item, indent + 1, len(head)))
    return "{\n" + ",\n".join(items) + "\n" + INDENT * indent + "}"


def format_text(text):
    document = json.loads(text, object_pairs_hook=unique_keys, parse_constant=reject_constant)
    return render(document, 0, 0) + "\n"


def content_files(roots):
    for root in roots:
        path = Path(root)
        if path.is_file():
            yield path
        else:
            yield from sorted(path.rglob("*.json"))


def main(arguments):
    check = "--check" in arguments
    roots = [a for a in arguments if a != "--check"]
    if not roots or any(a.startswith("--") for a in roots):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    unformatted, broken = [], []
    for path in content_files(roots):
        text = path.read_text(encoding="utf-8")
        try:
            formatted = format_text(text)
        except (ContentProblem, json.JSONDecodeError) as problem:
            broken.append(f"{path}: {problem}")
            continue
        if formatted == text:
            continue
        unformatted.append(path)
        if not check:
            path.write_text(formatted, encoding="utf-8")
    for line in broken:
        print(line, file=sys.stderr)
    for path in unformatted:
        print(f"{path}: {'not formatted' if check else 'formatted'}")
    if check and unformatted:
        print(f"run: python3 tools/format_content.py {' '.join(roots)}", file=sys.stderr)
    return 1 if broken or (check and unformatted) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
