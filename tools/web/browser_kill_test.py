#!/usr/bin/python3
"""Saves in the browser survive the browser being killed.

    browser_kill_test.py SITE_DIR WORK_DIR [KILLS]

Plays the game's hints in headless Chromium with one profile kept across
browsers, and kills the browser process (SIGKILL: no page event runs) at
random moments, some of them right after a result dialog appears. After each
kill a new browser opens the page on the same profile and checks, from the
writable directory the page reads back from IndexedDB, that the game starts,
that no level's stars went down, that every result dialog shown for a
second or more before the kill left its stars stored, and that the last
played level never went back. KILLS defaults to 20. Exits 77 (skipped) when
there is no Chromium or no site; prints one "browser measure:" line with the
share of result dialogs shown for less than a second whose stars were lost.
"""
import asyncio
import json
import os
import random
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SKIPPED = 77
PHONE = (390, 844, 2)
# What the page stores is written to IndexedDB after each save; a result
# shown this long before the kill must have reached it.
STORED_AFTER = 1.0


def fail(message):
    print(f"browser kill test: FAILED: {message}")
    sys.exit(1)


def settings_of(text):
    """The integer settings of the key-value store's property list."""
    return {key: int(value) for key, value in re.findall(r"<key>([A-Z_0-9]+)</key>\s*<integer>(-?\d+)</integer>", text)}


async def stored_settings(browser):
    text = await browser.evaluate(
        "(() => { try { return FS.readFile('/data/settings.plist', {encoding: 'utf8'}); } catch (e) { return ''; } })()")
    return settings_of(text or "")


async def trace_of(browser):
    text = await browser.evaluate(
        "(() => { try { return FS.readFile('/tmp/trace.jsonl', {encoding: 'utf8'}); } catch (e) { return ''; } })()")
    events = []
    for line in (text or "").splitlines():
        try:
            events.append(json.loads(line))
        except ValueError:
            pass  # the line being written when the trace was read
    return events


async def run(site, work, kills):
    from cdp import Browser, find_chromium
    from serve import serve

    chromium = find_chromium()
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    rng = random.Random(int(os.environ.get("PELMORA_KILL_SEED", "7")))
    best_stars = {}
    last_level = 0
    must_keep = {}
    # Results shown for less than STORED_AFTER before a kill: (level, stars).
    quick = []
    try:
        for round_number in range(kills + 1):
            browser = Browser(chromium, profile=profile)
            await browser.start()
            await browser.phone(*PHONE)
            await browser.navigate(url + "?trace=1")
            if not await browser.wait_for("window.pelmoraReady === true", 60):
                fail(f"after kill {round_number} the game did not start: " + " | ".join(browser.console[-4:]))
            stored = await stored_settings(browser)
            for level, stars in best_stars.items():
                now = stored.get(f"LEVEL_STARS_{level}", 0)
                if now < stars:
                    fail(f"after kill {round_number} level {level} has {now} stars, it had {stars}")
            for level, stars in must_keep.items():
                if stored.get(f"LEVEL_STARS_{level}", 0) < stars:
                    fail(f"after kill {round_number} the {stars} stars of level {level}, shown for "
                         f"{STORED_AFTER} s or more, were lost")
            played = stored.get("LAST_PLAYED_LEVEL", 0)
            if played < last_level:
                fail(f"after kill {round_number} the last played level went back from {last_level} to {played}")
            last_level = max(last_level, played)
            for key, value in stored.items():
                if key.startswith("LEVEL_STARS_"):
                    level = int(key[len("LEVEL_STARS_"):])
                    best_stars[level] = max(best_stars.get(level, 0), value)
            if round_number == kills:
                await browser.close()
                break

            await browser.navigate(url + "?scene=game&autoplay=hints&trace=1")
            await browser.wait_for("window.pelmoraReady === true", 60)
            right_after_result = round_number % 3 == 0
            clock = asyncio.get_running_loop().time
            deadline = clock() + rng.uniform(3.0, 16.0)
            seen = {}
            while clock() < deadline:
                for event in await trace_of(browser):
                    if event.get("event") == "result" and event["level"] not in seen:
                        seen[event["level"]] = (clock(), event.get("stars", 0))
                if right_after_result and seen:
                    await asyncio.sleep(rng.uniform(0.0, 0.3))
                    break
                await asyncio.sleep(0.05)
            killed_at = clock()
            browser.kill()
            await browser.close()
            for level, (at, stars) in seen.items():
                if killed_at - at >= STORED_AFTER:
                    must_keep[level] = max(must_keep.get(level, 0), stars)
                else:
                    quick.append((level, stars))
            print(f"browser kill test: kill {round_number + 1} after {len(seen)} result dialog(s)"
                  f"{' (right after one)' if right_after_result and seen else ''}")
        lost = sum(1 for level, stars in quick if best_stars.get(level, 0) < stars)
        print(f"browser measure: quick_results_lost {lost} of {len(quick)}")
        print(f"browser kill test: passed ({kills} kills, stars never went down, the last played level "
              f"never went back, reached level {last_level})")
    finally:
        server.shutdown()


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    site, work = sys.argv[1:3]
    kills = int(sys.argv[3]) if len(sys.argv) == 4 else 20
    try:
        import websockets  # noqa: F401  (Debian's python3-websockets)
        from cdp import find_chromium
    except ImportError:
        print("browser kill test skipped: python3-websockets is not installed")
        return SKIPPED
    if not find_chromium():
        print("browser kill test skipped: no Chromium found (apt-get install chromium, or set PELMORA_CHROMIUM)")
        return SKIPPED
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"browser kill test skipped: no site in {site} (build it with ./run web)")
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    asyncio.run(run(site, work, kills))
    return 0


if __name__ == "__main__":
    sys.exit(main())
