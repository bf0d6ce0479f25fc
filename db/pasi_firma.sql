-- The upgrades of a company's tables, in order: constraints and columns that
-- company.sql has and a company made before them lacks.
--
-- Each step begins with a line "--@pas <n>" (n rising by one) and must be
-- safe to run again. A company records the last step it has in
-- :schema.versiune_tabele(); when it is chosen the program runs the later
-- steps, each in one transaction with that record, and stops at a step that
-- fails (its message is shown and the company opens without it; the step
-- runs again at the next choice). A new company runs them all with its
-- script. Data that keeps a step from being made is named in its message,
-- for the clerk to correct.

--@pas 1
-- One month row per person and month.
DO $$
DECLARE
    dubluri text;
BEGIN
    SELECT string_agg(coalesce(p.nume || ' ' || p.prenume, 'id ' || d.idpers) || ' (' || d.luna || '/' || d.anul || ')',
                      ', ')
      INTO dubluri
      FROM (SELECT idpers, luna, anul FROM :schema.salarizare GROUP BY idpers, luna, anul HAVING count(*) > 1) d
      LEFT JOIN :schema.personal p ON p.id = d.idpers;
    IF dubluri IS NOT NULL THEN
        RAISE EXCEPTION 'Salariati cu mai multe randuri de salarizare in aceeasi luna: %', dubluri;
    END IF;
    CREATE UNIQUE INDEX IF NOT EXISTS salarizare_idpers_luna_anul_key ON :schema.salarizare (idpers, luna, anul);
    DROP INDEX IF EXISTS :schema.salarizare_idpers_luna_anul_idx;
END $$;

--@pas 2
-- An employee number names one employee.
DO $$
DECLARE
    dubluri text;
BEGIN
    SELECT string_agg(marca, ', ' ORDER BY marca)
      INTO dubluri
      FROM (SELECT marca FROM :schema.personal WHERE marca <> '' GROUP BY marca HAVING count(*) > 1) d;
    IF dubluri IS NOT NULL THEN
        RAISE EXCEPTION 'Marci folosite la mai multi salariati: %', dubluri;
    END IF;
    CREATE UNIQUE INDEX IF NOT EXISTS personal_marca_key ON :schema.personal (marca) WHERE marca <> '';
END $$;

--@pas 3
-- One allowance line and one deduction line of a kind per person and month:
-- a screen changes or deletes the line it shows, never a twin of it.
DO $$
DECLARE
    dubluri text;
BEGIN
    SELECT string_agg(coalesce(p.nume || ' ' || p.prenume, 'id ' || d.idpers) || ' - ' || d.fel || ' ' ||
                      coalesce(d.denumire, 'id ' || d.idfel) || ' (' || d.luna || '/' || d.anul || ')',
                      ', ' ORDER BY d.fel, p.nume, p.prenume, d.anul, d.luna)
      INTO dubluri
      FROM (SELECT 'spor' AS fel, l.idpers, l.idspor AS idfel, s.denumire, l.luna, l.anul
              FROM :schema.persoanesporuri l LEFT JOIN :schema.sporuri s ON s.id = l.idspor
             WHERE l.idspor IS NOT NULL
             GROUP BY l.idpers, l.idspor, s.denumire, l.luna, l.anul HAVING count(*) > 1
            UNION ALL
            SELECT 'retinere', l.idpers, l.idretinere, r.denumire, l.luna, l.anul
              FROM :schema.persoaneretineri l LEFT JOIN :schema.retineri r ON r.id = l.idretinere
             WHERE l.idretinere IS NOT NULL
             GROUP BY l.idpers, l.idretinere, r.denumire, l.luna, l.anul HAVING count(*) > 1) d
      LEFT JOIN :schema.personal p ON p.id = d.idpers;
    IF dubluri IS NOT NULL THEN
        RAISE EXCEPTION 'Linii de sporuri sau retineri repetate in aceeasi luna: %', dubluri;
    END IF;
    CREATE UNIQUE INDEX IF NOT EXISTS persoanesporuri_idpers_luna_anul_idspor_key
        ON :schema.persoanesporuri (idpers, luna, anul, idspor);
    CREATE UNIQUE INDEX IF NOT EXISTS persoaneretineri_idpers_luna_anul_idretinere_key
        ON :schema.persoaneretineri (idpers, luna, anul, idretinere);
    DROP INDEX IF EXISTS :schema.persoanesporuri_idpers_luna_anul_idx;
    DROP INDEX IF EXISTS :schema.persoaneretineri_idpers_luna_anul_idx;
END $$;
