#!/usr/bin/env python3
"""Kills the game with SIGKILL at random instants and checks that no saved game
and no statistic is ever lost.

    scripts/kill-loop.py [--build build] [--kills 1000] [--seed 1]

One data folder is used for the whole run. It starts with a saved game and a
few counted games. Each round starts the program in headless command mode and
kills it at a random instant of one of four kinds:

  start   0-300 ms after the program was started (often before its first frame)
  first   around the moment a first command (pause, quit, state or wait 0),
          sent at the start, is read: 30 ms before to 10 ms after the program
          is ready for commands (before its first frame)
  pause   0-5 ms after a `pause` sent in the middle of play (the save running)
  play    at a random moment while moves, deals, undos and new games are played

After every kill the stored records are read with quenby-prefs: the saved game
must still be there (104 cards in the twelve lists, a state to continue) and no
statistic may be lower than before. Every 25 rounds the game itself is started
on the folder and must continue a game whose 104 cards each lie in one list.
Exits non-zero on the first loss, after printing what was found.
"""
import argparse
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import json

COUNTERS = ["OnePairPlayCounts", "TwoPairsPlayCounts", "FourPairsPlayCounts", "OnePairWonCounts",
            "TwoPairsWonCounts", "FourPairsWonCounts", "LaunchCountForQuenby"]


def decode(prefs, data, key):
    r = subprocess.run([prefs, "--data-dir", data, "decode", key], capture_output=True, text=True)
    return r.stdout if r.returncode == 0 else None


def element(xml, name):
    m = re.search(r"<%s>(.*?)</%s>" % (name, name), xml, re.S)
    return m.group(1) if m else ""


def stored(prefs, data):
    """The saved game's card count and state, and the statistics; None when unreadable."""
    game = decode(prefs, data, "GameData")
    player = decode(prefs, data, "PlayerData")
    if game is None or player is None:
        return None
    table = element(game, "PokerCardOptionsStringList").replace("&amp;", "&")
    lists = table.split("&")
    cards = sum(len([c for c in piece.split("|") if c]) for piece in lists)
    return {
        "cards": cards,
        "lists": len(lists),
        "state": element(game, "state"),
        "continue": element(game, "IsContinue"),
        "counts": {name: int(element(player, name) or 0) for name in COUNTERS},
    }


def check(before, after):
    """What was lost between two readings ("" when nothing)."""
    if after is None:
        return "the records cannot be read"
    if after["cards"] != 104 or after["lists"] < 12:
        return "the saved game holds %d cards in %d lists" % (after["cards"], after["lists"])
    if after["state"] != "Playing" or after["continue"] != "true":
        return "the saved game is not one to continue (state %s, IsContinue %s)" % (after["state"], after["continue"])
    for name, value in before["counts"].items():
        if after["counts"][name] < value:
            return "%s went down from %d to %d" % (name, value, after["counts"][name])
    return ""


class Game:
    def __init__(self, exe, data):
        self.p = subprocess.Popen([exe, "--commands", "--headless", "720x1280", "--data-dir", data],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  bufsize=0)
        self.started = time.monotonic()

    def send(self, line):
        self.p.stdin.write((line + "\n").encode())

    def answer(self):
        line = self.p.stdout.readline()
        return json.loads(line) if line else None

    def ask(self, line):
        self.send(line)
        return self.answer()

    def kill(self):
        if self.p.poll() is None:
            self.p.send_signal(signal.SIGKILL)
        self.p.wait()
        for f in (self.p.stdin, self.p.stdout):
            try:
                f.close()
            except OSError:
                pass

    def quit(self):
        try:
            self.ask("quit")
        except (BrokenPipeError, OSError):
            pass
        self.p.wait(timeout=30)


def play_moves(game, rng, count):
    for _ in range(count):
        roll = rng.random()
        if roll < 0.4:
            game.ask("drag %d -1 %d" % (rng.randrange(10), rng.randrange(10)))
        elif roll < 0.6:
            game.ask("stock")
        elif roll < 0.8:
            game.ask("undo")
        elif roll < 0.85:
            game.ask("new")
            game.ask("wait %.2f" % rng.uniform(0.2, 2.2))
        else:
            game.ask("wait %.2f" % rng.uniform(0, 0.5))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", action="store_true", help="keep the data folder")
    args = ap.parse_args()
    exe = os.path.join(args.build, "quenby")
    prefs = os.path.join(args.build, "tools", "prefs", "quenby-prefs")
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="quenby-kill-loop-")
    try:
        # A saved game with a few moves, and counted games.
        g = Game(exe, data)
        for line in ["wait 2", "click NewPlayerPanel 2", "wait 3", "new", "wait 2", "stock", "wait 1"]:
            g.ask(line)
        g.quit()
        before = stored(prefs, data)
        problem = check(before, before) if before else "no saved game to start from"
        if problem:
            print("set-up failed: " + problem)
            return 2
        # How long a start takes until the first command is read.
        ready = []
        for _ in range(3):
            g = Game(exe, data)
            g.ask("state")
            ready.append(time.monotonic() - g.started)
            g.quit()
        ready = statistics.median(ready)
        before = stored(prefs, data)
        kinds = {"start": [], "first": [], "pause": [], "play": []}
        continued = 0
        t0 = time.monotonic()
        for i in range(1, args.kills + 1):
            kind = rng.choice(list(kinds))
            g = Game(exe, data)
            try:
                if kind == "start":
                    delay = rng.uniform(0, 0.3)
                    time.sleep(delay)
                elif kind == "first":
                    g.send(rng.choice(["pause", "quit", "state", "wait 0"]))
                    delay = max(0.0, ready + rng.uniform(-0.03, 0.01))
                    time.sleep(delay)
                elif kind == "pause":
                    g.ask("wait 0.5")
                    play_moves(g, rng, rng.randrange(1, 4))
                    g.send("pause")
                    delay = rng.uniform(0, 0.005)
                    time.sleep(delay)
                else:
                    g.ask("wait 0.5")
                    deadline = time.monotonic() + rng.uniform(0, 0.6)
                    while time.monotonic() < deadline:
                        play_moves(g, rng, 1)
                        if rng.random() < 0.2:
                            g.ask("pause")
                            g.ask("resume")
                    delay = time.monotonic() - g.started
            except (BrokenPipeError, OSError, ValueError):
                delay = time.monotonic() - g.started
            g.kill()
            kinds[kind].append(delay * 1000)
            after = stored(prefs, data)
            problem = check(before, after)
            if not problem and i % 25 == 0:
                g = Game(exe, data)
                g.ask("wait 1")
                s = g.ask("state")
                g.quit()
                table = (s or {}).get("table", {})
                if table.get("state") != "Playing" or not table.get("cardsOk"):
                    problem = "the next start did not continue a whole game: %s" % json.dumps(table)[:300]
                continued += 1
                after = stored(prefs, data)
                problem = problem or check(before, after)
            if problem:
                print("kill %d (%s, %.1f ms): %s" % (i, kind, delay * 1000, problem))
                return 1
            before = after
        took = time.monotonic() - t0
        print("%d kills in %.0f s, no saved game or statistic lost; %d starts continued a whole game" %
              (args.kills, took, continued))
        print("  a start is ready for commands after %.0f ms" % (ready * 1000))
        for kind, delays in kinds.items():
            if delays:
                print("  %-5s %4d kills, kill at %.1f ms median (%.1f .. %.1f ms) after start or after the command" %
                      (kind, len(delays), statistics.median(delays), min(delays), max(delays)))
        print("  statistics at the end: " + ", ".join("%s %d" % kv for kv in before["counts"].items()))
        return 0
    finally:
        if args.keep:
            print("data folder kept: " + data)
        else:
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
