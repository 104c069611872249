#!/usr/bin/env python3
"""catalogue-pairs.py CATALOGUE...: the pairs of entry names each catalogue's
[SMLocalize] section gives, "base|local" a line, in the order Menuglot and the
custom action read them: BaseName0/LocalName0, BaseName1/LocalName1, ... up
to the first pair with a name missing or empty.

The catalogues are read as the platform's INI reader (GetPrivateProfileString)
reads them: lines trimmed, section and key names without case, spaces around
"=" dropped, the first of duplicate sections and of duplicate keys the one
read, one pair of quotes around a value removed, ";" lines never a key.

Exits with 1, naming the file, when a catalogue is not UTF-16LE with a
byte-order mark, has no [SMLocalize] section, gives a name the readers never
reach (without its partner, after the first pair with a name missing, a
second key of the same name, a key in a second [SMLocalize], or a number
spelled otherwise than the readers ask for it, as BaseName01), or a name
with the escape \\r\\n, which the readers turn into a line break.
"""
import re
import sys

BLANKS = " \t\r\n\v\f\x1a"


def read_sections(path):
    """The sections of a catalogue in file order: (name, [(key, value)])."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\xff\xfe"):
        raise ValueError("no UTF-16LE byte-order mark")
    try:
        text = data[2:].decode("utf-16-le")
    except UnicodeDecodeError as e:
        raise ValueError(f"not UTF-16LE at byte {e.start + 2}: {e.reason}")
    sections = [("", [])]
    for line in text.split("\n"):
        line = line.strip(BLANKS)
        if not line:
            continue
        if line.startswith("["):
            end = line.rfind("]")
            if end > 0:
                sections.append((line[1:end], []))
                continue
        key, eq, value = line.partition("=")
        if eq:
            key, value = key.rstrip(BLANKS), value.lstrip(BLANKS)
        sections[-1][1].append((key, value))
    return sections


def lookup(sections, section, key, read):
    """What GetPrivateProfileString gives for section/key: "" when absent.
    Adds the place of the line read, (section, line), to read."""
    for i, (name, keys) in enumerate(sections):
        if name.lower() != section.lower():
            continue
        for j, (k, v) in enumerate(keys):
            if k.lower() == key.lower():
                read.add((i, j))
                if len(v) > 1 and v[0] in "\"'" and v[-1] == v[0]:
                    v = v[1:-1]
                return v
        return ""
    return ""


def pairs_of(path):
    sections = read_sections(path)
    if not any(name.lower() == "smlocalize" for name, _ in sections):
        raise ValueError("no [SMLocalize] section")
    pairs = []
    read = set()
    while True:
        n = len(pairs)
        base = lookup(sections, "SMLocalize", f"BaseName{n}", read)
        local = lookup(sections, "SMLocalize", f"LocalName{n}", read)
        if not base or not local:
            break
        pairs.append((base, local))
    # A name the loop above never reached: without its partner, after a
    # pair with a name missing, a second key of a name, in a later section
    # of the same name, or with a number the readers never ask for.
    for i, (name, keys) in enumerate(sections):
        for j, (k, v) in enumerate(keys if name.lower() == "smlocalize" else ()):
            m = re.fullmatch(r"(?i)(BaseName|LocalName)([0-9]+)", k)
            if not m or not v or (i, j) in read and int(m.group(2)) < len(pairs):
                continue
            if m.group(2) != str(int(m.group(2))):
                raise ValueError(f"{k} is never read: the readers ask for {m.group(1)}{int(m.group(2))}")
            if int(m.group(2)) < len(pairs):
                raise ValueError(f"{k} is never read: the first {k} of [SMLocalize] is")
            raise ValueError(f"{k} has no partner, or lies after the first pair with one missing "
                             f"({len(pairs)}) or in a second [SMLocalize]: it is never read")
    for base, local in pairs:
        if "\\r\\n" in base + local:
            raise ValueError(f"'{base}|{local}': the readers turn \\r\\n into a line break")
    return pairs


def main(paths):
    out = []
    for path in paths:
        try:
            out += [f"{b}|{l}" for b, l in pairs_of(path)]
        except (OSError, ValueError) as e:
            print(f"catalogue-pairs: {path}: {e}", file=sys.stderr)
            return 1
    sys.stdout.buffer.write("".join(line + "\n" for line in out).encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
