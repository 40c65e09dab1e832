#!/usr/bin/env python3
"""Synthesise the two music loops as 16-bit mono WAV files (22050 Hz).
Deterministic: no randomness, so the same script always writes the same samples.
Usage: make_music.py OUT_DIR   (writes music_home.wav and music_play.wav)"""
import array
import math
import os
import sys
import wave

RATE = 22050
NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name):
    """'C5', 'F#4' -> Hz (A4 = 440)."""
    pitch, octave = name[:-1], int(name[-1])
    midi = 12 * (octave + 1) + NOTE[pitch]
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def render(total_beats, bpm, voices):
    spb = 60.0 / bpm
    n = int(round(total_beats * spb * RATE))
    buf = [0.0] * n
    for kind, gain, notes in voices:
        for (start, length, name) in notes:
            if name is None:
                continue
            f = freq(name)
            s0 = int(start * spb * RATE)
            dur = length * spb
            ns = int(dur * RATE)
            for k in range(ns):
                i = s0 + k
                if i >= n:
                    i -= n          # wrap note tails round so that the loop is seamless
                t = k / RATE
                if kind == "bell":
                    env = math.exp(-3.2 * t) * min(1.0, t / 0.005)
                    v = (math.sin(2 * math.pi * f * t) + 0.35 * math.sin(4 * math.pi * f * t)
                         + 0.12 * math.sin(6 * math.pi * f * t))
                elif kind == "pluck":
                    env = math.exp(-5.0 * t) * min(1.0, t / 0.004)
                    v = math.sin(2 * math.pi * f * t) + 0.25 * math.sin(6 * math.pi * f * t)
                elif kind == "bass":
                    env = min(1.0, t / 0.01) * max(0.0, 1.0 - t / dur) ** 0.5
                    v = math.sin(2 * math.pi * f * t) + 0.2 * math.sin(4 * math.pi * f * t)
                else:  # pad
                    env = min(1.0, t / 0.15) * min(1.0, (dur - t) / 0.2)
                    v = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(2 * math.pi * f * 1.003 * t)
                buf[i] += gain * env * v
    peak = max(1e-9, max(abs(x) for x in buf))
    return [x / peak * 0.85 for x in buf]


def seq(pattern, beat=0.0, step=1.0):
    """'C5 E5 . G5' -> [(start, length, note)], '.' = rest, '-' = hold the previous note."""
    out = []
    for tok in pattern.split():
        if tok == "-" and out:
            s, l, nm = out[-1]
            out[-1] = (s, l + step, nm)
        elif tok != ".":
            out.append((beat, step, tok))
        beat += step
    return out


def chords(progression, beats_per_chord, octave_shift=""):
    out = []
    for k, ch in enumerate(progression):
        for nm in ch.split("+"):
            out.append((k * beats_per_chord, beats_per_chord, nm))
    return out


def home():
    mel = ("E5 G5 C6 G5 A5 - G5 . F5 A5 C6 A5 G5 - E5 . D5 E5 F5 G5 A5 G5 F5 E5 D5 - - . G4 . . . "
           "E5 G5 C6 G5 A5 - G5 . F5 A5 C6 A5 G5 - E5 . D5 F5 E5 D5 C5 D5 E5 G5 C5 - - . . . . .")
    prog = ["C4+E4+G4", "F4+A4+C5", "C4+E4+G4", "G3+B3+D4"] * 2
    bass = ("C3 . G2 . C3 . G2 . F2 . C3 . F2 . C3 . C3 . G2 . C3 . E3 . G2 . D3 . G2 . B2 . "
            "C3 . G2 . C3 . G2 . F2 . C3 . F2 . A2 . G2 . D3 . G2 . B2 . C3 . G2 . C3 . . .")
    return render(32, 96, [("bell", 0.5, seq(mel, step=0.5)), ("pad", 0.18, chords(prog, 4)),
                            ("bass", 0.35, seq(bass, step=0.5))])


def play():
    mel = ("A4 - C5 - F5 - E5 - D5 - C5 - A4 - - - Bb4 - D5 - F5 - E5 - D5 - - - C5 - - - "
           "A4 - C5 - F5 - G5 - A5 - G5 - F5 - - - D5 - E5 - F5 - E5 - C5 - - - F4 - - -").replace("Bb", "A#")
    prog = ["F3+A3+C4", "A#3+D4+F4", "F3+A3+C4", "C4+E4+G4"] * 2
    bass = "F2 - - - A#2 - - - F2 - - - C3 - - - F2 - - - A#2 - - - C3 - - - F2 - - -"
    arp = ("F4 A4 C5 A4 " * 2 + "A#4 D5 F5 D5 " * 2 + "F4 A4 C5 A4 " * 2 + "C5 E5 G5 E5 " * 2) * 2
    return render(32, 84, [("bell", 0.45, seq(mel, step=0.5)), ("pad", 0.16, chords(prog, 4)),
                            ("bass", 0.3, seq(bass, step=2.0)), ("pluck", 0.12, seq(arp, step=0.5))])


def write(path, samples):
    data = array.array("h", (int(max(-1.0, min(1.0, s)) * 32767) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "music_home.wav"), home())
    write(os.path.join(out, "music_play.wav"), play())
