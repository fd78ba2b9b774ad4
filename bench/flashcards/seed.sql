-- 100 000 cards and 1 000 000 reviews for one account (:account), in one
-- transaction: a tenth of the cards due now, a tenth new, the rest due later;
-- 20 tags, one on each card; reviews spread over the last year.
BEGIN;
INSERT INTO flashcard_tags (id, account_id, name, name_key, color, created_at, updated_at)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19)
SELECT printf('00000000-0000-4000-8000-%012d', i), :account, 'Topic ' || i, 'topic ' || i, NULL,
       strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-800 days'), strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-800 days') FROM n;
INSERT INTO flashcards (id, account_id, type, front, back, search_text, bool_answer, numeric_answer, numeric_tolerance,
  free_text_answers, fuzzy_match, fuzzy_distance, choices, blanks, archived_at, created_at, updated_at, algorithm, due_at,
  stability, difficulty, interval_days, repetitions, lapses, last_reviewed_at, times_seen, times_attempted, times_correct)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
SELECT printf('%08d-0000-4000-8000-000000000000', i), :account, 'free_text', 'Question ' || i || ': what is the answer?',
  'Some explanation of the answer.', 'question ' || i, NULL, NULL, 0, '["answer ' || i || '"]', 0, 1, '[]', '[]',
  CASE WHEN i % 50 = 0 THEN strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-1 days') END,
  strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (730 - i % 730) || ' days'),
  strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (730 - i % 730) || ' days'), 'fsrs-6',
  CASE i % 10 WHEN 0 THEN NULL WHEN 1 THEN strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (i % 97) || ' hours')
       ELSE strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '+' || (1 + i % 300) || ' days') END,
  CASE WHEN i % 10 = 0 THEN NULL ELSE 5.0 + i % 40 END, CASE WHEN i % 10 = 0 THEN NULL ELSE 1 + i % 9 END,
  CASE WHEN i % 10 = 0 THEN NULL ELSE 5.0 + i % 40 END, CASE WHEN i % 10 = 0 THEN 0 ELSE 10 END, 0,
  CASE WHEN i % 10 = 0 THEN NULL ELSE strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-3 days') END,
  CASE WHEN i % 10 = 0 THEN 0 ELSE 10 END, CASE WHEN i % 10 = 0 THEN 0 ELSE 10 END, CASE WHEN i % 10 = 0 THEN 0 ELSE 8 END
FROM n;
INSERT INTO flashcard_tag_links (card_id, tag_id, position, archived, due_at)
SELECT id, printf('00000000-0000-4000-8000-%012d', CAST(substr(id, 1, 8) AS INTEGER) % 20), 0, archived_at IS NOT NULL, due_at
FROM flashcards WHERE account_id = :account;
-- The counts the server keeps as cards and reviews change.
UPDATE flashcard_tags SET active_cards = (SELECT COUNT(*) FROM flashcard_tag_links l WHERE l.tag_id = flashcard_tags.id
  AND l.archived = FALSE) WHERE account_id = :account;
INSERT INTO flashcard_card_counts (account_id, type, archived, cards)
SELECT account_id, type, archived_at IS NOT NULL, COUNT(*) FROM flashcards WHERE account_id = :account GROUP BY 1, 2, 3;
INSERT INTO flashcard_reviews (id, account_id, card_id, attempt_id, mode, rating, correct, duration_ms, response, reviewed_at)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)
SELECT printf('%08d-1111-4000-8000-000000000000', i), :account, printf('%08d-0000-4000-8000-000000000000', i % 100000),
  printf('%08d-2222-4000-8000-000000000000', i), CASE WHEN i % 20 = 0 THEN 'grind' ELSE 'scheduled' END, 1 + i % 4, i % 5 <> 0,
  2000 + i % 9000, '{"kind":"self"}', strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (i % 525600) || ' minutes')
FROM n;
INSERT INTO flashcard_review_counts (account_id, slot, mode, reviews, correct)
SELECT account_id, substr(reviewed_at, 1, 14) || printf('%02d', CAST(substr(reviewed_at, 15, 2) AS INTEGER) / 15 * 15) || ':00.000Z',
  mode, COUNT(*), SUM(correct) FROM flashcard_reviews WHERE account_id = :account GROUP BY 1, 2, 3;
INSERT INTO flashcard_review_totals (account_id, reviews) SELECT :account, COUNT(*) FROM flashcard_reviews WHERE account_id = :account;
COMMIT;
