-- What `s12conv 800 --totals` gives over every call-record file in the store: for each
-- A-number its calls, seconds and pulses, in the order of the A-numbers.
SELECT a_number, calls, seconds, pulses
FROM call_totals
ORDER BY a_number;
