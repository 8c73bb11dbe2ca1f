#!/usr/bin/python3
"""The browser build on an emulated 540 x 960 touch phone in headless Chromium.

Serves build/web on 127.0.0.1, then: the page loads and draws the board; taps on a free pair
(found through the page's probe) take it off; level 1 is played to its end by taps; the player's
record survives a reload; the console shows no error. Prints "N passed, N failed".

    browser_test.py WEB_DIR [SHOT_DIR]
"""
import functools
import http.server
import json
import os
import shutil
import socketserver
import sys
import tempfile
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

    def tap(self, fx, fy):
        rect = self.js("var r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
        point = {"x": rect[0] + fx * rect[2], "y": rect[1] + fy * rect[3]}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        time.sleep(0.05)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.1)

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

    def match_a_pair(self):
        board = self.wait_settled()
        seen = {}
        for tile in board["free"]:
            if tile["group"] in seen:
                first = seen[tile["group"]]
                self.tap(first["x"], first["y"])
                self.tap(tile["x"], tile["y"])
                self.wait_for(lambda: self.probe()["tiles"] == board["tiles"] - 2, 10, "the pair to leave")
                return board["tiles"] - 2
            seen[tile["group"]] = tile
        raise AssertionError(f"no free pair among {board['free']}")

    def errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def shot(self, folder, name):
        if folder:
            self.driver.save_screenshot(os.path.join(folder, name))


def main():
    web = os.path.abspath(sys.argv[1])
    shots = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    server = serve(web)
    profile = tempfile.mkdtemp(prefix="pagoda-chromium-")
    driver = start_browser(profile)
    page = Page(driver, f"http://127.0.0.1:{server.server_address[1]}/index.html")
    results = []

    def check(name, body):
        try:
            body()
            results.append((name, None))
            print(f"ok: {name}")
        except Exception as error:  # a failed check is reported, the others still run
            results.append((name, error))
            print(f"FAILED: {name}: {error}")

    state = {}

    def first_frame():
        page.open()  # a first visit: the title screen and a record of defaults
        state["fresh"] = page.record()
        page.open("?level=1&seed=7")
        page.wait_for(lambda: page.probe()["tiles"] > 0, 20, "the board of level 1")
        state["tiles"] = page.probe()["tiles"]
        page.shot(shots, "first-frame.png")

    def a_match_by_taps():
        left = page.match_a_pair()
        assert left == state["tiles"] - 2
        page.shot(shots, "after-match.png")

    def level_played_to_the_end():
        while page.probe()["tiles"] > 0:
            page.match_a_pair()
        time.sleep(3)  # the last flight lands and the result shows
        page.shot(shots, "level-won.png")
        state["won"] = page.record()

    def record_survives_a_reload():
        won = state["won"]
        changed = {k: v for k, v in won.items() if state["fresh"].get(k) != v}
        assert changed, "playing level 1 changed nothing in the record"
        time.sleep(1)  # the page writes its storage back at most twice a second
        page.open()
        back = page.record()
        lost = {k: (v, back.get(k)) for k, v in changed.items() if back.get(k) != v}
        assert not lost, f"lost across the reload: {lost}"
        page.shot(shots, "after-reload.png")

    def no_console_error():
        errors = page.errors()
        assert not errors, errors

    check("the page loads and draws level 1", first_frame)
    check("two taps on a free pair take it off", a_match_by_taps)
    check("level 1 is played to its end by taps", level_played_to_the_end)
    check("the player's record survives a reload", record_survives_a_reload)
    check("no error in the console", no_console_error)

    driver.quit()
    server.shutdown()
    shutil.rmtree(profile, ignore_errors=True)
    failed = sum(1 for _, error in results if error)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
