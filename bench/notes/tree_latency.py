"""Seeds a notes tree through the API and times its listings (see run)."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from api_session import ApiSession  # noqa: E402

port, outbox, rounds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
session = ApiSession(port, outbox, "notes")
call = session.call


def timed(path):
    return session.timed(path, rounds)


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


session.sign_in("bench@example.com")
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
