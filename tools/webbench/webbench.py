#!/usr/bin/python3
"""What a phone downloads and how soon it sees the game: the sizes of the browser build's files
(as they are and gzipped, as a server would send them), and the time from navigation to the
game's first frame over several loads of the page in headless Chromium on an emulated 540 x 960
touch phone. The first load finds an empty browser; the others reload with the HTTP cache
switched off, so each fetches every file again (the saved game in IndexedDB stays, as for a
player coming back).

    webbench.py WEB_DIR [LOADS]
"""
import gzip
import os
import statistics
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from webpage import Page, serve, start_browser  # noqa: E402

FILES = ("index.html", "pagoda.js", "pagoda.wasm", "pagoda.data")


def megabytes(size):
    return f"{size / 1e6:8.3f} MB"


def sizes(folder):
    print(f"{'file':<12} {'size':>11} {'gzip -9':>11}")
    total = total_gz = 0
    for name in FILES:
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, compresslevel=9))
        total, total_gz = total + len(data), total_gz + packed
        print(f"{name:<12} {megabytes(len(data))} {megabytes(packed)}")
    print(f"{'total':<12} {megabytes(total)} {megabytes(total_gz)}")


def first_frames(folder, loads):
    server = serve(folder)
    profile = tempfile.mkdtemp(prefix="pagoda-webbench-")
    driver = start_browser(profile)
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        page = Page(driver, f"http://127.0.0.1:{server.server_address[1]}/index.html")
        times = []
        for load in range(1, loads + 1):
            page.open()
            ms = page.js("return Module.firstFrameAt")
            times.append(ms)
            print(f"load {load}: first frame {ms:.0f} ms after navigation")
        print(f"first frame over {loads} loads: median {statistics.median(times):.0f} ms, "
              f"min {min(times):.0f} ms, max {max(times):.0f} ms")
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    sizes(folder)
    first_frames(folder, loads)


if __name__ == "__main__":
    main()
