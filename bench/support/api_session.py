"""A signed-in HTTP session on a local morvantile-server, for the Python benches.

    session = ApiSession(port, outbox, "bench")
    session.sign_in("bench@example.com")
    _, body = session.call("GET", "/api/iam/me")
    p50, p99 = session.timed("/api/iam/me", rounds)
"""
import glob
import http.client
import json
import os
import re
import statistics
import sys
import time


class ApiSession:
    def __init__(self, port, outbox, name):
        self.origin = f"http://127.0.0.1:{port}"
        self.outbox = outbox
        self.name = name
        self.connection = http.client.HTTPConnection("127.0.0.1", port)
        self.cookies = {}

    def send(self, method, path, body=None):
        """The answer and its bytes, unparsed."""
        headers = {"Origin": self.origin, "Cookie": "; ".join(f"{k}={v}" for k, v in self.cookies.items())}
        if body is not None:
            headers["Content-Type"] = "application/json"
        self.connection.request(method, path, json.dumps(body) if body is not None else None, headers)
        answer = self.connection.getresponse()
        data = answer.read()
        for name, value in answer.getheaders():
            if name.lower() == "set-cookie":
                key, _, rest = value.partition("=")
                self.cookies[key] = rest.split(";", 1)[0]
        if answer.status >= 300:
            sys.exit(f"bench/{self.name}: {method} {path} answered {answer.status}: {data[:300]!r}")
        return answer, data

    def call(self, method, path, body=None):
        answer, data = self.send(method, path, body)
        return answer, (json.loads(data) if data else None)

    def sign_in(self, email):
        self.call("POST", "/api/iam/magic-link", {"email": email})
        mail = max(glob.glob(os.path.join(self.outbox, "*.eml")), key=os.path.getmtime)
        token = re.search(r"/iam/verify\?token=([A-Za-z0-9_-]+)", open(mail).read()).group(1)
        self.call("POST", "/api/iam/verify", {"token": token})
        if "__Host-morvantile_session" not in self.cookies:
            sys.exit(f"bench/{self.name}: sign-in failed")

    def timed(self, paths, rounds):
        """Median and 99th percentile in ms of `rounds` runs of the requests `paths` (one path or several in turn)."""
        paths = [paths] if isinstance(paths, str) else paths
        samples = []
        for _ in range(rounds):
            start = time.perf_counter()
            # Bytes read, not parsed: the server's time, not this script's JSON decoder.
            for path in paths:
                self.send("GET", path)
            samples.append((time.perf_counter() - start) * 1000)
        samples.sort()
        return statistics.median(samples), samples[min(len(samples) - 1, int(len(samples) * 0.99))]
