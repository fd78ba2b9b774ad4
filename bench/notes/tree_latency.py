"""Seeds a notes tree through the API and times its listings (see run)."""
import glob
import http.client
import json
import os
import re
import statistics
import sys
import time

port, outbox, rounds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
origin = f"http://127.0.0.1:{port}"
connection = http.client.HTTPConnection("127.0.0.1", port)
cookies = {}


def send(method, path, body=None):
    """The answer and its bytes, unparsed."""
    headers = {"Origin": origin, "Cookie": "; ".join(f"{k}={v}" for k, v in cookies.items())}
    if body is not None:
        headers["Content-Type"] = "application/json"
    connection.request(method, path, json.dumps(body) if body is not None else None, headers)
    answer = connection.getresponse()
    data = answer.read()
    for name, value in answer.getheaders():
        if name.lower() == "set-cookie":
            key, _, rest = value.partition("=")
            cookies[key] = rest.split(";", 1)[0]
    if answer.status >= 300:
        sys.exit(f"bench/notes: {method} {path} answered {answer.status}: {data[:300]!r}")
    return answer, data


def call(method, path, body=None):
    answer, data = send(method, path, body)
    return answer, (json.loads(data) if data else None)


def sign_in():
    call("POST", "/api/iam/magic-link", {"email": "bench@example.com"})
    mail = max(glob.glob(os.path.join(outbox, "*.eml")), key=os.path.getmtime)
    token = re.search(r"/iam/verify\?token=([A-Za-z0-9_-]+)", open(mail).read()).group(1)
    call("POST", "/api/iam/verify", {"token": token})
    if "__Host-morvantile_session" not in cookies:
        sys.exit("bench/notes: sign-in failed")


# Every note is made from the first one, so each carries a page of Markdown and
# three tags, as a kept note does; an empty note would hide what bodies and tags
# cost the listings.
BODY = "\n".join(f"- point {line}: what was said, what to do next, and who does it." for line in range(30))
TAGS = ["study", "work", "draft"]


def seed():
    """100 top-level folders with 9 subfolders each; 10 notes in every folder."""
    folders = []
    for top in range(100):
        _, parent = call("POST", "/api/note-folders", {"name": f"Area {top:03}", "parentId": None})
        folders.append(parent["id"])
        for sub in range(9):
            _, child = call("POST", "/api/note-folders", {"name": f"Topic {top:03}-{sub}", "parentId": parent["id"]})
            folders.append(child["id"])
    _, first = call("POST", "/api/notes", {"folderId": folders[0], "title": "Note 0000-0"})
    call("PATCH", f"/api/notes/{first['id']}", {"version": first["version"], "body": BODY, "tags": TAGS})
    for index, folder in enumerate(folders):
        for n in range(1 if index == 0 else 0, 10):
            call("POST", "/api/notes", {"folderId": folder, "title": f"Note {index:04}-{n}", "templateId": first["id"]})
    return folders


def timed(path):
    samples = []
    for _ in range(rounds):
        start = time.perf_counter()
        # Bytes read, not parsed: the server's time, not this script's JSON decoder.
        send("GET", path)
        samples.append((time.perf_counter() - start) * 1000)
    samples.sort()
    return statistics.median(samples), samples[min(len(samples) - 1, int(len(samples) * 0.99))]


if __name__ == "__main__":
    sign_in()
    started = time.perf_counter()
    folders = seed()
    print(f"seeded {len(folders)} folders and {len(folders) * 10} notes in {time.perf_counter() - started:.1f} s")
    _, tree = call("GET", "/api/notes/tree")
    assert len(tree["folders"]) == 1000 and len(tree["notes"]) == 10000, "the tree is not the seeded one"

    peer = timed("/api/iam/me")
    runs = [
        ("children (top level)", "/api/notes/children?order=name_asc&foldersFirst=true&limit=100", 20.0),
        ("children (a subfolder)", f"/api/notes/children?folderId={folders[1]}&order=modified_desc&foldersFirst=true&limit=100", 20.0),
        ("children expanded (area)", f"/api/notes/children/expanded?folderId={folders[0]}&order=name_asc&foldersFirst=true&limit=100", 40.0),
        ("tree snapshot", "/api/notes/tree", 250.0),
    ]
    engine = "PostgreSQL" if os.environ.get("MORVANTILE_DATABASE", "").startswith("postgres") else "SQLite"
    print(f"{rounds} requests each, one connection, loopback, {engine}")
    print(f"{'run':28} {'p50 ms':>8} {'p99 ms':>8} {'budget ms':>10} {'p50 / me':>9}")
    print(f"{'GET /api/iam/me (peer)':28} {peer[0]:8.2f} {peer[1]:8.2f} {'':>10} {1.0:9.2f}")
    for name, path, budget in runs:
        p50, p99 = timed(path)
        verdict = "within" if p99 <= budget else "OVER"
        print(f"{name:28} {p50:8.2f} {p99:8.2f} {budget:10.0f} {p50 / peer[0]:9.2f}  ({verdict} budget at p99)")
