-- What `s12conv 803 --diff OLD NEW` gives for two readings in the store: :old and :new are
-- the ids of the two meter files (SELECT id, name, modified FROM files WHERE type = '803').
-- One row for every number in either reading, its first entry in each reading counting.
WITH readings AS (
    SELECT number, counter, counter_value, entries, 0 AS reading
    FROM meter_readings WHERE file_id = :old
    UNION ALL
    SELECT number, counter, counter_value, entries, 1 AS reading
    FROM meter_readings WHERE file_id = :new
), pairs AS (
    SELECT number,
           MAX(CASE WHEN reading = 0 THEN counter END) AS old_counter,
           MAX(CASE WHEN reading = 1 THEN counter END) AS new_counter,
           MAX(CASE WHEN reading = 0 THEN counter_value END) AS old_value,
           MAX(CASE WHEN reading = 1 THEN counter_value END) AS new_value,
           COUNT(CASE WHEN reading = 0 THEN 1 END) AS in_old,
           COUNT(CASE WHEN reading = 1 THEN 1 END) AS in_new,
           MAX(entries) AS entries
    FROM readings
    GROUP BY number
), notes AS (
    SELECT pairs.*,
           CASE WHEN in_old = 0 THEN 'new'
                WHEN in_new = 0 THEN 'gone'
                WHEN old_value IS NULL OR new_value IS NULL THEN 'not a number'
                WHEN new_value < old_value THEN 'wrapped'
                ELSE '' END AS first_note,
           CASE WHEN entries > 1 THEN 'repeated' ELSE '' END AS repeated
    FROM pairs
)
-- A field that --diff leaves empty is NULL, which sqlite3 -csv and psql --csv write as nothing.
SELECT number,
       old_counter AS old,
       new_counter AS new,
       CASE WHEN first_note = '' THEN new_value - old_value
            WHEN first_note = 'wrapped' THEN new_value + 100000000 - old_value END AS difference,
       NULLIF(CASE WHEN first_note = '' THEN repeated
                   WHEN repeated = '' THEN first_note
                   ELSE first_note || '; ' || repeated END, '') AS note
FROM notes
ORDER BY number;
