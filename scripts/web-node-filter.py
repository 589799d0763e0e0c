#!/usr/bin/env python3
"""Prints the gtest filter that leaves out, under node, the tests needing what a WebAssembly
program there does not have: a child process (the game's own program), a window, fork, a thread,
the capture of the process's standard output or error (file-descriptor redirection), or a named
pipe (node's file system has none).

A test is left out when its body, or a function of its file or of a test header that its body
calls, uses one of those; every test of tests/window/ and of a file built on the program-process helpers is too.
Usage: web-node-filter.py TESTS_DIR
"""
import pathlib
import re
import sys

MARKERS = re.compile(r"\bfork\s*\(|\bpopen\s*\(|std::j?thread\b|std::async\b|\btest::ProgramPath\b|"
                     r"\bwaitpid\s*\(|\bkill\s*\(|posix_spawn|std::system\s*\(|CaptureStd(err|out)\b|"
                     r"Window::Open\b|xvfb")
# Files whose fixtures make named pipes for their tests (node's file system has none).
WHOLE_FILE_MARKERS = re.compile(r"\bmkfifo\s*\(")
WHOLE_FILE = re.compile(r'#include "(app/ProgramProcess|window/DisplaySupport|window/WindowedEngine)\.h"')
TEST = re.compile(r"^(TEST|TEST_F|TEST_P|TYPED_TEST)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)", re.M)
# A function definition, at the top level or a class's member (its closing brace is indented as
# its first line); not a statement such as if (...) {.
FUNCTION = re.compile(r"^(?P<indent>[ \t]*)(?!(?:if|for|while|switch|catch|return|else)\b)"
                      r"[\w:<>,\*&][\w:<>,\t \*&]*?\b(\w+)\s*\((?:[^;{}]|\{\})*\)\s*(const\s*)?(override\s*)?\{", re.M)
KEYWORDS = {"if", "for", "while", "switch", "catch", "TEST", "TEST_F", "TEST_P", "TYPED_TEST"}


def bodies(text, pattern):
    """(match, body) for each match of pattern, up to its closing brace."""
    matches = list(pattern.finditer(text))
    for i, m in enumerate(matches):
        indent = m.groupdict().get("indent") or ""
        close = text.find("\n" + indent + "}", m.end())  # the definition's own closing brace
        yield m, text[m.end():close if close >= 0 else len(text)]


def main():
    root = pathlib.Path(sys.argv[1])
    excluded = []
    # Helpers of the shared test headers (a child process that drops its rights, for one).
    shared = set()
    for header in root.rglob("*.h"):
        shared |= {m.group(2) for m, body in bodies(header.read_text(), FUNCTION)
                   if m.group(2) not in KEYWORDS and MARKERS.search(body)}
    for path in sorted(root.rglob("*.cpp")):
        text = path.read_text()
        whole = (path.parts[len(root.parts)] == "window" or WHOLE_FILE.search(text)
                 or WHOLE_FILE_MARKERS.search(text))
        helpers = {m.group(2) for m, body in bodies(text, FUNCTION)
                   if m.group(2) not in KEYWORDS and MARKERS.search(body)}
        helpers |= shared
        for m, body in bodies(text, TEST):
            uses = MARKERS.search(body) or any(re.search(r"\b%s\s*\(" % re.escape(h), body) for h in helpers)
            if whole or uses:
                suite, name = m.group(2), m.group(3)
                pattern = f"{suite}.{name}"
                if m.group(1) == "TEST_P":
                    pattern = f"*/{suite}.{name}/*"
                excluded.append(pattern)
    print("-" + ":".join(excluded))


if __name__ == "__main__":
    main()
