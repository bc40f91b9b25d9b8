-- What `s12conv 800 --totals` gives over the call-record files modified in one month (UTC):
-- :month is that month, '2026-03' (a call's DATE has no year; a file's time has).
SELECT a_number, SUM(calls) AS calls, SUM(seconds) AS seconds, SUM(pulses) AS pulses
FROM call_file_totals
WHERE file_id IN (SELECT id FROM files WHERE type = '800' AND substr(modified, 1, 7) = :month)
GROUP BY a_number
ORDER BY a_number;
