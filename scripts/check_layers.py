#!/usr/bin/env python3
"""Checks every include and link of the tree against the layer tables of docs/layers.md.

Usage: check_layers.py [root]   (root defaults to the repository this script lives in)

The checked folders are the top-level folders with a CMakeLists.txt, except tests/ and bench/.
Fails (exit 1) on a source file that no unit owns, on an `#include "..."` of a file owned by a
unit the including file's unit may not use, and on a target that links such a unit.
"""
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hpp", ".inl"}
OUTSIDE_THE_STACK = {"tests", "bench"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
CMAKE_CALL = re.compile(r"\b(set|list|zg_module|zg_game_module|target_link_libraries)\s*\(")
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "PUBLIC_DEPS", "PRIVATE_DEPS", "DEPS"}


def table_rows(text, block):
    """The rows of the fenced block ```<block>, split into words, without comments."""
    rows, inside = [], False
    for line in text.splitlines():
        line = line.strip()
        if line == "```" + block:
            inside = True
        elif inside and line.startswith("```"):
            inside = False
        elif inside:
            words = line.split("#", 1)[0].split()
            if words:
                rows.append(words)
    return rows


def pattern_regex(pattern):
    """An owners pattern as a regular expression over a path from the root."""
    regex = re.escape(pattern).replace(r"\*", "[^/]*")
    return re.compile("^" + regex + ("" if pattern.endswith("/") else "$"))


class Layers:
    def __init__(self, doc):
        text = doc.read_text()
        self.units, self.allowed, tests_only = [], {}, set()
        for unit, *rule in table_rows(text, "layers"):
            allowed = set()
            for word in rule:
                if word == "below":
                    allowed |= set(self.units)
                elif word == "engine":
                    allowed |= {u for u in self.units if u.startswith("engine_")}
                elif word == "tests-only":
                    tests_only.add(unit)
                elif word.startswith("-"):
                    allowed.discard(word[1:])
                elif word != "nothing":
                    sys.exit(f"{doc}: unit {unit}: unknown rule word '{word}'")
            self.units.append(unit)
            self.allowed[unit] = allowed
        for allowed in self.allowed.values():
            allowed -= tests_only
        self.tests_only = tests_only
        self.owners = []
        for pattern, unit in table_rows(text, "owners"):
            if unit not in self.allowed:
                sys.exit(f"{doc}: the owners table gives {pattern} to {unit}, which the layers table lacks")
            self.owners.append((pattern_regex(pattern), unit))
        if not self.units or not self.owners:
            sys.exit(f"{doc}: no layers or no owners table")

    def owner(self, path):
        return next((unit for regex, unit in self.owners if regex.match(path)), None)

    def why_not(self, user, used):
        """Why `user` may not use `used`, or None when it may."""
        if user == used or used in self.allowed[user]:
            return None
        if used in self.tests_only:
            return f"{used} is for tests only"
        if self.units.index(used) > self.units.index(user):
            return f"{used} is above {user}"
        return f"the row of {user} does not allow {used}"


def checked_files(root):
    for top in sorted(root.iterdir()):
        if top.is_dir() and top.name not in OUTSIDE_THE_STACK and (top / "CMakeLists.txt").exists():
            yield from sorted(p for p in top.rglob("*") if p.is_file())


def resolve_include(root, source, name):
    """The file an include names, as a path from the root; None for a header outside the tree."""
    candidates = [source.parent / name, root / name]
    parts = name.split("/")
    if len(parts) > 2 and parts[0] == "engine":
        candidates.append(root / "engine" / parts[1] / "include" / name)
    rel = source.relative_to(root).parts
    if len(rel) > 2 and rel[0] == "engine":
        candidates.append(root / "engine" / rel[1] / "src" / name)
    for candidate in candidates:
        if candidate.is_file() and candidate.resolve().is_relative_to(root):
            return candidate.resolve().relative_to(root).as_posix()
    return None


def check_includes(root, layers, sources):
    errors = []
    for source, unit in sources.items():
        path = source.relative_to(root).as_posix()
        text = source.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            target = resolve_include(root, source, match.group(1))
            used = layers.owner(target) if target else None
            reason = used and layers.why_not(unit, used)
            if reason:
                line = text.count("\n", 0, match.start()) + 1
                errors.append(f'{path}:{line}: includes "{match.group(1)}" ({unit} -> {used}): {reason}')
    return errors


def cmake_calls(text):
    """(command, words) of the calls that define targets, variables and links."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in CMAKE_CALL.finditer(text):
        depth, end = 1, match.end()
        while depth and end < len(text):
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        yield match.group(1), text[match.end() : end - 1].split()


def link_deps(command, words):
    """The libraries a target-linking call names (a module's sources come before its deps)."""
    if command == "zg_module":
        keys = [i for i, word in enumerate(words) if word in ("PUBLIC_DEPS", "PRIVATE_DEPS")]
        words = words[keys[0] :] if keys else []
    return [word for word in words if word not in LINK_KEYWORDS]


def check_links(root, layers):
    errors = []
    for cmake in (f for f in checked_files(root) if f.name == "CMakeLists.txt"):
        path = cmake.relative_to(root).as_posix()
        variables = {}

        def expand(words):
            return [w for word in words for w in (variables.get(word[2:-1], []) if word.startswith("${") else [word])]

        for command, words in cmake_calls(cmake.read_text()):
            if not words:
                continue
            if command == "set":
                variables[words[0]] = expand(words[1:])
            elif command == "list" and len(words) > 1 and words[0] == "APPEND":
                variables.setdefault(words[1], []).extend(expand(words[2:]))
            elif command in ("zg_module", "zg_game_module", "target_link_libraries"):
                target = words[0]
                user = target if target in layers.allowed else layers.owner(path)
                if user is None:
                    errors.append(f"{path}: {target} is no unit, and no unit owns its folder")
                    continue
                for dep in link_deps(command, expand(words[1:])):
                    reason = dep in layers.allowed and layers.why_not(user, dep)
                    if reason:
                        errors.append(f"{path}: {target} links {dep} ({user} -> {dep}): {reason}")
    return errors


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent).resolve()
    layers = Layers(root / "docs" / "layers.md")
    owned, errors = {}, []
    for source in (f for f in checked_files(root) if f.suffix in SOURCE_SUFFIXES):
        path = source.relative_to(root).as_posix()
        unit = layers.owner(path)
        if unit:
            owned[source] = unit
        else:
            errors.append(f"{path}: no unit of docs/layers.md owns this file")
    errors += check_includes(root, layers, owned)
    errors += check_links(root, layers)
    if errors:
        print("Edges against the layers of docs/layers.md:")
        print("\n".join("  " + e for e in errors))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
