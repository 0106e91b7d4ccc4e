#!/usr/bin/python3
"""The browser build played in a real browser, as a phone would.

    browser_test.py SITE_DIR NATIVE_BUILD_DIR WORK_DIR

Serves the site, opens it in headless Chromium in a phone-sized viewport with
touch, waits for the main menu and compares it with the native headless
picture of the same frame size, plays level 1 by touches sent through the
browser's own input (the DevTools protocol), checks the result dialog with
three stars, reloads the page and checks that the game continues at level 2.
Last, it measures frame times on the largest level against the native
software build. Exits 77 (skipped) with a line saying why when there is no
Chromium or no site.
"""
import asyncio
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SKIPPED = 77
# A phone: 390 x 844 CSS pixels at twice the density: a 780 x 1688 frame.
PHONE = (390, 844, 2)
FRAME = f"{PHONE[0] * PHONE[2]}x{PHONE[1] * PHONE[2]}"
DESIGN_WIDTH = 320.0
CSS_SCALE = PHONE[0] / DESIGN_WIDTH
MAIN_MENU = 'Analytics: {"type":"screen","name":"Main Menu"}'
# Seconds after the main menu's first frame by which its entrance has ended.
MENU_SETTLED = 4.0
# Seconds for the theme select's preview to fade in (0.3 s) and its arrows
# to take touches again.
THEME_SELECT_SETTLED = 1.0
# Seconds after the result event by which the result dialog has come in.
RESULT_SETTLED = 2.0
# The browser draws with the GPU (WebGL), the native pictures come from SDL's
# software renderer: antialiased edges and filtered textures land up to a
# pixel apart and blend a little differently. A pixel matches when one within
# a pixel of it does, at the golden images' per-channel tolerance, and 1 % of
# the pixels may differ beyond that (the golden images allow 0.2 % between
# runs of the same renderer).
EDGE_REACH = 1
CROSS_RENDERER_SHARE = 0.01


def fail(message):
    print(f"browser test: FAILED: {message}")
    sys.exit(1)


def native(pelmora, work, *args):
    """Runs the native game headless at the phone's frame size in a fresh data folder."""
    data = tempfile.mkdtemp(prefix="data-", dir=work)
    command = [pelmora, "--headless", "--frame", FRAME, "--data-dir", data, *args]
    done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        fail(f"{' '.join(command)} ended with {done.returncode}: {done.stderr[-400:]}")
    return done


def hint_moves(pelmora, work, level):
    """The drops that solve a level: (coin index, column, row), read from the
    trace of a native run playing its stored hints through the touch path."""
    trace = os.path.join(work, f"native-level-{level}.jsonl")
    native(pelmora, work, "--level", str(level), "--autoplay", "hints", "--trace", trace, "--quit-after", "40")
    moves, before = [], None
    with open(trace) as lines:
        for line in lines:
            event = json.loads(line)
            if event.get("level") != level:
                continue
            coins = {c[0]: (c[1], c[2]) for c in event["coins"]}
            if event["event"] == "move" and before is not None:
                moved = [(i, *at) for i, at in coins.items() if before.get(i) != at]
                if len(moved) != 1:
                    fail(f"a native move of level {level} moved {len(moved)} coins")
                moves.append(moved[0])
            if event["event"] in ("ready", "move"):
                before = coins
            if event["event"] == "solved":
                return moves
    fail(f"the native run did not solve level {level} with its hints")


class Page:
    """The game's page in the browser, and its trace."""

    def __init__(self, browser, url, site=None):
        self.browser = browser
        self.url = url
        self.site = site

    async def open(self, query=""):
        self.browser.console.clear()
        await self.browser.navigate(self.url + query)
        if not await self.browser.wait_for("window.pelmoraReady === true", 60):
            fail("the page did not start the game: " + " | ".join(self.browser.console[-5:]))

    async def wait_console(self, text, seconds):
        deadline = asyncio.get_running_loop().time() + seconds
        while asyncio.get_running_loop().time() < deadline:
            if any(text in line for line in self.browser.console):
                return True
            await asyncio.sleep(0.1)
        return False

    async def trace(self):
        text = await self.browser.evaluate(
            "(() => { try { return FS.readFile('/tmp/trace.jsonl', {encoding: 'utf8'}); } catch (e) { return ''; } })()")
        return [json.loads(line) for line in (text or "").splitlines() if line.strip()]

    async def wait_event(self, predicate, seconds, what):
        deadline = asyncio.get_running_loop().time() + seconds
        while asyncio.get_running_loop().time() < deadline:
            for event in await self.trace():
                if predicate(event):
                    return event
            await asyncio.sleep(0.1)
        fail(f"no {what} within {seconds} s: " + " | ".join(self.browser.console[-4:]))

    async def box(self, path):
        answer = await self.browser.evaluate(
            f"Module.ccall('pelmora_node_box', 'string', ['string', 'number'], [{json.dumps(path)}, {CSS_SCALE}])")
        return None if answer in (None, "null") else json.loads(answer)

    async def centre(self, path):
        box = await self.box(path)
        if box is None:
            fail(f"nothing on the page at {path}")
        return box["x"] + box["width"] / 2, box["y"] + box["height"] / 2


def largest_level(build):
    """The level with the most grid positions (the first of equals)."""
    import sqlite3
    database = os.path.join(build, "assets", "level", "levels.movegame.db")
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as connection:
        found = connection.execute('SELECT "Id" FROM levels ORDER BY "Col" * "Row" DESC, "Id" LIMIT 1').fetchone()
    return int(found[0])


def native_frame_ms(pelmora, work, level):
    """The native software build's time per frame on a level, in ms: two
    headless runs that differ by 360 frames, so start-up cancels out."""
    import time
    spans = []
    for seconds in (2, 8):
        start = time.perf_counter()
        native(pelmora, work, "--level", str(level), "--quit-after", str(seconds))
        spans.append(time.perf_counter() - start)
    return (spans[1] - spans[0]) * 1000.0 / (6 * 60)


def level_columns(build, level):
    """The column count of a level, from the native build's level database."""
    import sqlite3
    database = os.path.join(build, "assets", "level", "levels.movegame.db")
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as connection:
        found = connection.execute('SELECT "Col" FROM levels WHERE "Id" = ?', (level,)).fetchone()
    if not found:
        fail(f"level {level} is not in {database}")
    return int(found[0])


async def play_level(page, level, columns, moves):
    """Drags each coin to its cell by touch (a coin is tagged 256 + its index
    on the board, a cell column + row x columns), waiting for each drop to count."""
    await page.wait_event(lambda e: e["event"] == "ready" and e["level"] == level, 30, f"level {level} ready")
    for count, (index, column, row) in enumerate(moves, start=1):
        coin = await page.centre(f"Board/#{256 + index}")
        cell = await page.centre(f"Board/#{column + row * columns}")
        await page.browser.drag(coin, cell)
        await page.wait_event(lambda e: e["event"] == "move" and e["level"] == level and e["moves"] == count, 20,
                              f"move {count} of level {level}")
    return await page.wait_event(lambda e: e["event"] == "result" and e["level"] == level, 30,
                                 f"the result dialog of level {level}")


def check_sound(browser, where):
    """The sound effects (Ogg Vorbis in the page) and the music (fetched when
    first played) were found and decoded: the audio engine logs each one it
    cannot find or decode."""
    faults = [line for line in browser.console if "Audio: " in line]
    if faults:
        fail(f"sound went wrong in {where}: " + " | ".join(faults[:3]))


def measure(name, value, unit):
    """One figure a script can read: "browser measure: NAME VALUE UNIT"."""
    print(f"browser measure: {name} {value:.2f} {unit}")


async def hide_page(browser, hidden):
    """The page as the browser shows it when another app or tab comes in front
    of it (a headless browser never hides a page itself)."""
    state = "hidden" if hidden else "visible"
    await browser.evaluate(f"""(() => {{
        Object.defineProperty(document, 'visibilityState', {{ value: '{state}', configurable: true }});
        Object.defineProperty(document, 'hidden', {{ value: {'true' if hidden else 'false'}, configurable: true }});
        document.dispatchEvent(new Event('visibilitychange'));
        return true; }})()""")


async def current_level(page):
    """The level the last "level" event of the trace named."""
    levels = [e["level"] for e in await page.trace() if e["event"] == "level"]
    return levels[-1] if levels else None


async def offline_play(page, pelmora, build, work):
    """With the network off, the game starts from the service worker's cache,
    plays a level to its end and keeps the progress across a reload."""
    browser = page.browser
    if not await browser.wait_for("navigator.serviceWorker.controller !== null", 30):
        fail("no service worker controls the page after a reload")
    # Kept for play with no network: every package of the phone's density
    # (every theme's sheet) and the music, none of the other density.
    kept = set(await browser.evaluate("""caches.keys().then(names => Promise.all(names
        .filter(name => name.startsWith('pelmora-')).map(name => caches.open(name).then(cache => cache.keys()))))
        .then(lists => [].concat(...lists).map(request => request.url.split('/').pop()))"""))
    wanted = {name for name in os.listdir(page.site) if name.endswith(".data") and not name.startswith("pelmora-sd")}
    if not wanted <= kept or any(name.startswith("pelmora-sd") and name.endswith(".data") for name in kept):
        fail(f"the service worker keeps {sorted(kept)}, not every package of the phone's density: {sorted(wanted)}")
    await browser.send("Network.enable")
    await browser.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                       uploadThroughput=-1)
    try:
        await page.open("?trace=1")
        if not await page.wait_console(MAIN_MENU, 30):
            fail("offline, the main menu did not open: " + " | ".join(browser.console[-5:]))
        await asyncio.sleep(MENU_SETTLED)
        await browser.tap(*await page.centre("PlayButton"))
        await page.wait_event(lambda e: e["event"] == "level", 30, "a level offline")
        level = await current_level(page)
        result = await play_level(page, level, level_columns(build, level), hint_moves(pelmora, work, level))
        if result.get("stars") != 3:
            fail(f"offline, level {level} gave {result.get('stars')} stars")
        await asyncio.sleep(RESULT_SETTLED)
        await browser.tap(*await page.centre("NextButton"))
        await page.wait_event(lambda e: e["event"] == "level" and e["level"] == level + 1, 30,
                              f"level {level + 1} offline")
        await asyncio.sleep(1.0)
        await page.open("?trace=1")
        if not await page.wait_console(MAIN_MENU, 30):
            fail("offline, the main menu did not open after the reload")
        await asyncio.sleep(MENU_SETTLED)
        await browser.tap(*await page.centre("PlayButton"))
        await page.wait_event(lambda e: e["event"] == "level" and e["level"] == level + 1, 30,
                              f"level {level + 1} after an offline reload")
    finally:
        await browser.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                           uploadThroughput=-1)
    print(f"browser test: offline, the game started from its cache, solved level {level} and continued at "
          f"level {level + 1} after a reload")


async def page_state(browser):
    return await browser.evaluate(
        "({scale: window.visualViewport ? window.visualViewport.scale : 1, x: window.scrollX, y: window.scrollY,"
        " selected: String(window.getSelection())})")


async def gestures(page):
    """A pinch, a double tap and a long press on the main menu change nothing
    of the page: no zoom, no scrolling, no selection."""
    browser = page.browser
    await page.open("?trace=1")
    if not await page.wait_console(MAIN_MENU, 30):
        fail("the main menu did not open for the gestures")
    await asyncio.sleep(MENU_SETTLED)
    before = await page_state(browser)
    # A blank spot between the title and the play button.
    x, y = PHONE[0] * 0.5, PHONE[1] * 0.08
    await browser.touches("Start", [(x - 20, y + 200), (x + 20, y + 240)])
    for step in range(1, 9):
        await asyncio.sleep(0.03)
        await browser.touches("Move", [(x - 20 - 12 * step, y + 200 - 12 * step), (x + 20 + 12 * step, y + 240 + 12 * step)])
    await browser.touches("End", [])
    for _ in range(2):
        await browser.tap(x, y, hold=0.04)
        await asyncio.sleep(0.08)
    await browser.tap(x, y, hold=1.2)
    await asyncio.sleep(0.5)
    after = await page_state(browser)
    if after != before or after["scale"] != 1 or after["selected"]:
        fail(f"a browser gesture changed the page: {before} became {after}")
    if await page.box("PlayButton") is None:
        fail("after the gestures the main menu is gone")
    print("browser test: a pinch, a double tap and a long press left the page as it was (no zoom, scroll or selection)")


async def back_button_and_hiding(page):
    """On the board, the browser's back button is the game's back key (the
    option fan opens, then closes), and hiding the page stops the frame loop
    and the sound until it is shown again."""
    browser = page.browser
    await page.open("?level=1&trace=1")
    await page.wait_event(lambda e: e["event"] == "ready" and e["level"] == 1, 30, "level 1 ready")
    # The option fan is the play scene's layer tagged 513, as wide as the
    # design area; the coins' arrows, deeper down, carry that tag too.
    fan = f"Module.ccall('pelmora_node_box', 'string', ['string', 'number'], ['#513', 1]).indexOf('\"width\":{DESIGN_WIDTH:.2f}') >= 0"
    await browser.evaluate("history.back(), true")
    if not await browser.wait_for(fan, 10):
        fail("the browser's back button did not open the option fan")
    await asyncio.sleep(1.0)
    await browser.evaluate("history.back(), true")
    if not await browser.wait_for(f"!({fan})", 10):
        fail("the browser's back button did not close the option fan")
    if not await browser.evaluate("location.href.indexOf('index.html') >= 0"):
        fail("the browser's back button left the game")
    print("browser test: the browser's back button opened and closed the option fan, and stayed in the game")

    await hide_page(browser, True)
    state = await browser.evaluate(
        "({animating: Module.ccall('pelmora_is_animating', 'number', [], []),"
        " sound: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'})")
    await asyncio.sleep(0.3)
    if state["animating"] != 0 or state["sound"] not in ("suspended", "none"):
        fail(f"a hidden page kept running: {state}")
    await hide_page(browser, False)
    await asyncio.sleep(0.3)
    state = await browser.evaluate(
        "({animating: Module.ccall('pelmora_is_animating', 'number', [], []),"
        " sound: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'})")
    if state["animating"] != 1 or state["sound"] not in ("running", "none"):
        fail(f"the page shown again did not come back: {state}")
    print("browser test: hiding the page stopped the frame loop and the sound; showing it started both again")


# The day whose week of daily puzzles the page makes, and the puzzles'
# difficulty changes with the weekday: a whole week covers every kind.
DAILY_DAY = "2027-01-04"
DAILY_WEEK = 7


def native_daily_lines(build, work, day, days):
    """The daily levels of the week ending on day as pelmora-levels makes
    them: {level id: the level's line of source text}."""
    import datetime
    import sqlite3
    last = datetime.date.fromisoformat(day)
    first = (last - datetime.timedelta(days=days - 1)).isoformat()
    database = os.path.join(work, "native-daily.db")
    if os.path.exists(database):
        os.remove(database)
    tool = os.path.join(build, "tools", "levels", "pelmora-levels")
    done = subprocess.run([tool, "daily", first, day, "--db", database], capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        fail(f"pelmora-levels daily {first} {day} ended with {done.returncode}: {done.stderr[-400:]}")
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as connection:
        rows = connection.execute('SELECT "Id", "Type", "Col", "Row", "Cells", "Coins", "Hints" FROM levels').fetchall()
    return {row[0]: " | ".join(str(field) for field in row) + "\n" for row in rows}


async def daily_bytes(page, build, work):
    """The page makes the week's daily puzzles of a given day (the main menu
    asks for them) and stores each as a line of level text: the same bytes as
    the native level tool's for the same days."""
    expected = native_daily_lines(build, work, DAILY_DAY, DAILY_WEEK)
    if len(expected) != DAILY_WEEK:
        fail(f"pelmora-levels made {len(expected)} daily levels for a week")
    await page.open(f"?today={DAILY_DAY}")
    names = json.dumps([f"/data/generated_{level}.level" for level in expected])
    stored = None
    deadline = asyncio.get_running_loop().time() + 120
    while asyncio.get_running_loop().time() < deadline:
        stored = await page.browser.evaluate(f"""(() => {{ const found = {{}};
            for (const name of {names}) {{ try {{ found[name] = FS.readFile(name, {{encoding: 'utf8'}}); }} catch (e) {{}} }}
            return found; }})()""")
        if len(stored) == len(expected):
            break
        await asyncio.sleep(0.5)
    for level, line in sorted(expected.items()):
        text = stored.get(f"/data/generated_{level}.level")
        if text is None:
            fail(f"the page made {len(stored)} of the week's {len(expected)} daily levels within 120 s "
                 f"(level {level} missing)")
        if text != line:
            fail(f"the browser's daily level {level} differs from the native one:\n  browser {text!r}\n"
                 f"  native  {line!r}")
    print(f"browser test: the week's {len(expected)} daily levels up to {DAILY_DAY} made in the page are byte for "
          f"byte the native level tool's")


# The level whose code the page is given.
CODE_LEVEL = 3


async def level_code(page, pelmora, build, work):
    """index.html?level=CODE plays a level code's level (the page passes it
    as --level-code): the same board as the native game's for that code; a
    text outside a code's letters never reaches the game's arguments."""
    tool = os.path.join(build, "tools", "levels", "pelmora-levels")
    database = os.path.join(build, "assets", "level", "levels.movegame.db")
    done = subprocess.run([tool, "code", "encode", database, str(CODE_LEVEL)], capture_output=True, text=True,
                          timeout=60)
    code = done.stdout.strip()
    if done.returncode != 0 or not code:
        fail(f"pelmora-levels code encode gave no code for level {CODE_LEVEL}: {done.stderr[-300:]}")
    trace = os.path.join(work, "native-level-code.jsonl")
    native(pelmora, work, "--level-code", code, "--trace", trace, "--quit-after", "6")
    with open(trace) as lines:
        expected = next((e for e in map(json.loads, lines) if e["event"] == "ready"), None)
    if expected is None:
        fail(f"the native game did not lay out the level of code {code}")
    await page.open(f"?level={code}&trace=1")
    ready = await page.wait_event(lambda e: e["event"] == "ready", 30, f"the level of code {code}")
    if (ready.get("level"), ready.get("coins")) != (expected.get("level"), expected.get("coins")):
        fail(f"the page's level of code {code} is not the native one: {ready} against {expected}")
    await page.open("?level=12%20--data-dir%20/tmp&trace=1")
    given = await page.browser.evaluate("Module.arguments.join(' ')")
    if "--level" in given or "/tmp " in given.replace("/tmp/trace.jsonl", ""):
        fail(f"a level text outside a code's letters reached the game's arguments: {given}")
    if not await page.wait_console(MAIN_MENU, 30):
        fail("with a level text that is no code the main menu did not open")
    print(f"browser test: ?level={code} played level {CODE_LEVEL}'s board from its code as the native game lays "
          "it out; a text that is no code reached no argument")


# The editor's taps (design points, y up from the design area's bottom; the
# actions row from the visible area's bottom) that draw a 3 x 1 board from
# the editor's first one: a coin pointing right in the middle, a force-turn
# coin pointing left at the right end (as the native editor session test).
EDITOR_EDITS = [(90, 424), (90, 424), (214, 424), (214, 424), (214, 424), (214, 424), (160, 288), (160, 392),
                (260, 288), (142, 186), (286, 186)]
EDITOR_TRY = (98, 30)
# The editor's level as the play scene lays it out, once the proof allows
# Try it: the coin and the force-turn coin where the editor put them.
EDITOR_READY = {"level": 200000000, "coins": [[0, 1, 0], [1, 2, 0]]}
# No frame of the page may wait this long for the proof, in ms.
EDITOR_LONGEST_FRAME = 100.0


async def editor_proof(page):
    """The editor's live proof comes from the page's proof worker: while the
    edits are made and proved the page's frames stay short, and the proof's
    answer arrives (Try it, which needs a solvable proof, plays the level)."""
    browser = page.browser
    await page.open("?scene=editor&trace=1")
    await page.wait_event(lambda e: e["event"] == "screen" and e.get("name") == "editor", 30, "the editor")
    await asyncio.sleep(1.0)
    code = await page.box("Verbatim")
    if code is None:
        fail("the editor shows no level code")
    # The code label's centre is at design y 88: from it, where the visible
    # area's top and bottom are in design points.
    visible_top = (code["y"] + code["height"] / 2) / CSS_SCALE + 88.0
    visible_bottom = visible_top - PHONE[1] / CSS_SCALE

    def at(point, bottom=0.0):
        return point[0] * CSS_SCALE, (visible_top - bottom - point[1]) * CSS_SCALE

    await browser.evaluate("""(() => { window.editorFrames = []; window.editorFramesOn = true;
        function frame(t) { window.editorFrames.push(t); if (window.editorFramesOn) requestAnimationFrame(frame); }
        requestAnimationFrame(frame); return true; })()""")
    for point in EDITOR_EDITS:
        await browser.tap(*at(point), hold=0.04)
        await asyncio.sleep(0.1)
    await asyncio.sleep(1.0)
    await browser.tap(*at(EDITOR_TRY, visible_bottom), hold=0.04)
    ready = await page.wait_event(lambda e: e["event"] == "ready" and e.get("level") == EDITOR_READY["level"], 30,
                                  "the editor's level tried after its proof")
    times = await browser.evaluate("(() => { window.editorFramesOn = false; return window.editorFrames; })()")
    if ready.get("coins") != EDITOR_READY["coins"]:
        fail(f"the editor's level was not the one drawn: {ready}")
    asked = await browser.evaluate(
        "performance.getEntriesByType('resource').some(e => e.name.endsWith('/pelmora-proof.js'))")
    if not asked:
        fail("the editor's proof did not come from the page's proof worker (pelmora-proof.js was never loaded)")
    intervals = [b - a for a, b in zip(times, times[1:])]
    p95, longest = spread(intervals)
    if not intervals or longest > EDITOR_LONGEST_FRAME:
        fail(f"a frame of the editor waited {longest:.1f} ms while its edits were proved (at most "
             f"{EDITOR_LONGEST_FRAME:.0f} ms)")
    print(f"browser test: the editor's {len(EDITOR_EDITS)} edits were proved by the page's proof worker and the "
          f"level tried; {len(intervals)} frames meanwhile, 95th percentile {p95:.1f} ms, longest {longest:.1f} ms")


# A phone on a mobile network: the processor slowed down this many times,
# 10 Mbit/s down with 40 ms of latency.
THROTTLE = 4
PHONE_NETWORK = dict(offline=False, latency=40, downloadThroughput=10e6 / 8, uploadThroughput=2e6 / 8)


async def frame_intervals_from_start(browser, seconds):
    """Intervals between animation frames from now on, in ms (the page's own clock)."""
    return await browser.evaluate(f"""new Promise(done => {{
        const times = []; const end = performance.now() + {seconds * 1000};
        function frame(t) {{ times.push(t); if (t < end) requestAnimationFrame(frame); else done(times); }}
        requestAnimationFrame(frame); }})""")


def spread(intervals):
    ordered = sorted(intervals)
    return ordered[int(len(ordered) * 0.95)] if ordered else 0.0, ordered[-1] if ordered else 0.0


async def load_phases(browser, label):
    """Where a load's time went, on the page's clock from the navigation: each
    download's end, the program's start (its files unpacked, main called) and
    the main menu's first frame (the menu's line in the console, so within a
    poll of it)."""
    phases = await browser.evaluate("""(() => {
        const ends = {};
        for (const entry of performance.getEntriesByType('resource'))
            ends[entry.name.split('/').pop().split('?')[0]] = entry.responseEnd;
        return {ends: ends, ready: window.pelmoraReadyAt || 0, now: performance.now()}; })()""")
    for name, end in sorted(phases["ends"].items()):
        if name.endswith(".wasm") or name.endswith(".data"):
            measure(f"{label}_{name.replace('.', '_').replace('-', '_')}_arrived", end / 1000.0, "s")
    measure(f"{label}_program_started", phases["ready"] / 1000.0, "s")
    measure(f"{label}_menu_frame", phases["now"] / 1000.0, "s")


async def phone_measures(chromium, url, build):
    """Load and frame figures under the phone's processor and network, with
    the software GPU, each beside the same run unthrottled."""
    from cdp import Browser

    for rate in (1, THROTTLE):
        browser = Browser(chromium, gpu=True)
        await browser.start()
        try:
            await browser.phone(*PHONE)
            browser.watch("Network.loadingFinished")
            await browser.send("Network.enable")
            await browser.send("Network.emulateNetworkConditions", **PHONE_NETWORK)
            await browser.send("Emulation.setCPUThrottlingRate", rate=rate)
            page = Page(browser, url)
            clock = asyncio.get_running_loop().time
            begun = clock()
            await browser.navigate(url)
            # The loading bar is read while the page loads: it has to move.
            bar = []
            while not any(MAIN_MENU in line for line in browser.console):
                if clock() - begun > 120:
                    fail("under the phone's limits the main menu did not open: " + " | ".join(browser.console[-5:]))
                width = await browser.evaluate(
                    "(() => { const fill = document.getElementById('fill'); return fill ? fill.style.width : ''; })()")
                if width and width not in bar:
                    bar.append(width)
                await asyncio.sleep(0.1)
            measure(f"cold_load_to_menu_{rate}x", clock() - begun, "s")
            steps = [w for w in bar if w not in ("0", "0%", "100%", "100.0%")]
            measure(f"cold_load_bar_steps_{rate}x", len(steps), "widths")
            if not steps:
                fail(f"the loading bar did not move while the page loaded: it showed {bar}")
            await load_phases(browser, f"cold_load_{rate}x")
            entrance = await frame_intervals_from_start(browser, 5)
            intervals = [b - a for a, b in zip(entrance, entrance[1:])]
            p95, worst = spread(intervals)
            measure(f"menu_entrance_frames_over_20ms_{rate}x", sum(1 for i in intervals if i > 20), "frames")
            measure(f"menu_entrance_worst_frame_{rate}x", worst, "ms")
            sent = sum(e["params"].get("encodedDataLength", 0) for e in browser.events
                       if e["method"] == "Network.loadingFinished")
            measure(f"first_load_transferred_{rate}x", sent / 1e6, "MB")
            # The service worker registered during that load; it serves the next.
            await browser.evaluate("navigator.serviceWorker.ready.then(() => true)")
            browser.console.clear()
            begun = clock()
            await browser.reload()
            if not await page.wait_console(MAIN_MENU, 60):
                fail("the main menu did not open from the service worker's cache")
            measure(f"cached_load_to_menu_{rate}x", clock() - begun, "s")
            await load_phases(browser, f"cached_load_{rate}x")
            await asyncio.sleep(MENU_SETTLED)
            levels_at = await page.centre("LevelButton")
            opening = asyncio.ensure_future(frame_intervals_from_start(browser, 3))
            await browser.tap(*levels_at)
            times = await opening
            intervals = [b - a for a, b in zip(times, times[1:])]
            p95, worst = spread(intervals)
            measure(f"level_select_opening_dropped_frames_{rate}x", sum(1 for i in intervals if i > 20), "frames")
            measure(f"level_select_opening_worst_frame_{rate}x", worst, "ms")
            # From the board's first frame: the play scene's "level" event,
            # not the page's start (which the load figures cover).
            largest = largest_level(build)
            await page.open(f"?level={largest}&trace=1")
            await page.wait_event(lambda e: e["event"] == "level" and e["level"] == largest, 60, f"level {largest}")
            times = await frame_intervals_from_start(browser, 8)
            intervals = [b - a for a, b in zip(times, times[1:])]
            p95, worst = spread(intervals)
            measure(f"largest_board_p95_frame_{rate}x", p95, "ms")
            measure(f"largest_board_worst_frame_{rate}x", worst, "ms")
        finally:
            await browser.close()


async def frame_times(browser, seconds):
    """Intervals between animation frames over a few seconds, in ms."""
    return await browser.evaluate(f"""new Promise(done => {{
        const times = []; const end = performance.now() + {seconds * 1000};
        function frame(t) {{ times.push(t); if (t < end) requestAnimationFrame(frame); else done(times); }}
        requestAnimationFrame(frame); }})""")


async def run(site, build, work):
    pelmora = os.path.join(build, "pelmora")
    from cdp import Browser, find_chromium
    from png_compare import compare, moving_mask, read_png
    from serve import serve

    chromium = find_chromium()
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = Browser(chromium)
    await browser.start()
    try:
        await browser.phone(*PHONE)
        page = Page(browser, url, site)

        # 1. The main menu, as the native build draws it.
        await page.open("?trace=1")
        if not await page.wait_console(MAIN_MENU, 30):
            fail("the main menu did not open: " + " | ".join(browser.console[-5:]))
        await asyncio.sleep(MENU_SETTLED)
        shot = os.path.join(work, "browser-menu.png")
        await browser.screenshot(shot)
        reference = os.path.join(work, "native-menu.png")
        # Nodes with idle animations (a breathing play button) never show in
        # the same phase in two runs: what moves between native pictures
        # taken at other times is left out.
        later = [os.path.join(work, f"native-menu-{i}.png") for i in range(1, 4)]
        native(pelmora, work, "--screenshot", reference, "--at", "8", *sum(
            (["--screenshot", f, "--at", str(8 + 0.3 * i)] for i, f in enumerate(later, start=1)), []),
            "--quit-after", "9.1")
        pictures = [read_png(reference)] + [read_png(f) for f in later]
        moving = moving_mask(pictures)
        _, share, worst = compare(pictures[0], read_png(shot), moving, EDGE_REACH)
        matches = share <= CROSS_RENDERER_SHARE
        print(f"browser test: main menu against the native picture ({len(moving) * 100.0 / (pictures[0].width * pictures[0].height):.1f} % "
              f"of it animated and left out): {share * 100:.3f} % of pixels differ (worst channel {worst})")
        if not matches:
            fail(f"the browser's main menu differs from the native one beyond the tolerance ({shot})")

        check_sound(browser, "the main menu")

        # 2. Level 1 by touch, from the main menu's play button.
        moves = hint_moves(pelmora, work, 1)
        await browser.tap(*await page.centre("PlayButton"))
        # A fresh install's first Play shows the tutorial; the browser's back
        # button (the game's back key) closes it and play starts.
        await page.wait_event(lambda e: e["event"] == "dialog" and e["name"] == "tutorial" and e["state"] == "open",
                              10, "the first Play's tutorial")
        await asyncio.sleep(1.0)
        await browser.evaluate("history.back(), true")
        result = await play_level(page, 1, level_columns(build, 1), moves)
        if result.get("stars") != 3:
            fail(f"level 1 solved in {len(moves)} moves gave {result.get('stars')} stars")
        # The dialog's buttons take touches once it has come in.
        await asyncio.sleep(RESULT_SETTLED)
        await browser.screenshot(os.path.join(work, "browser-result.png"))
        check_sound(browser, "level 1")
        print(f"browser test: level 1 solved by touch in {len(moves)} moves, three stars")
        await browser.tap(*await page.centre("NextButton"))
        await page.wait_event(lambda e: e["event"] == "level" and e["level"] == 2, 30, "level 2 from the result dialog")
        # The stored progress reaches IndexedDB after the save and when the
        # page is hidden at the latest; a reload hides it.
        await asyncio.sleep(1.0)

        # 3. A reload continues at level 2.
        await page.open("?trace=1")
        if not await page.wait_console(MAIN_MENU, 30):
            fail("the main menu did not open after the reload")
        await asyncio.sleep(MENU_SETTLED)
        await browser.tap(*await page.centre("PlayButton"))
        await page.wait_event(lambda e: e["event"] == "level" and e["level"] == 2, 30, "level 2 after the reload")
        await page.wait_event(lambda e: e["event"] == "ready" and e["level"] == 2, 30, "level 2 ready after the reload")
        print("browser test: after a reload the play button continues at level 2")

        # 4. Offline, the browser's gestures, its back button, a hidden page.
        await offline_play(page, pelmora, build, work)
        await gestures(page)
        await back_button_and_hiding(page)

        # 5. The high-contrast theme chosen in the theme select: its sheet is
        # read a slice per frame while it is shown, then applied, and the main
        # menu comes back in it.
        await page.open("?scene=themes")
        await asyncio.sleep(THEME_SELECT_SETTLED)
        await browser.tap(*await page.centre("NextTheme"))
        await asyncio.sleep(THEME_SELECT_SETTLED)
        await browser.tap(*await page.centre("#2/ApplyTheme"))
        if not await page.wait_console(MAIN_MENU, 30):
            fail("the main menu did not come back after choosing a theme: " + " | ".join(browser.console[-5:]))
        applied = 'loaded theme_contrast.plist'
        if not any(applied in line for line in browser.console):
            fail("the high-contrast theme was not applied: " + " | ".join(browser.console[-5:]))
        faults = [line for line in browser.console if "TextureLoad:" in line or "SpriteFrameCache:" in line]
        if faults:
            fail("reading the theme went wrong: " + " | ".join(faults[:3]))
        await asyncio.sleep(MENU_SETTLED)
        await browser.screenshot(os.path.join(work, "browser-menu-contrast.png"))
        print("browser test: the high-contrast theme chosen by touch in the theme select; the main menu came back in it")

        # 6. The daily generator makes the same bytes in the page as natively.
        await daily_bytes(page, build, work)

        # 7. A level code in the page's address.
        await level_code(page, pelmora, build, work)

        # 8. The editor's proof, off the page's frames.
        await editor_proof(page)

        # 9. Frame times on the largest level, against the native software build.
        largest = largest_level(build)
        await page.open(f"?level={largest}&trace=1")
        await page.wait_event(lambda e: e["event"] == "ready" and e["level"] == largest, 60, f"level {largest} ready")
        times = await frame_times(browser, 3)
        intervals = sorted(b - a for a, b in zip(times, times[1:]))
        browser_mean = sum(intervals) / len(intervals)
        browser_p95 = intervals[int(len(intervals) * 0.95)]
        native_ms = native_frame_ms(pelmora, work, largest)
        print(f"browser test: level {largest} (the largest board): {browser_mean:.2f} ms between frames in the "
              f"browser (95th percentile {browser_p95:.2f} ms, {len(intervals)} frames), {native_ms:.2f} ms per "
              f"frame native (software renderer, {FRAME}): ratio {browser_mean / native_ms:.2f}")

        # 10. The phone's processor and network, against the same run unthrottled.
        await phone_measures(chromium, url, build)
        print("browser test: passed")
    finally:
        await browser.close()
        server.shutdown()


def newest_source_change(repo):
    """The time of the newest change to what the site is built from."""
    newest = 0.0
    for folder in ("src", "art", "assets", "tools/web"):
        for root, _, files in os.walk(os.path.join(repo, folder)):
            for name in files:
                if name.endswith(".py") or name.endswith(".pyc"):
                    continue
                newest = max(newest, os.path.getmtime(os.path.join(root, name)))
    return newest


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    site, build, work = sys.argv[1:]
    try:
        import websockets  # noqa: F401  (Debian's python3-websockets)
        from cdp import find_chromium
    except ImportError:
        print("browser test skipped: python3-websockets is not installed (apt-get install python3-websockets)")
        return SKIPPED
    if not find_chromium():
        print("browser test skipped: no Chromium found (apt-get install chromium, or set PELMORA_CHROMIUM)")
        return SKIPPED
    if not os.path.isfile(os.path.join(site, "index.html")):
        print(f"browser test skipped: no site in {site} (build it with ./run web)")
        return SKIPPED
    stale = newest_source_change(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    if stale > os.path.getmtime(os.path.join(site, "pelmora.wasm")):
        print(f"browser test skipped: the site in {site} is older than the sources (rebuild it with ./run web)")
        return SKIPPED
    os.makedirs(work, exist_ok=True)
    asyncio.run(run(site, build, work))
    return 0


if __name__ == "__main__":
    sys.exit(main())
