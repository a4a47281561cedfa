#!/usr/bin/env python3
"""Level generator and renderer.

Source form (tools/levels/src/<level>.json), one file per level:

    {"name": "L5", "hand": false, "seed": 5, "mode": 0,
     "room": [["Ben", "Cara", "#"], ["Dan", "-", "Finn"]],
     "prefilled": ["Cara"],
     "facts": [["left_of", "Ben", "Cara"], ["top_row", "Dan"]],
     "cast": {"Ben": {"sprite": "Character/NorChar/Ben", "name": "CharName_Ben"}, ...}}

`room` lists the rows from top to bottom; every cell is a column of the board: a character's
code name (also the name of its portrait sprite), "#" for a trap seat (an empty seat no one
belongs to) or "-" for no seat. Characters not in `prefilled` are the seats to fill. Each fact is
a kind of clue_templates.json followed by the characters it names; it is one clue. `cast` gives
each character's portrait sprite (the seat's avatar sprite carries the code name; a missing
picture falls back as the sprite loader does) and its name row in the main table; the script
fills it in.

    python3 tools/levels/gen.py            # builds the missing generated sources, renders all
    python3 tools/levels/gen.py --regen    # builds every generated source again from its seed

Generated sources come from a room, a cast and a seed: facts true of the seating are added, each
ruling out a second seating the solver found, until the seating is unique; then every fact whose
removal keeps it unique is removed, and the level's distractor facts are added back. Hand-made
sources ("hand": true) are only checked. Rendering writes assets/Level/L<n>.json,
assets/Stories/<story>.json and the clue rows of assets/Localization_Clue.csv, and the cast's
name rows (CharName_<code>) of assets/Localization.csv. The game's test suite checks the shipped
assets again on its own; this script's checks only keep a broken level from being written.
"""

import csv
import io
import json
import random
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOLS = ROOT / "tools" / "levels"
SRC = TOOLS / "src"
ASSETS = ROOT / "assets"
TEMPLATES = json.loads((TOOLS / "clue_templates.json").read_text(encoding="utf-8"))
LANGUAGES = list(TEMPLATES["languages"].keys())
SPACING = 1.5

# Campaign cast from level 5 on (consonant first letters keep the French and Spanish templates
# free of elision: "de Ben", "y Cara").
CAMPAIGN_CAST = ["Ben", "Cara", "Dan", "Finn", "Gina", "Jack", "Kira", "Leo", "Mia", "Noah", "Paul",
                 "Rosa", "Sam", "Tina", "Vera", "Will", "Zoe", "Luca", "Nora", "Max", "Lily", "Theo",
                 "Ruby", "Jonas", "Sofia"]
STORY_CAST = {
    "S1": ["Basil", "Fern", "Holly", "Rowan", "Sage", "Willow", "Juniper", "Maple", "Clover", "Poppy",
           "Reed", "Laurel", "Thorn", "Daisy"],
    "S2": ["Marco", "Paola", "Dario", "Lucia", "Bruno", "Greta", "Nico", "Vito", "Carla", "Pietro",
           "Serena", "Tullio", "Franca", "Gino"],
    "S3": ["Kenji", "Yumi", "Daiki", "Sora", "Haru", "Rin", "Taro", "Mei", "Nami", "Ren", "Kaito",
           "Miko", "Toshi", "Hana"],
    "S4": ["Bjorn", "Freya", "Sven", "Liv", "Gunnar", "Sigrid", "Tove", "Nils", "Runa", "Karl", "Dagny",
           "Harald", "Maja", "Leif"],
}
STORY_UNLOCK = {"S1": 8, "S2": 15, "S3": 25, "S4": 40}


# ---------------------------------------------------------------- board

class Board:
    """Seats of a room as (row, col); rows top to bottom, columns left to right."""

    def __init__(self, room):
        self.rows = len(room)
        self.cols = max(len(r) for r in room)
        self.cells = {}
        for r, row in enumerate(room):
            for c, cell in enumerate(row):
                if cell != "-":
                    self.cells[(r, c)] = cell
        self.row_ends = {}
        for r in range(self.rows):
            cs = sorted(c for (rr, c) in self.cells if rr == r)
            if cs:
                self.row_ends[r] = (cs[0], cs[-1])

    def seat(self, r, c):
        return (r, c) in self.cells

    def adjacent(self, a, b):
        return a[0] == b[0] and abs(a[1] - b[1]) == 1

    def holds(self, fact, pos):
        kind, who = fact[0], fact[1:]
        p = [pos[w] for w in who]
        if kind == "left_of":
            return p[0][0] == p[1][0] and p[0][1] == p[1][1] - 1
        if kind == "right_of":
            return p[0][0] == p[1][0] and p[0][1] == p[1][1] + 1
        if kind == "next_to":
            return self.adjacent(p[0], p[1])
        if kind == "not_next_to":
            return not self.adjacent(p[0], p[1])
        if kind == "between":
            return (self.adjacent(p[0], p[1]) and self.adjacent(p[0], p[2]) and p[1] != p[2])
        if kind == "row_end":
            return p[0][1] in self.row_ends[p[0][0]]
        if kind == "top_row":
            return p[0][0] == 0
        if kind == "bottom_row":
            return p[0][0] == self.rows - 1
        if kind == "middle_row":
            return self.rows == 3 and p[0][0] == 1
        if kind == "same_row":
            return p[0][0] == p[1][0]
        if kind == "above":
            return p[0][1] == p[1][1] and p[0][0] == p[1][0] - 1
        if kind == "corner":
            return p[0][0] in (0, self.rows - 1) and p[0][1] in self.row_ends[p[0][0]]
        raise ValueError("unknown fact kind " + kind)


def solve(board, fixed, movers, empty_seats, facts, limit=2):
    """Every seating (up to `limit`) of `movers` on distinct `empty_seats` that satisfies `facts`."""
    order = sorted(movers, key=lambda m: -sum(m in f[1:] for f in facts))
    index = {m: i for i, m in enumerate(order)}
    due = [[] for _ in order]
    for f in facts:
        last = max((index[w] for w in f[1:] if w in index), default=-1)
        if last >= 0:
            due[last].append(f)
    pos = dict(fixed)
    used = set()
    found = []

    def step(i):
        if len(found) >= limit:
            return
        if i == len(order):
            found.append({m: pos[m] for m in order})
            return
        m = order[i]
        for s in empty_seats:
            if s in used:
                continue
            pos[m] = s
            if all(board.holds(f, pos) for f in due[i]):
                used.add(s)
                step(i + 1)
                used.discard(s)
            del pos[m]

    step(0)
    return found


class Level:
    def __init__(self, src):
        self.src = src
        self.board = Board(src["room"])
        self.pos = {}
        self.traps = []
        for p, cell in sorted(self.board.cells.items()):
            if cell == "#":
                self.traps.append(p)
            else:
                self.pos[cell] = p
        self.prefilled = set(src["prefilled"])
        self.movers = [c for c in self.pos if c not in self.prefilled]
        self.empty_seats = sorted([self.pos[m] for m in self.movers] + self.traps)
        self.fixed = {c: self.pos[c] for c in self.prefilled}

    def solutions(self, facts, limit=2):
        return solve(self.board, self.fixed, self.movers, self.empty_seats, facts, limit)

    def unique(self, facts):
        return len(self.solutions(facts)) == 1

    def true_facts(self, kinds):
        """Every fact of `kinds` true of the seating that names at least one seat to fill."""
        names = list(self.pos)
        out = []
        for kind in kinds:
            arity = TEMPLATES["kinds"][kind]
            if kind == "middle_row" and self.board.rows != 3:
                continue
            if kind == "corner" and self.board.rows == 1:
                continue
            if kind in ("top_row", "bottom_row") and self.board.rows == 1:
                continue
            if arity == 1:
                cands = [[kind, a] for a in names]
            elif arity == 2:
                cands = [[kind, a, b] for a in names for b in names if a != b]
                if kind in ("next_to", "not_next_to", "same_row"):
                    cands = [f for f in cands if f[1] < f[2]]
            else:
                cands = [[kind, a, b, c] for a in names for b in names for c in names
                         if len({a, b, c}) == 3 and b < c]
            for f in cands:
                if any(w in self.movers for w in f[1:]) and self.board.holds(f, self.pos):
                    out.append(f)
        return out


# ---------------------------------------------------------------- generation

DIRECT = ["left_of", "right_of", "row_end", "top_row", "bottom_row", "middle_row", "next_to"]
INDIRECT = ["same_row", "above", "corner", "not_next_to", "between"]


ROOMS = [(1, 4), (2, 3), (2, 4), (3, 3), (2, 5), (3, 4), (3, 5), (3, 6)]
TIER_ENDS = [8, 15, 25, 35, 50, 70, 85]


def campaign_plan(n, mode):
    """Room size, traps, prefilled seats, fact kinds and distractors of campaign level `n`."""
    tier = next((i for i, end in enumerate(TIER_ENDS) if n <= end), len(TIER_ENDS))
    rows, cols = ROOMS[min(tier + (1 if mode else 0), len(ROOMS) - 1)]
    seats = rows * cols
    traps = (1 if n > 30 else 0) + mode
    prefilled = max(1, round(seats * (0.36 - 0.16 * n / 100)) - 2 * mode)
    kinds = list(DIRECT)
    if n >= 10:
        kinds += ["same_row", "above", "corner"]
    if n >= 20 or mode:
        kinds += ["not_next_to", "between"]
    weights = {k: 3.0 if k in DIRECT else 1.0 for k in kinds}
    if mode:
        for k in kinds:
            weights[k] = (1.0 if k in DIRECT else 4.0 + 2 * mode)
    distractors = (0 if n < 20 else 1 + n // 50) + mode
    return dict(rows=rows, cols=cols, traps=traps, prefilled=prefilled, weights=weights,
                distractors=distractors)


def story_plan(story, part):
    base = STORY_UNLOCK[story] + 3 * part
    plan = campaign_plan(base, 1 if part >= 3 else 0)
    return plan


def build(name, plan, cast_pool, seed):
    rng = random.Random(seed)
    rows, cols = plan["rows"], plan["cols"]
    cells = [(r, c) for r in range(rows) for c in range(cols)]
    n_chars = rows * cols - plan["traps"]
    for _attempt in range(200):
        cast = rng.sample(cast_pool, n_chars)
        spots = cells[:]
        rng.shuffle(spots)
        room = [["#"] * cols for _ in range(rows)]
        for who, (r, c) in zip(cast, spots):
            room[r][c] = who
        prefilled = rng.sample(cast, plan["prefilled"])
        src = {"name": name, "hand": False, "seed": seed, "room": room, "prefilled": sorted(prefilled),
               "facts": []}
        level = Level(src)
        kinds = list(plan["weights"])
        pool = level.true_facts(kinds)
        facts = []
        while True:
            sols = level.solutions(facts)
            if len(sols) == 1:
                break
            other = next(s for s in sols if any(s[m] != level.pos[m] for m in level.movers))
            cands = [f for f in pool if f not in facts and not level.board.holds(f, {**level.pos, **other})]
            if not cands:
                break
            facts.append(rng.choices(cands, [plan["weights"][f[0]] for f in cands])[0])
        if not level.unique(facts):
            continue
        order = facts[:]
        rng.shuffle(order)
        for f in order:
            rest = [g for g in facts if g is not f]
            if level.unique(rest):
                facts = rest
        # Every seat to fill is named by some clue, so that its card is dealt.
        for m in level.movers:
            if not any(m in f[1:] for f in facts):
                named = [f for f in pool if m in f[1:] and f not in facts]
                facts.append(rng.choices(named, [plan["weights"][f[0]] for f in named])[0])
        spare = [f for f in pool if f not in facts and f[0] in INDIRECT + ["same_row"]]
        rng.shuffle(spare)
        facts += spare[:plan["distractors"]]
        rng.shuffle(facts)
        src["facts"] = facts
        return src
    raise RuntimeError(name + ": no unique level from seed %d" % seed)


def dump_source(src):
    """The source form as text: one line per row of the room, per fact and per cast member."""
    def one(v):
        return json.dumps(v, ensure_ascii=False)
    lines = []
    for key, value in src.items():
        if isinstance(value, list) and value and isinstance(value[0], list):
            body = ",\n".join("  " + one(v) for v in value)
            lines.append(' %s: [\n%s\n ]' % (one(key), body))
        elif isinstance(value, dict) and value:
            body = ",\n".join("  %s: %s" % (one(k), one(v)) for k, v in value.items())
            lines.append(' %s: {\n%s\n }' % (one(key), body))
        else:
            lines.append(" %s: %s" % (one(key), one(value)))
    return "{\n" + ",\n".join(lines) + "\n}\n"


def campaign_modes():
    other = json.loads((ASSETS / "Configs" / "OtherConfig.json").read_text(encoding="utf-8"))
    return other["LevelsMode"], other["LevelMax"]


def stories():
    configs = json.loads((ASSETS / "Configs" / "StoryConfigs.json").read_text(encoding="utf-8"))
    out = []
    for key, story in configs.items():
        if story.get("ComingSoon", 0) == 0:
            for part, short in enumerate(story["CheckList"]):
                out.append((key, part, short))
    return out


# ---------------------------------------------------------------- rendering

def markup(who, level):
    tag = "nameClue" if who in level.prefilled else "name"
    return "<link=%s><%s=%s></link>" % (who, tag, who)


def render(fact, level, language):
    text = TEMPLATES["languages"][language][fact[0]]
    for i, who in enumerate(fact[1:]):
        text = text.replace("{%d}" % i, markup(who, level))
    return text


def check(level):
    name = level.src["name"]
    for f in level.src["facts"]:
        if f[0] not in TEMPLATES["kinds"] or len(f) != 1 + TEMPLATES["kinds"][f[0]]:
            raise SystemExit("%s: malformed fact %s" % (name, f))
        if not level.board.holds(f, level.pos):
            raise SystemExit("%s: fact %s is false of the seating" % (name, f))
        for lang in ("French", "Spanish"):
            if re.search(r"\b(de|que|y) <link=[AEIOUaeiou]", render(f, level, lang)):
                raise SystemExit("%s: %s needs elision in %s" % (name, f, lang))
    sols = level.solutions(level.src["facts"])
    if len(sols) != 1:
        raise SystemExit("%s: %d seatings satisfy the facts: %s" % (name, len(sols), sols))
    for m in level.movers:
        if not any(m in f[1:] for f in level.src["facts"]):
            raise SystemExit("%s: no clue names %s" % (name, m))


def level_json(level, clue_json):
    b = level.board
    seats = []
    for (r, c), cell in sorted(b.cells.items()):
        who = "" if cell == "#" else cell
        seats.append({"name": "Seat_%d_%d" % (r + 1, c + 1),
                      "x": round((c - (b.cols - 1) / 2) * SPACING, 3),
                      "y": round(((b.rows - 1) / 2 - r) * SPACING, 3),
                      "character": who,
                      "isEmpty": who == "" or who not in level.prefilled})
    return {"intervalTriggerRelax": 5, "ClueJSON": clue_json,
            "emojiCorrect": ["Correct_Emoji_1", "Correct_Emoji_2", "Correct_Emoji_3"],
            "emojiWrong": ["Wrong_Emoji_1", "Wrong_Emoji_2"],
            "seats": seats, "facts": level.src["facts"]}


def clue_entry(level, language):
    entry = {"LevelPref": level.src["name"], "Clues": [render(f, level, language) for f in level.src["facts"]]}
    return json.dumps(entry, ensure_ascii=False, separators=(",", ":"))


def write_table(path, header, rows, owned):
    """Rewrites `path` keeping its rows that `owned` does not claim, then `rows` in order."""
    kept = []
    if path.exists():
        with path.open(encoding="utf-8", newline="") as f:
            table = list(csv.reader(f))
        header = table[0]
        kept = [r for r in table[1:] if r and not owned(r[0])]
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n")
    w.writerow(header)
    w.writerows(kept)
    w.writerows(rows)
    path.write_text(out.getvalue(), encoding="utf-8")


def main(argv):
    regen = "--regen" in argv
    SRC.mkdir(parents=True, exist_ok=True)
    modes, level_max = campaign_modes()
    wanted = [("L%d" % n, "Level/L%d" % n, n) for n in range(1, level_max + 1)]
    wanted += [(short, "Stories/" + short, (story, part)) for story, part, short in stories()]
    levels = []
    for name, asset, key in wanted:
        path = SRC / (name + ".json")
        src = json.loads(path.read_text(encoding="utf-8")) if path.exists() else None
        if src is None or (regen and not src.get("hand")):
            if isinstance(key, int):
                mode = modes[key - 1]
                src = build(name, campaign_plan(key, mode), CAMPAIGN_CAST, seed=key)
            else:
                story, part = key
                mode = 1 if part >= 3 else 0
                src = build(name, story_plan(story, part), STORY_CAST[story], seed=1000 + 10 * int(story[1:]) + part)
            src["mode"] = mode
            path.write_text(dump_source(src), encoding="utf-8")
        folder = "Character/NorChar/" if isinstance(key, int) else "Character/StoryChar/"
        cast = {who: {"sprite": folder + who, "name": "CharName_" + who}
                for row in src["room"] for who in row if who not in ("#", "-")}
        src["cast"] = cast
        if path.read_text(encoding="utf-8") != dump_source(src):
            path.write_text(dump_source(src), encoding="utf-8")
        level = Level(src)
        check(level)
        levels.append((asset, level))
    clue_rows, names = [], {}
    for asset, level in levels:
        texts = [clue_entry(level, lang) for lang in LANGUAGES]
        clue_rows.append(["Clue_" + level.src["name"]] + texts)
        out = ASSETS / (asset + ".json")
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(json.dumps(level_json(level, texts[0]), ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
        for who in level.pos:
            names[who] = True
    header = ["KEY"] + LANGUAGES
    write_table(ASSETS / "Localization_Clue.csv", header, clue_rows,
                lambda k: re.fullmatch(r"Clue_(L\d+|S\d+_\d+)", k) is not None)
    write_table(ASSETS / "Localization.csv", header,
                [["CharName_" + w, w] + [""] * (len(LANGUAGES) - 1) for w in sorted(names)],
                lambda k: k.startswith("CharName_"))
    for asset, level in levels:
        f = level.src["facts"]
        print("%-16s mode %d  %2d to fill  %d traps  %2d clues" % (
            asset, level.src.get("mode", 0), len(level.movers), len(level.traps), len(f)))


if __name__ == "__main__":
    main(sys.argv[1:])
