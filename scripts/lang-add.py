#!/usr/bin/env python3
"""Add or replace one text in both language files of a project.

    scripts/lang-add.py [--project Mosvantrel] [--section Misc] KEY "中文" "English"
    scripts/lang-add.py --section Visual --raw NMSP_Form_Button "中文" "English"

Without --raw the key gets the prefix of its section ("MSG_" in Misc, "NMSP_"
in Visual, "HNT_" in Hint, "APP_" in Title, "MNU_" in the two menu sections).
The Chinese text goes into <project>.Gbk, which stays GBK-encoded; the English
text into <project>.Eng (UTF-8). Every other line of the files is kept as it
is. Several developers run this at the same time, so each run holds a lock on
the language folder for its read-modify-write and replaces each file in one
rename.
"""

import argparse
import fcntl
import os
import sys
import tempfile

LANG_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "lang")

PREFIXES = {
    "misc": "MSG_",
    "visual": "NMSP_",
    "hint": "HNT_",
    "title": "APP_",
    "menuindex": "MNU_",
    "menunampspace": "MNU_",
}

# suffix -> (encoding, which of the two texts)
FILES = [("Gbk", "gbk", 0), ("Eng", "utf-8", 1)]


def section_name(line):
    s = line.strip()
    if s.startswith("[") and "]" in s:
        return s[1:s.index("]")].strip()
    return None


def key_name(line):
    s = line.strip()
    if not s or s.startswith(";") or s.startswith("[") or "=" not in s:
        return None
    return s.split("=", 1)[0].strip()


def ini_value(text):
    # The reader trims values and drops one pair of enclosing quotes, so a text
    # with blanks at either end, or itself quoted, is written inside quotes.
    if text != text.strip() or (len(text) >= 2 and text[0] == text[-1] and text[0] in "\"'"):
        return '"' + text + '"'
    return text


def put(lines, section, key, value, newline):
    """Replaces the first `key` of the first `section` (names case-insensitive,
    as the reader matches them) or appends it to that section, or appends the
    section at the end."""
    entry = key + "=" + ini_value(value) + newline
    start = None
    for i, line in enumerate(lines):
        name = section_name(line)
        if start is None:
            if name is not None and name.lower() == section.lower():
                start = i
            continue
        if name is not None:
            break
        k = key_name(line)
        if k is not None and k.lower() == key.lower():
            lines[i] = entry
            return
    if start is None:
        if lines and not lines[-1].endswith(("\n", "\r")):
            lines[-1] += newline
        if lines and lines[-1].strip():
            lines.append(newline)
        lines.extend(["[" + section + "]" + newline, entry])
        return
    # After the section's last non-blank line.
    end = start + 1
    last = start
    while end < len(lines) and section_name(lines[end]) is None:
        if lines[end].strip():
            last = end
        end += 1
    if not lines[last].endswith(("\n", "\r")):
        lines[last] += newline
    lines.insert(last + 1, entry)


def update(path, encoding, section, key, value):
    if os.path.exists(path):
        with open(path, "rb") as f:
            data = f.read()
        text = data.decode(encoding)
    else:
        text = ""
    newline = "\r\n" if "\r\n" in text else "\n"
    lines = text.splitlines(keepends=True)
    put(lines, section, key, value, newline)
    out = "".join(lines).encode(encoding)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".lang-add-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(out)
        os.chmod(tmp, 0o644)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def main():
    p = argparse.ArgumentParser(description="Add or replace a text in both language files.")
    p.add_argument("--project", default="Mosvantrel")
    p.add_argument("--section", default="Misc")
    p.add_argument("--raw", action="store_true", help="KEY is the full key name (no section prefix)")
    p.add_argument("--dir", default=LANG_DIR, help="language folder (default: data/lang)")
    p.add_argument("key")
    p.add_argument("chinese")
    p.add_argument("english")
    a = p.parse_args()

    key = a.key.strip()
    if not a.raw:
        prefix = PREFIXES.get(a.section.lower())
        if prefix is None:
            p.error("section %s has no key prefix; give the full key with --raw" % a.section)
        if not key.upper().startswith(prefix):
            key = prefix + key
    for text in (key, a.section, a.chinese, a.english):
        if "\r" in text or "\n" in text:
            p.error("a key or text must be one line; write a paragraph break as the four characters \\n\\n")
    if not key or "=" in key or key.startswith(("[", ";")):
        p.error("bad key name: %r" % key)
    try:
        a.chinese.encode("gbk")
    except UnicodeEncodeError as e:
        p.error("the Chinese text has a character GBK cannot hold: %s" % e)

    os.makedirs(a.dir, exist_ok=True)
    # The lock is taken on the folder itself, so no lock file is left behind.
    lock = os.open(a.dir, os.O_RDONLY)
    try:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for suffix, encoding, which in FILES:
            path = os.path.join(a.dir, a.project + "." + suffix)
            update(path, encoding, a.section, key, (a.chinese, a.english)[which])
    finally:
        os.close(lock)
    print("%s [%s] %s" % (a.project, a.section, key))
    return 0


if __name__ == "__main__":
    sys.exit(main())
