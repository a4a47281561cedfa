#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/ as small WAV files and writes
assets/Audio/manifest.json with their lengths.

Tones and chords only (sine waves with short attack/decay envelopes), mono 16-bit at 22050 Hz,
deterministic, so running it again gives the same files; they are committed. The standard
library is enough: scripts/make-sounds.py.
"""
import json
import math
import pathlib
import struct
import wave

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
RATE = 22050


def note(name):
    """Frequency of a note such as 'C5' or 'F#4'."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4) - 9) / 12)


def tone(freqs, seconds, volume=0.5, attack=0.01, release=0.08, bend=0.0):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= min(1.0, (seconds - t) / release) if release > 0 else 1.0
        f_scale = 1 + bend * t / seconds
        v = sum(math.sin(2 * math.pi * f * f_scale * t) + 0.3 * math.sin(4 * math.pi * f * f_scale * t) for f in freqs)
        out.append(volume * env * v / (1.3 * len(freqs)))
    return out


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def melody(notes, beat, volume=0.35):
    return seq(*[tone([note(n) for n in chord.split("+")], beat * length, volume, 0.01, beat * 0.4)
                 for chord, length in notes])


def loop(chords, beat, bars):
    """A gentle looping bed: each chord held for a bar with a soft arpeggio above."""
    out = []
    for b in range(bars):
        chord = chords[b % len(chords)]
        pad = tone([note(n) for n in chord], beat * 4, 0.22, 0.15, 0.2)
        arp = seq(*[tone([note(chord[i % len(chord)][:-1] + str(int(chord[i % len(chord)][-1]) + 1))], beat / 2, 0.18,
                         0.005, beat / 3) for i in range(8)])
        out.extend(a + p for a, p in zip(arp + [0.0] * (len(pad) - len(arp)), pad))
    return out


SOUNDS = {
    "Sounds/Click": lambda: tone([note("A5")], 0.06, 0.5, 0.002, 0.04),
    "Sounds/Drag": lambda: tone([note("E5")], 0.09, 0.35, 0.005, 0.06, bend=0.3),
    "Sounds/Correct": lambda: melody([("C5+E5", 1), ("G5+C6", 2)], 0.08),
    "Sounds/Incorrect": lambda: melody([("D4+G#4", 1), ("C#4+G4", 2)], 0.1),
    "Sounds/PopupAppear": lambda: tone([note("G5"), note("D6")], 0.14, 0.3, 0.01, 0.1, bend=0.15),
    "Sounds/PopupClose": lambda: tone([note("D6"), note("G5")], 0.12, 0.3, 0.01, 0.1, bend=-0.15),
    "Sounds/Win": lambda: melody([("C5", 1), ("E5", 1), ("G5", 1), ("C5+E5+G5+C6", 4)], 0.11),
    "Sounds/Lose": lambda: melody([("G4", 1), ("F#4", 1), ("F4", 1), ("E4+A#3", 4)], 0.14),
    "Sounds/Reward": lambda: melody([("E5", 1), ("G5", 1), ("B5+E6", 3)], 0.07),
    "Music/Main": lambda: loop([["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]], 0.5, 8),
    "Music/Battle": lambda: loop([["A3", "C4", "E4"], ["F3", "A3", "C4"], ["D4", "F4", "A4"], ["E3", "G#3", "B3"]],
                                 0.375, 8),
}


def write(path, samples):
    file = ASSETS / (path + ".wav")
    file.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(file), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    return len(samples) / RATE


def main():
    manifest = {"clips": {}}
    for path, make in sorted(SOUNDS.items()):
        manifest["clips"][path] = {"length": round(write(path, make()), 4)}
    out = ASSETS / "Audio" / "manifest.json"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(manifest, indent=2, sort_keys=True) + "\n")
    print(f"{len(manifest['clips'])} clips written under {ASSETS}")


if __name__ == "__main__":
    main()
