"""Seeds 500 schedules through the API and times their occurrences over a year (see run)."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from api_session import ApiSession  # noqa: E402

port, outbox, rounds = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
session = ApiSession(port, outbox, "schedule")
call = session.call
YEAR = 2027
BUDGET_MS = 30.0


def seed():
    """500 schedules of every rhythm, a fifth of them timed, with moves, skips and completions."""
    kinds = ["note", "workout", "review", "task"]
    for n in range(500):
        rhythm = n % 5
        fields = {"kind": kinds[n % 4], "name": f"Plan {n:03}", "startsOn": f"{YEAR - 1}-{1 + n % 12:02}-{1 + n % 28:02}"}
        if rhythm == 0:
            fields.update({"freq": "day", "interval": 1 + n % 3})
        elif rhythm == 1:
            fields.update({"freq": "week", "interval": 1 + n % 2, "byWeekday": [1 + n % 7, 1 + (n + 3) % 7]})
        elif rhythm == 2:
            fields.update({"freq": "month", "byMonthday": [1 + n % 31, -1]})
        elif rhythm == 3:
            fields.update({"freq": "week", "byWeekday": [1, 2, 3, 4, 5]})
        else:
            fields.update({"freq": "once", "startsOn": f"{YEAR}-{1 + n % 12:02}-{1 + n % 28:02}"})
        if n % 5 == 1:
            fields["timeOfDay"] = f"{7 + n % 12:02}:30"
        _, schedule = call("POST", "/api/schedules", fields)
        if rhythm == 0 and n % 10 == 0:
            base = f"/api/schedules/{schedule['id']}"
            day = f"{YEAR}-03-{1 + n % 28:02}" if fields["interval"] == 1 else None
            if day:
                call("POST", f"{base}/skips", {"onDate": day})
                call("PUT", f"{base}/moves/{YEAR}-04-{1 + n % 28:02}", {"date": f"{YEAR}-04-{2 + n % 27:02}", "timeOfDay": "12:00"})
                call("POST", f"{base}/completions", {"onDate": f"{YEAR}-05-{1 + n % 28:02}"})


session.sign_in("bench@example.com")
started = time.perf_counter()
seed()
print(f"seeded 500 schedules in {time.perf_counter() - started:.1f} s")
# The calendar's year view reads its range in chunks of at most 92 days.
chunks = [("01-01", "04-02"), ("04-03", "07-03"), ("07-04", "10-03"), ("10-04", "12-31")]
paths = [f"/api/schedules/occurrences?from={YEAR}-{a}&to={YEAR}-{b}" for a, b in chunks]
total = sum(len(call("GET", path)[1]) for path in paths)
print(f"{total} occurrences in {YEAR}")

peer = session.timed("/api/iam/me", rounds)
engine = "PostgreSQL" if os.environ.get("MORVANTILE_DATABASE", "").startswith("postgres") else "SQLite"
print(f"{rounds} rounds each, one connection, loopback, {engine}")
print(f"{'run':34} {'p50 ms':>8} {'p99 ms':>8} {'budget ms':>10} {'p50 / me':>9}")
print(f"{'GET /api/iam/me (peer)':34} {peer[0]:8.2f} {peer[1]:8.2f} {'':>10} {1.0:9.2f}")
for name, measured, budget in [
    ("occurrences, one 92-day chunk", paths[0], BUDGET_MS),
    ("today (with waiting tasks)", "/api/today", BUDGET_MS),
    ("occurrences, the whole year (4)", paths, 4 * BUDGET_MS),
]:
    p50, p99 = session.timed(measured, rounds)
    verdict = "within" if p99 <= budget else "OVER"
    print(f"{name:34} {p50:8.2f} {p99:8.2f} {budget:10.0f} {p50 / peer[0]:9.2f}  ({verdict} budget at p99)")
