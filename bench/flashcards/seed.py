"""Runs seed.sql against the server's SQLite database for one account (see run)."""
import sqlite3
import sys
import time

database, account = sys.argv[1], sys.argv[2]
started = time.perf_counter()
connection = sqlite3.connect(database, isolation_level=None, timeout=30)
connection.execute("PRAGMA foreign_keys = ON")
script = open(sys.argv[3]).read().replace(":account", "'" + account.replace("'", "") + "'")
connection.executescript(script)
connection.close()
print(f"seeded 100 000 cards and 1 000 000 reviews in {time.perf_counter() - started:.1f} s")
