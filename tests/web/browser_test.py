#!/usr/bin/python3
"""The browser build on an emulated 540 x 960 touch phone in headless Chromium.

Serves build/web on 127.0.0.1, then: the page loads and draws the board; the help that opens on
level 1's first entry closes by a tap on its exit button; taps on a free pair (buttons and tiles
are found through the page's probe) take it off, and so do two mouse clicks, as on a desktop
browser; a still board draws only the frames it asks for, a match every frame of its flight;
level 1 is played to its end by taps; the player's record survives a reload; the console shows
no error. Prints "N passed, N failed".

    browser_test.py WEB_DIR [SHOT_DIR]
"""
import os
import shutil
import sys
import tempfile
import time

from webpage import Page, serve, start_browser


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

    def first_entry_help_closes():
        # Level 1's first entry opens the help over the board.
        page.tap_button("Button_Exit", shot=shots and os.path.join(shots, "first-entry-help.png"))
        page.wait_for(lambda: page.button("Button_Exit") is None, 5, "the help to close")
        page.shot(shots, "help-closed.png")

    def a_match_by_taps():
        left = page.match_a_pair()
        assert left == state["tiles"] - 2
        state["tiles"] = left
        page.shot(shots, "after-match.png")

    def a_match_by_mouse_clicks():
        left = page.match_a_pair(press=page.click)
        assert left == state["tiles"] - 2

    def a_still_board_draws_on_demand():
        page.wait_still()
        page.count_frames()
        time.sleep(3)
        still = page.frames_counted()
        # The board's clock turns once a second; a page drawn in every animation frame draws 180.
        assert still <= 8, f"a still board drew {still} frames in 3 s"
        page.count_frames()
        state["tiles"] = page.match_a_pair()
        moving = page.frames_counted()
        assert moving >= 10, f"a match drew only {moving} frames"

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
    check("the first-entry help closes by a tap on its exit button", first_entry_help_closes)
    check("two taps on a free pair take it off", a_match_by_taps)
    check("two mouse clicks on a free pair take it off", a_match_by_mouse_clicks)
    check("a still board draws only the frames it asks for, a match draws its flight", a_still_board_draws_on_demand)
    check("level 1 is played to its end by taps", level_played_to_the_end)
    check("the player's record survives a reload", record_survives_a_reload)
    check("no error in the console or the game's log", no_console_error)

    driver.quit()
    server.shutdown()
    shutil.rmtree(profile, ignore_errors=True)
    failed = sum(1 for _, error in results if error)
    print(f"{len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
