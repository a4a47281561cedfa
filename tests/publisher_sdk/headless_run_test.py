#!/usr/bin/env python3
"""A headless run of the game against a loopback analytics collector set in the environment:
its session record arrives at the quit. Without a collector nothing is sent and the queued
records wait in the SDK's data file.

Usage: headless_run_test.py <game binary> <asset folder>
"""
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading


class Collector(http.server.ThreadingHTTPServer):
    def __init__(self):
        self.posts = []
        super().__init__(("127.0.0.1", 0), Handler)


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode("utf-8")
        self.server.posts.append((self.path, body))
        reply = b'{"errors":[]}' if self.path.endswith("/batch/event-log-v2") else b"Request processed successfully."
        self.send_response(200)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


def run(game, assets, data, env):
    done = subprocess.run([game, "--headless", "--frames", "120", "--data", data, "--assets", assets],
                          env=env, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        sys.exit(f"the game exited with {done.returncode}:\n{done.stderr}")


def events(posts, path):
    out = []
    for post_path, body in posts:
        if post_path == "/event-log-v2" and path == "single":
            out.append(json.loads(body)["event"])
        elif post_path == "/batch/event-log-v2" and path == "batch":
            out += [json.loads(item)["event"] for item in json.loads(body)]
    return out


def main():
    game, assets = sys.argv[1], sys.argv[2]
    env = {k: v for k, v in os.environ.items() if not k.startswith("VESMAR_")}
    failures = []

    collector = Collector()
    threading.Thread(target=collector.serve_forever, daemon=True).start()
    with tempfile.TemporaryDirectory() as data:
        run(game, assets, data, dict(env, VESMAR_ANALYTICS_URL=f"http://127.0.0.1:{collector.server_address[1]}"))
    collector.shutdown()
    single = events(collector.posts, "single")
    if single != ["v_sdk_session_data"]:
        failures.append(f"with a collector: single posts {single}, expected one session record")
    if "v_sdk_session_data" in events(collector.posts, "batch"):
        failures.append("the session record went through the queue")

    with tempfile.TemporaryDirectory() as data:
        run(game, assets, data, env)
        with open(os.path.join(data, "data", "Sdk", "Data.txt"), encoding="utf-8") as f:
            pool = json.load(f)
    queued = json.loads(pool.get("Request_Queue", "null")) or []
    # The game's bridge sends the installation's first-login funnel step when the start-up ends.
    if [r.get("$type") for r in queued] != ["VFunnelLog", "VRetentionLog"] or queued[0].get("action") != "first_login":
        failures.append(f"without a collector: stored queue {queued!r}, expected first login and retention records")
    if "Session_Total_USER_TOTAL_TIME" not in pool:
        failures.append("without a collector: the lifetime play time was not stored")

    if failures:
        sys.exit("\n".join(failures))
    print("headless run: session record sent with a collector; queue kept without one")


if __name__ == "__main__":
    main()
