-- The salary grid of schools: the functions of teaching, teaching-auxiliary
-- and non-teaching staff with their studies, grade, order in the statements
-- and salary of the grid. Loading it replaces the function catalogue, so the
-- employees' functions are chosen again afterwards. ":schema" stands for the
-- company's schema.
UPDATE :schema.personal SET id_functie = NULL WHERE id_functie IS NOT NULL;
DELETE FROM :schema.functii;
INSERT INTO :schema.trepte_ierarhice(denumire)
SELECT t.denumire FROM (VALUES ('debutant'), ('definitiv'), ('gradul II'), ('gradul I')) AS t(denumire)
WHERE NOT EXISTS (SELECT 1 FROM :schema.trepte_ierarhice x WHERE x.denumire = t.denumire);
INSERT INTO :schema.functii(denumire, tip, ordine, studii, id_treapta, sal_ref, conducere)
SELECT g.denumire, g.tip, g.ordine, g.studii, (SELECT min(t.id) FROM :schema.trepte_ierarhice t WHERE t.denumire = g.treapta),
       g.sal_ref, g.conducere
FROM (VALUES
    ('director', 1, 1, 'S', 'gradul I', 2612.00, true),
    ('director adjunct', 1, 2, 'S', 'gradul I', 2482.00, true),
    ('profesor', 1, 3, 'S', 'debutant', 1055.00, false),
    ('profesor', 1, 3, 'S', 'definitiv', 1212.00, false),
    ('profesor', 1, 3, 'S', 'gradul II', 1353.00, false),
    ('profesor', 1, 3, 'S', 'gradul I', 1537.00, false),
    ('institutor', 1, 4, 'SSD', 'definitiv', 1097.00, false),
    ('invatator', 1, 5, 'M', 'definitiv', 985.00, false),
    ('educatoare', 1, 6, 'M', 'definitiv', 985.00, false),
    ('secretar', 2, 7, 'S', NULL, 1060.00, false),
    ('contabil', 2, 8, 'S', NULL, 1060.00, false),
    ('bibliotecar', 2, 9, 'M', NULL, 850.00, false),
    ('laborant', 2, 10, 'M', NULL, 820.00, false),
    ('administrator', 3, 11, 'M', NULL, 850.00, false),
    ('ingrijitor', 3, 12, 'G', NULL, 700.00, false),
    ('paznic', 3, 13, 'G', NULL, 700.00, false)
) AS g(denumire, tip, ordine, studii, treapta, sal_ref, conducere);
