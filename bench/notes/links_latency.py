"""Seeds 50 000 notes through the API, 5 000 of them mentioning one note, and
times that note's backlinks and note search (see run)."""
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
import tree_latency as api  # noqa: E402  (signs in, sends and times requests)

TOTAL, LINKING, TEMPLATES = 50_000, 5_000, 40
WORDS = ("garden compost budget travel kitchen recipe physics lecture chapter meeting project review "
         "summary harbour violin marathon glacier orchard lantern quarry meadow canyon").split()


def body(rng, extra=""):
    lines = [" ".join(rng.choice(WORDS) for _ in range(12)) + "." for _ in range(20)]
    return "\n".join(lines) + extra


def seed():
    rng = random.Random(7)
    _, target = api.call("POST", "/api/notes", {"folderId": None, "title": "Linked target"})
    mention = f"\n\nSee @[{target['id']}] for the plan."
    templates = []
    for index in range(TEMPLATES):
        linking = index == 0
        _, note = api.call("POST", "/api/notes", {"folderId": None, "title": f"Template {index}"})
        api.call("PATCH", f"/api/notes/{note['id']}",
                 {"version": note["version"], "body": body(rng, mention if linking else "")})
        templates.append(note["id"])
    for n in range(TOTAL - TEMPLATES - 1):
        template = templates[0] if n < LINKING - 1 else templates[1 + n % (TEMPLATES - 1)]
        title = f"{rng.choice(WORDS).title()} {rng.choice(WORDS)} {n:05}"
        api.call("POST", "/api/notes", {"folderId": None, "title": title, "templateId": template})
    return target["id"]


api.sign_in()
started = time.perf_counter()
target = seed()
print(f"seeded {TOTAL} notes, {LINKING} of them mentioning one, in {time.perf_counter() - started:.1f} s")
_, backlinks = api.call("GET", f"/api/notes/{target}/backlinks")
assert len(backlinks["linked"]) == LINKING, len(backlinks["linked"])

peer = api.timed("/api/iam/me")
runs = [
    ("backlinks (5 000 linking)", f"/api/notes/{target}/backlinks"),
    ("outgoing links", f"/api/notes/{backlinks['linked'][0]['noteId']}/links"),
    ("search: one title word", "/api/notes/search?q=harbour&limit=30"),
    ("search: two word prefixes", "/api/notes/search?q=garde%20comp&limit=30"),
    ("search: title with number", "/api/notes/search?q=violin%2004217&limit=30"),
    ("search: no hit", "/api/notes/search?q=zzyzx&limit=30"),
]
engine = "PostgreSQL" if os.environ.get("MORVANTILE_DATABASE", "").startswith("postgres") else "SQLite"
print(f"{api.rounds} requests each, one connection, loopback, {engine}")
print(f"{'run':28} {'p50 ms':>8} {'p99 ms':>8} {'budget ms':>10} {'p50 / me':>9}")
print(f"{'GET /api/iam/me (peer)':28} {peer[0]:8.2f} {peer[1]:8.2f} {'':>10} {1.0:9.2f}")
for name, path in runs:
    p50, p99 = api.timed(path)
    verdict = "within" if p99 <= 20.0 else "OVER"
    print(f"{name:28} {p50:8.2f} {p99:8.2f} {20.0:10.0f} {p50 / peer[0]:9.2f}  ({verdict} budget at p99)")
