#!/usr/bin/env python3
"""Checks that the documents still tell the truth about the repository.

Usage: check-docs.py [SOURCE_DIR]   (the checkout this script lies in if not given)

- Every relative link and picture in README.md and docs/*.md leads to a file
  or folder that exists, and a link to a heading (FILE.md#heading) to a
  heading that the file has.
- The two commands that the README gives first, within its first 30 lines,
  are the ones the project runs: scripts/run-tests is what .ci/run executes,
  and scripts/run-editor exists and may be executed.
- The README's list of error messages, the manual page's and the code's are
  the same messages.

Prints every fault it finds, one a line, and exits 1 if there was any.
"""
import os
import re
import shlex
import sys

FIRST_LINES = 30


def read(root, name):
    with open(os.path.join(root, name), encoding="utf-8") as f:
        return f.read()


def without_code(markdown):
    """The text with fenced blocks and inline code blanked out, line for line,
    so that a link shown as code is not taken for a link."""
    lines, fenced = [], False
    for line in markdown.split("\n"):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            lines.append("")
        else:
            lines.append("" if fenced else re.sub(r"`[^`]*`", "``", line))
    return "\n".join(lines)


def heading_anchors(markdown):
    """The anchors that GitHub gives the file's headings."""
    anchors, seen = set(), {}
    for line in without_code(markdown).split("\n"):
        match = re.match(r"#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not match:
            continue
        slug = re.sub(r"[^\w\- ]", "", match.group(1).replace("``", "").lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        anchors.add(slug if count == 0 else f"{slug}-{count}")
    return anchors


# [text](target), ![alt](target "title"), and [name]: target definitions.
INLINE_LINK = re.compile(r"\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
DEFINED_LINK = re.compile(r"^\s*\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)", re.MULTILINE)


def link_faults(root, document):
    text = read(root, document)
    plain = without_code(text)
    targets = INLINE_LINK.findall(plain) + DEFINED_LINK.findall(plain)
    faults = []
    for target in targets:
        if re.match(r"[a-zA-Z][a-zA-Z0-9+.-]*:", target):
            continue  # a web address or mail, not a file of ours
        path, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(document), path)) if path else document
        if not os.path.exists(os.path.join(root, linked)):
            faults.append(f"{document}: link to {target}: {linked} does not exist")
            continue
        if anchor and linked.endswith(".md") and anchor not in heading_anchors(read(root, linked)):
            faults.append(f"{document}: link to {target}: {linked} has no heading #{anchor}")
    return faults, len(targets)


def first_commands(root):
    """The commands of the README's first shell block, each with the line it
    stands on, comments left out."""
    lines = read(root, "README.md").split("\n")
    commands, inside = [], False
    for number, line in enumerate(lines, start=1):
        if line.startswith("```"):
            if inside:
                break
            inside = True
            continue
        if inside:
            command = line.split("#", 1)[0].strip()
            if command:
                commands.append((command, number))
    return commands


def ci_command(root):
    """What .ci/run finally executes."""
    for line in read(root, ".ci/run").split("\n"):
        try:
            words = shlex.split(line, comments=True)
        except ValueError:
            continue  # a line that is not one command, such as a quote running on
        if words and words[0] == "exec":
            return " ".join(words[1:])
    return None


def is_ci_command(root, command):
    executed = ci_command(root)
    if executed == command:
        return None
    return f".ci/run executes {executed!r}, not {command!r}"


def is_executable_script(root, command):
    path = os.path.join(root, command)
    if not os.path.isfile(path):
        return f"{command} does not exist"
    if not os.access(path, os.X_OK):
        return f"{command} may not be executed"
    return None


# The README's two commands, and what makes each the project's own.
COMMANDS = [
    ("scripts/run-editor", is_executable_script),
    ("scripts/run-tests", is_ci_command),
]


def command_faults(root):
    given = dict(first_commands(root))
    faults = []
    for command, check in COMMANDS:
        if command not in given:
            faults.append(f"README.md: its first shell block does not give {command}")
            continue
        if given[command] > FIRST_LINES:
            faults.append(f"README.md: {command} is on line {given[command]}, "
                          f"not within the first {FIRST_LINES}")
        fault = check(root, command)
        if fault:
            faults.append(f"README.md: {command}: {fault}")
    return faults


def roff_words(line):
    """A roff request's arguments as printed: .B and .I join them with spaces,
    .BI and the other alternating fonts without."""
    request, _, rest = line.partition(" ")
    words = shlex.split(rest.replace("\\-", "-"))
    return (" " if request in (".B", ".I") else "").join(words)


def manual_messages(root):
    """The messages that the manual page's DIAGNOSTICS section lists, each the
    tag of a .TP paragraph."""
    lines = read(root, "desktop/tank-map-editor.1.in").split("\n")
    messages, in_section = [], False
    for previous, line in zip([""] + lines, lines):
        if line.startswith(".SH"):
            in_section = line.split(None, 1)[1:] == ["DIAGNOSTICS"]
        elif in_section and previous == ".TP":
            messages.append(roff_words(line))
    return messages


def readme_messages(root):
    """The bold openings of the bullets in the README's section on a failed
    save."""
    messages, in_section = [], False
    for line in without_code(read(root, "README.md")).split("\n"):
        if line.startswith("#"):
            in_section = "save fails" in line.lower()
        elif in_section:
            match = re.match(r"- \*\*(.+?)\*\*", line)
            if match:
                messages.append(match.group(1))
    return messages


def code_messages(root):
    """The error box's messages as platform/InOutErrorText.cpp makes them: its
    words, and "I/O error " followed by the number, which the documents call
    N; the error box ends each with a full stop."""
    source = read(root, "platform/InOutErrorText.cpp")
    words = re.findall(r'return\s+"([^"]+)"\s*;', source)
    numbered = re.findall(r'return\s+"([^"]+)"\s*\+\s*std::to_string', source)
    return [text + "." for text in words] + [text.rstrip() + " N." for text in numbered]


# The places that list the error messages; each must list what the others do.
MESSAGE_LISTS = [
    ("desktop/tank-map-editor.1.in (DIAGNOSTICS)", manual_messages),
    ("README.md (When a save fails)", readme_messages),
    ("platform/InOutErrorText.cpp", code_messages),
]


def message_faults(root):
    found = [(place, set(messages(root))) for place, messages in MESSAGE_LISTS]
    faults = [f"{place}: lists no error message" for place, messages in found if not messages]
    everything = set().union(*(messages for _, messages in found))
    for place, messages in found:
        for missing in sorted(everything - messages):
            others = [other for other, theirs in found if missing in theirs]
            faults.append(f"{place}: does not list {missing!r}, which {', '.join(others)} lists")
    return faults, len(everything)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", ".."))
    documents = ["README.md"] + sorted(
        os.path.join("docs", name) for name in os.listdir(os.path.join(root, "docs"))
        if name.endswith(".md"))
    faults, links = [], 0
    for document in documents:
        found, count = link_faults(root, document)
        faults += found
        links += count
    faults += command_faults(root)
    found, messages = message_faults(root)
    faults += found
    for fault in faults:
        print(f"check-docs: {fault}")
    if faults:
        print(f"check-docs: FAILED: {len(faults)} fault{'' if len(faults) == 1 else 's'}")
        return 1
    print(f"check-docs: {links} links in {len(documents)} documents, "
          f"{len(COMMANDS)} commands, {messages} error messages: all as the files say")
    return 0


if __name__ == "__main__":
    sys.exit(main())
