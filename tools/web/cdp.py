"""A small client of the DevTools protocol: starts a headless Chromium,
opens one page, and sends commands to it. Only what the game's browser test
needs: navigation, device emulation, touch input, evaluation, screenshots
and the page's console.
"""
import asyncio
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import urllib.request

import websockets


def find_chromium():
    """The Chromium to drive: $PELMORA_CHROMIUM, else chromium on PATH."""
    configured = os.environ.get("PELMORA_CHROMIUM")
    if configured:
        return configured if os.access(configured, os.X_OK) else None
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


class Browser:
    """A headless Chromium with one page, driven through the protocol."""

    def __init__(self, executable, gpu=False, profile=None):
        """gpu: draw WebGL with the software GPU (SwiftShader), as a phone's
        GPU would, instead of reading the canvas back every frame. profile:
        a user-data folder kept across browsers (a fresh one otherwise)."""
        self.executable = executable
        self.gpu = gpu
        self.keep_profile = profile is not None
        self.process = None
        self.profile = profile
        self.socket = None
        self.next_id = 0
        self.pending = {}
        self.console = []
        self.reader = None
        # Protocol events other than the console's, for the methods a caller
        # asked to keep (watch()), in arrival order.
        self.events = []
        self.watched = set()

    async def start(self):
        if not self.profile:
            self.profile = tempfile.mkdtemp(prefix="pelmora-browser-")
        graphics = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"] if self.gpu else ["--disable-gpu"]
        args = [
            self.executable, "--headless", *graphics, "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--autoplay-policy=no-user-gesture-required", "--remote-debugging-port=0",
            f"--user-data-dir={self.profile}", "about:blank",
        ]
        # Chromium's sandbox cannot start as root; a user's browser keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = await asyncio.get_running_loop().run_in_executor(None, self._read_port)
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as answer:
            pages = [t for t in json.load(answer) if t.get("type") == "page"]
        if not pages:
            raise RuntimeError("the browser opened no page")
        self.socket = await websockets.connect(pages[0]["webSocketDebuggerUrl"], max_size=64 * 1024 * 1024)
        self.reader = asyncio.create_task(self._read())
        await self.send("Runtime.enable")
        await self.send("Page.enable")

    def _read_port(self):
        for line in self.process.stderr:
            found = re.search(r"DevTools listening on ws://[^:]+:(\d+)/", line)
            if found:
                return int(found.group(1))
        raise RuntimeError("the browser did not start its DevTools endpoint")

    async def _read(self):
        async for text in self.socket:
            message = json.loads(text)
            if "id" in message and message["id"] in self.pending:
                self.pending.pop(message["id"]).set_result(message)
            elif message.get("method") == "Runtime.consoleAPICalled":
                parts = [str(a.get("value", a.get("description", ""))) for a in message["params"]["args"]]
                self.console.append(" ".join(parts))
            elif message.get("method") in self.watched:
                self.events.append(message)
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append("exception: " + str(details.get("exception", {}).get("description", details.get("text"))))

    async def send(self, method, **params):
        self.next_id += 1
        waiter = asyncio.get_running_loop().create_future()
        self.pending[self.next_id] = waiter
        await self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        answer = await asyncio.wait_for(waiter, 60)
        if "error" in answer:
            raise RuntimeError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def watch(self, *methods):
        """Keeps the protocol events of these methods in self.events."""
        self.watched.update(methods)

    async def evaluate(self, expression):
        result = await self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result.get("result", {}).get("value")

    async def wait_for(self, expression, seconds, step=0.1):
        """Polls until the expression is true; false when time runs out."""
        deadline = asyncio.get_running_loop().time() + seconds
        while asyncio.get_running_loop().time() < deadline:
            if await self.evaluate(expression):
                return True
            await asyncio.sleep(step)
        return False

    async def phone(self, width, height, scale):
        """A portrait phone: its viewport, pixel ratio and touch screen."""
        await self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                        deviceScaleFactor=scale, mobile=True)
        await self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=2)

    async def navigate(self, url):
        await self.send("Page.navigate", url=url)

    async def reload(self):
        await self.send("Page.reload", ignoreCache=False)

    async def touch(self, kind, x, y):
        """A touch event at CSS pixel (x, y); kind is Start, Move or End."""
        points = [] if kind == "End" else [{"x": x, "y": y, "id": 1}]
        await self.send("Input.dispatchTouchEvent", type=f"touch{kind}", touchPoints=points)

    async def touches(self, kind, points):
        """A touch event with several fingers: points is [(x, y), ...] in CSS pixels."""
        touch_points = [] if kind == "End" else [{"x": x, "y": y, "id": i + 1} for i, (x, y) in enumerate(points)]
        await self.send("Input.dispatchTouchEvent", type=f"touch{kind}", touchPoints=touch_points)

    async def tap(self, x, y, hold=0.08):
        await self.touch("Start", x, y)
        await asyncio.sleep(hold)
        await self.touch("End", x, y)

    async def drag(self, start, end, steps=8, pause=0.03):
        await self.touch("Start", *start)
        for i in range(1, steps + 1):
            await asyncio.sleep(pause)
            t = i / steps
            await self.touch("Move", start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t)
        await asyncio.sleep(pause)
        await self.touch("End", *end)

    async def screenshot(self, path):
        shot = await self.send("Page.captureScreenshot", format="png")
        with open(path, "wb") as out:
            out.write(base64.b64decode(shot["data"]))

    async def close(self):
        if self.reader:
            self.reader.cancel()
        if self.socket:
            await self.socket.close()
        if self.process:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        if self.profile and not self.keep_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def kill(self):
        """Ends the browser at once, as a phone ending the app would: no page event runs."""
        if self.process:
            self.process.kill()
            self.process.wait(10)
            self.process = None
