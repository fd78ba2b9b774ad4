"""Seeds 50 000 notes through the API, 5 000 of them mentioning one note, and
times that note's backlinks and note search (see run)."""
import os
import random
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from api_session import ApiSession  # noqa: E402

port, outbox, rounds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
session = ApiSession(port, outbox, "notes")
call = session.call

TOTAL, LINKING, TEMPLATES = 50_000, 5_000, 40
# A vocabulary of 4 000 made-up words drawn with Zipf-like weights, as words
# are in real notes: a few in most notes, most in few.
_syllables = "ka lo mi ne ru ta vo pe si da gu ho ze fi ba".split()
_rng = random.Random(3)
WORDS = sorted({"".join(_rng.choice(_syllables) for _ in range(_rng.randint(2, 4))) for _ in range(6000)})[:4000]
_rng.shuffle(WORDS)
WEIGHTS = [1 / (rank + 1) for rank in range(len(WORDS))]


def body(rng, extra=""):
    lines = [" ".join(rng.choices(WORDS, WEIGHTS, k=12)) + "." for _ in range(20)]
    return "\n".join(lines) + extra


def seed():
    rng = random.Random(7)
    _, target = call("POST", "/api/notes", {"folderId": None, "title": "Linked target"})
    mention = f"\n\nSee @[{target['id']}] for the plan."
    templates = []
    for index in range(TEMPLATES):
        linking = index == 0
        _, note = call("POST", "/api/notes", {"folderId": None, "title": f"Template {index}"})
        call("PATCH", f"/api/notes/{note['id']}",
                 {"version": note["version"], "body": body(rng, mention if linking else "")})
        templates.append(note["id"])
    for n in range(TOTAL - TEMPLATES - 1):
        template = templates[0] if n < LINKING - 1 else templates[1 + n % (TEMPLATES - 1)]
        title = " ".join(rng.choices(WORDS, WEIGHTS, k=3)).capitalize() + f" {n:05}"
        call("POST", "/api/notes", {"folderId": None, "title": title, "templateId": template})
    return target["id"]


session.sign_in("links@example.com")
started = time.perf_counter()
target = seed()
print(f"seeded {TOTAL} notes, {LINKING} of them mentioning one, in {time.perf_counter() - started:.1f} s")
_, backlinks = call("GET", f"/api/notes/{target}/backlinks")
assert len(backlinks["linked"]) == LINKING, len(backlinks["linked"])

peer = session.timed("/api/iam/me", rounds)
common, middling, rare = WORDS[0], WORDS[40], WORDS[2000]
runs = [
    ("backlinks (5 000 linking)", f"/api/notes/{target}/backlinks"),
    ("outgoing links", f"/api/notes/{backlinks['linked'][0]['noteId']}/links"),
    ("search: the commonest word", f"/api/notes/search?q={common}&limit=30"),
    ("search: a middling word", f"/api/notes/search?q={middling}&limit=30"),
    ("search: a rare word", f"/api/notes/search?q={rare}&limit=30"),
    ("search: two word prefixes", f"/api/notes/search?q={middling[:3]}%20{WORDS[7][:3]}&limit=30"),
    ("search: no hit", "/api/notes/search?q=zzyzx&limit=30"),
]
engine = "PostgreSQL" if os.environ.get("MORVANTILE_DATABASE", "").startswith("postgres") else "SQLite"
print(f"{rounds} requests each, one connection, loopback, {engine}")
print(f"{'run':28} {'p50 ms':>8} {'p99 ms':>8} {'budget ms':>10} {'p50 / me':>9}")
print(f"{'GET /api/iam/me (peer)':28} {peer[0]:8.2f} {peer[1]:8.2f} {'':>10} {1.0:9.2f}")
for name, path in runs:
    p50, p99 = session.timed(path, rounds)
    verdict = "within" if p99 <= 20.0 else "OVER"
    print(f"{name:28} {p50:8.2f} {p99:8.2f} {20.0:10.0f} {p50 / peer[0]:9.2f}  ({verdict} budget at p99)")
