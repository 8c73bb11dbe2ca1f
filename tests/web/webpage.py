"""The browser build served on 127.0.0.1 and opened in headless Chromium as a 540 x 960 touch phone:
the page, its probe of the game (buttons, free tiles) and the taps and clicks that play it.
Used by tests/web/browser_test.py and bench/webbench.py.
"""
import functools
import http.server
import json
import os
import shutil
import socketserver
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT = 540, 960
RECORD = "/home/web_user/.local/share/pagoda/prefs.json"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def find(name, setting):
    path = os.environ.get(setting) or shutil.which(name)
    if not path:
        sys.exit(f"browser_test: {name} not found (set {setting})")
    return path


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = find("chromium", "PAGODA_CHROMIUM")
    for flag in ("--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic",
                 "--no-first-run", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--autoplay-policy=no-user-gesture-required",
                 f"--user-data-dir={profile}", f"--window-size={WIDTH},{HEIGHT}"):
        options.add_argument(flag)
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium will not start as root otherwise
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(find("chromedriver", "PAGODA_CHROMEDRIVER")), options=options)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return driver


class Page:
    def __init__(self, driver, url):
        self.driver = driver
        self.url = url

    def open(self, query=""):
        self.driver.get(self.url + query)
        self.wait_for(lambda: self.js("return document.getElementById('status').className") in ("hidden", "failed"),
                      30, "the first frame")
        failed = self.js("return document.getElementById('status').className") == "failed"
        if failed:
            raise AssertionError("the page says: " + self.js("return document.getElementById('message').textContent"))

    def js(self, script):
        return self.driver.execute_script(script)

    def probe(self):
        return json.loads(self.js("return Module.ccall('PagodaProbe', 'string', [], [])"))

    def record(self):
        return json.loads(self.js(f"try {{ return FS.readFile('{RECORD}', {{encoding: 'utf8'}}); }} catch (e) {{ return '{{}}'; }}"))

    def page_point(self, fx, fy):
        rect = self.js("var r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
        return {"x": rect[0] + fx * rect[2], "y": rect[1] + fy * rect[3]}

    def tap(self, fx, fy):
        point = self.page_point(fx, fy)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        time.sleep(0.05)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.1)

    def click(self, fx, fy):
        """A left click of a desktop's mouse."""
        point = self.page_point(fx, fy)
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", **point})
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                        {"type": kind, "button": "left", "buttons": 1 if kind == "mousePressed" else 0,
                                         "clickCount": 1, **point})
            time.sleep(0.05)
        time.sleep(0.1)

    def button(self, name):
        """The shown button of that name on top (the probe lists them in drawing order), or None."""
        shown = [b for b in self.probe()["buttons"] if b["name"] == name]
        return shown[-1] if shown else None

    def tap_button(self, name, shot=None):
        """Waits for the button to show in full and stand still, then taps it (a screenshot of
        what the player sees first, when `shot` names a file)."""
        last, same = None, 0
        end = time.time() + 15
        while time.time() < end:
            now = self.button(name)
            same = same + 1 if now and now == last and now["alpha"] > 0.99 else 0
            if same >= 3:
                if shot:
                    self.driver.save_screenshot(shot)
                self.tap(now["x"], now["y"])
                return
            last = now
            time.sleep(0.15)
        raise AssertionError(f"no button {name} came to rest on the screen (last seen: {last})")

    def wait_for(self, condition, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if condition():
                return
            time.sleep(0.1)
        raise AssertionError("timed out waiting for " + what)

    def wait_settled(self):
        """The board's flights land: the free tiles stop changing."""
        last, same = None, 0
        for _ in range(60):
            now = self.probe()
            same = same + 1 if now == last else 0
            if same >= 3:
                return now
            last = now
            time.sleep(0.15)
        return last

    def match_a_pair(self, press=None):
        """Two presses (taps unless told otherwise) on a free pair; the tiles left after it."""
        press = press or self.tap
        board = self.wait_settled()
        seen = {}
        for tile in board["free"]:
            if tile["group"] in seen:
                first = seen[tile["group"]]
                press(first["x"], first["y"])
                press(tile["x"], tile["y"])
                self.wait_for(lambda: self.probe()["tiles"] == board["tiles"] - 2, 10, "the pair to leave")
                return board["tiles"] - 2
            seen[tile["group"]] = tile
        raise AssertionError(f"no free pair among {board['free']}")

    def wait_still(self, seconds=20):
        """The game stops asking for frames (its own frame counter all but stops): a match's
        flights, the camera and the combo gauge have run their course."""
        last = self.probe()["frame"]
        end = time.time() + seconds
        while time.time() < end:
            time.sleep(1)
            now = self.probe()["frame"]
            if now - last <= 3:
                return
            last = now
        raise AssertionError(f"the game kept asking for frames: {self.probe().get('demand')}")

    def count_frames(self):
        """From now on, counts the animation frames in which the game drew anything: the page's
        WebGL draw calls are watched from outside the game. frames_counted() tells how many."""
        self.js("""
            if (!Module.pagodaDraws) {
                var gl = Module.ctx, draws = Module.pagodaDraws = {frames: 0, drew: false};
                ["drawArrays", "drawElements"].forEach(function(name) {
                    var draw = gl[name];
                    gl[name] = function() { draws.drew = true; return draw.apply(gl, arguments); };
                });
                (function tick() {
                    if (draws.drew) draws.frames++;
                    draws.drew = false;
                    requestAnimationFrame(tick);
                })();
            }
            Module.pagodaDraws.frames = 0;""")

    def frames_counted(self):
        return self.js("return Module.pagodaDraws.frames")

    def errors(self):
        """The console's errors and the errors of the game's own log (its lines "error: …")."""
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE" or '"error: ' in entry["message"]]

    def shot(self, folder, name):
        if folder:
            self.driver.save_screenshot(os.path.join(folder, name))
