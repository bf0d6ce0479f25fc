-- The upgrades of a company's tables, in order: constraints and columns that
-- company.sql has and a company made before them lacks, and the unique keys
-- that came after its first ones (chei_firma, db/chei_firma.sql, the one
-- place that makes them).
--
-- Each step begins with a line "--@pas <n>" (n rising by one) and must be
-- safe to run again. A company records the last step it has in
-- :schema.versiune_tabele(); when it is chosen the program runs the later
-- steps, each in one transaction with that record, and stops at a step that
-- fails (its message is shown and the company opens without it; the step
-- runs again at the next choice). A new company runs them all with its
-- script. A step that makes a key takes the rows the key refuses by one
-- rule (cheie_firma): the row the clerk meant stays, as far as the
-- company's rows tell it (the one the rest of the company agrees with, else
-- the one written last), the others are set aside in the company's
-- randuri_deoparte with the rows that name them (or, a person or a
-- department, keep their place without the value the key refuses), and the
-- step's message names them for the administrator, and says where nothing
-- told which row was meant; the step is made all the same.

--@pas 1
-- One month row per person and month.
SELECT :schema.cheie_firma('salarizare_idpers_luna_anul_key');
DROP INDEX IF EXISTS :schema.salarizare_idpers_luna_anul_idx;

--@pas 2
-- An employee number names one employee.
SELECT :schema.cheie_firma('personal_marca_key');

--@pas 3
-- The counties, Bucharest and its six sectors, for the company data and the
-- localities to choose from (idtara 1, as the takeovers add counties); a
-- company that has counties of its own keeps them.
INSERT INTO :schema.judete (nume, idtara)
SELECT j.nume, j.idtara
FROM (VALUES
    ('ALBA', 1), ('ARAD', 1), ('ARGES', 1), ('BACAU', 1), ('BIHOR', 1), ('BISTRITA-NASAUD', 1),
    ('BOTOSANI', 1), ('BRAILA', 1), ('BRASOV', 1), ('BUZAU', 1), ('CALARASI', 1), ('CARAS-SEVERIN', 1),
    ('CLUJ', 1), ('CONSTANTA', 1), ('COVASNA', 1), ('DAMBOVITA', 1), ('DOLJ', 1), ('GALATI', 1),
    ('GIURGIU', 1), ('GORJ', 1), ('HARGHITA', 1), ('HUNEDOARA', 1), ('IALOMITA', 1), ('IASI', 1),
    ('ILFOV', 1), ('MARAMURES', 1), ('MEHEDINTI', 1), ('MURES', 1), ('NEAMT', 1), ('OLT', 1),
    ('PRAHOVA', 1), ('SALAJ', 1), ('SATU MARE', 1), ('SIBIU', 1), ('SUCEAVA', 1), ('TELEORMAN', 1),
    ('TIMIS', 1), ('TULCEA', 1), ('VALCEA', 1), ('VASLUI', 1), ('VRANCEA', 1),
    ('BUCURESTI', 1), ('BUCURESTI SECTOR 1', 1), ('BUCURESTI SECTOR 2', 1), ('BUCURESTI SECTOR 3', 1),
    ('BUCURESTI SECTOR 4', 1), ('BUCURESTI SECTOR 5', 1), ('BUCURESTI SECTOR 6', 1)
) AS j(nume, idtara)
WHERE NOT EXISTS (SELECT 1 FROM :schema.judete);

--@pas 4
-- The unpaid overtime hours that the attendance take-over writes into the
-- month row.
ALTER TABLE :schema.salarizare ADD COLUMN IF NOT EXISTS ore_suplimentare_neplatite integer DEFAULT 0;

--@pas 5
-- A department's name is one of a kind in its section and a work team's in
-- its department; neither is empty.
SELECT :schema.cheie_firma('compartimente_idsectie_denumire_key');
SELECT :schema.cheie_firma('formatii_idcompartiment_denumire_key');

--@pas 6
-- One allowance line and one deduction line of a kind per person and month:
-- a screen changes or deletes the line it shows, never a twin of it.
SELECT :schema.cheie_firma('persoanesporuri_idpers_luna_anul_idspor_key');
SELECT :schema.cheie_firma('persoaneretineri_idpers_luna_anul_idretinere_key');
DROP INDEX IF EXISTS :schema.persoanesporuri_idpers_luna_anul_idx;
DROP INDEX IF EXISTS :schema.persoaneretineri_idpers_luna_anul_idx;

--@pas 7
-- The rows of a month are read by their month: the calculation and the
-- screens of a company with many months find them without reading the rest.
CREATE INDEX IF NOT EXISTS salarizare_anul_luna_idx ON :schema.salarizare (anul, luna);
CREATE INDEX IF NOT EXISTS persoanesporuri_anul_luna_idx ON :schema.persoanesporuri (anul, luna);
CREATE INDEX IF NOT EXISTS persoaneretineri_anul_luna_idx ON :schema.persoaneretineri (anul, luna);
CREATE INDEX IF NOT EXISTS conturilabanci_anul_luna_idx ON :schema.conturilabanci (anul, luna);
CREATE INDEX IF NOT EXISTS concediimedicale_anul_luna_idx ON :schema.concediimedicale (anul, luna);

--@pas 8
-- The standard lines of the configurable payslips: 47 lines for each of the
-- four payslips of a row, the field names of payslips 2 to 4 carrying their
-- number, payslip 2 captioning lines 9 and 11 its own way (zilecc is kept as
-- the layouts have always named it). repunere_corespondente() puts them back
-- in place of whatever the table holds; a company whose table is empty gets
-- them now.
CREATE OR REPLACE FUNCTION :schema.repunere_corespondente() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    n integer;
BEGIN
    DELETE FROM :schema.corespondente;
    INSERT INTO :schema.corespondente (denumire, descriere, fluturas)
    SELECT l.denumire || CASE WHEN f.f = 1 THEN '' ELSE f.f::text END,
           CASE WHEN f.f = 2 AND l.denumire = 'zilecmriscu' THEN 'ORe accident'
                WHEN f.f = 2 AND l.denumire = 'zilecfs' THEN 'ORe CFS'
                ELSE l.descriere END,
           f.f
    FROM (VALUES
            (1, 'tarifar', 'Salariu baza'),
            (2, 'orelucrate', 'Timp lucrat(ore)'),
            (3, 'seflucrat', 'Salariu efectiv'),
            (4, 'oresup1', 'Ore suplim. 100%'),
            (5, 'oresup2', 'Ore suplim.  50%'),
            (6, 'orenoapte', 'Ore noapte'),
            (7, 'zileco', 'Ore odihna'),
            (8, 'zilecmu', 'Ore medical'),
            (9, 'zilecmriscu', 'Ore accident numca'),
            (10, 'zilecc', 'Ore crestere copil'),
            (11, 'zilecfs', 'Ore CFS'),
            (12, 'sumaoresuplim', 'Spor ore suplim'),
            (13, 'sumanoapte', 'Spor ore noapte'),
            (14, 'primabruta', 'Prima'),
            (15, 'salariul13', 'Salariul 13'),
            (16, 'sumaco', 'Suma CO'),
            (17, 'drepturibrute', 'Alte drepturi brute'),
            (18, 'sumaacord', 'Majorari'),
            (19, 'diferente', 'Diferente'),
            (20, 'penalizari_suma', 'Penalizari'),
            (21, 'ajutordeces', 'Ajutor deces'),
            (22, 'sumacercetare', 'Suma cercetare'),
            (23, 'stimulente', 'Brut salarii'),
            (24, 'sumaplora', 'Plata cu ora'),
            (25, 'sumacumul', 'Cumul'),
            (26, 'sumamasterat', 'I.D.'),
            (27, 'brutfaramedicale', 'Total VBL'),
            (28, 'suma_cmu', 'Suma medical'),
            (29, 'suma_cmru', 'Suma accident munca'),
            (30, 'salbrut', 'Total VBL+CB'),
            (31, 'somaj', 'Ajutor somaj'),
            (32, 'cas', 'C.I.A.S'),
            (33, 'cass', 'C.A.S.S.'),
            (34, 'pensieocupationala', 'Pensie facultativa'),
            (35, 'venitnet', 'Venit net'),
            (36, 'deducere', 'Deducere'),
            (37, 'sindicat', 'Sindicat'),
            (38, 'venitdebaza', 'Venit baza calcul'),
            (39, 'impozit', 'Impozit'),
            (40, 'salnet', 'Salariu net'),
            (41, 'primaneta', 'Prima acordata'),
            (42, 'salariul13net', 'Salariul 13 acordat'),
            (43, 'avans', 'Avans'),
            (44, 'avansco', 'Avans CO'),
            (45, 'cardlichidare', 'CARD'),
            (46, 'drnete', 'Drepturi nete'),
            (47, 'restplata', 'Rest plata')) AS l(nr, denumire, descriere)
    CROSS JOIN generate_series(1, 4) AS f(f)
    ORDER BY f.f, l.nr;
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
END
$$;
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM :schema.corespondente) THEN
        PERFORM :schema.repunere_corespondente();
    END IF;
END $$;

--@pas 9
-- One attendance row per person and month: two month preparations at once
-- gave some people two.
SELECT :schema.cheie_firma('prezenta_idpers_luna_anul_key');

--@pas 10
-- A meal-ticket series once on a month row: two generations at once gave
-- every series twice.
SELECT :schema.cheie_firma('tichete_idsalarizare_serie_key');
DROP INDEX IF EXISTS :schema.tichete_idsalarizare_idx;

--@pas 11
-- The counties carry the code the declarations write (its first two
-- characters are the numeric county code); the counties of the national list
-- get theirs, a code already there stays.
ALTER TABLE :schema.judete ADD COLUMN IF NOT EXISTS cod text;
UPDATE :schema.judete AS j SET cod = c.cod
FROM (VALUES
    ('ALBA', '01'), ('ARAD', '02'), ('ARGES', '03'), ('BACAU', '04'), ('BIHOR', '05'), ('BISTRITA-NASAUD', '06'),
    ('BOTOSANI', '07'), ('BRASOV', '08'), ('BRAILA', '09'), ('BUZAU', '10'), ('CARAS-SEVERIN', '11'),
    ('CLUJ', '12'), ('CONSTANTA', '13'), ('COVASNA', '14'), ('DAMBOVITA', '15'), ('DOLJ', '16'), ('GALATI', '17'),
    ('GORJ', '18'), ('HARGHITA', '19'), ('HUNEDOARA', '20'), ('IALOMITA', '21'), ('IASI', '22'), ('ILFOV', '23'),
    ('MARAMURES', '24'), ('MEHEDINTI', '25'), ('MURES', '26'), ('NEAMT', '27'), ('OLT', '28'), ('PRAHOVA', '29'),
    ('SATU MARE', '30'), ('SALAJ', '31'), ('SIBIU', '32'), ('SUCEAVA', '33'), ('TELEORMAN', '34'), ('TIMIS', '35'),
    ('TULCEA', '36'), ('VASLUI', '37'), ('VALCEA', '38'), ('VRANCEA', '39'), ('BUCURESTI', '40'),
    ('BUCURESTI SECTOR 1', '41'), ('BUCURESTI SECTOR 2', '42'), ('BUCURESTI SECTOR 3', '43'),
    ('BUCURESTI SECTOR 4', '44'), ('BUCURESTI SECTOR 5', '45'), ('BUCURESTI SECTOR 6', '46'),
    ('CALARASI', '51'), ('GIURGIU', '52')
) AS c(nume, cod)
WHERE upper(j.nume) = c.nume AND coalesce(j.cod, '') = '';

--@pas 12
-- A health-contribution payment order belongs to a month: each month's pl
-- file holds that month's orders. Orders typed before carry no month; the
-- next save of the health declaration gives them its month, so they are
-- listed once.
ALTER TABLE :schema.opsanatate ADD COLUMN IF NOT EXISTS luna integer;
ALTER TABLE :schema.opsanatate ADD COLUMN IF NOT EXISTS anul integer;

--@pas 13
-- The built-in attendance codes, in their order: repunere_causale() puts them
-- back in place of whatever the table holds (the repair tool); a company
-- whose table is empty gets them now.
CREATE OR REPLACE FUNCTION :schema.repunere_causale() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    n integer;
BEGIN
    DELETE FROM :schema.causale;
    INSERT INTO :schema.causale (denumire, prescurtare)
    SELECT c.denumire, c.prescurtare
    FROM (VALUES
        (1, 'Timp lucrat', 'LUC'),
        (2, 'Odihna', 'CO'),
        (3, 'Ore noapte', 'NP'),
        (4, 'Invoire retribuita', 'IR'),
        (5, 'Invoire neretribuita', 'IN'),
        (6, 'Suplimentare', 'SP'),
        (7, 'Suplimentare neplatite', 'NPL'),
        (8, 'Ore Sambata/Duminica', 'OSD'),
        (9, 'Stop productie', 'STP'),
        (10, 'Ore sarbatoare', 'SRB'),
        (11, 'Ore nelucrate', 'NL'),
        (12, 'Medicale', 'BO'),
        (13, 'Lehuzie', 'MT'),
        (14, 'Crestere copil', 'CC'),
        (15, 'Accident de munca', 'AM'),
        (16, 'Libera decizie interna', 'LI'),
        (17, 'Libera', 'L'),
        (18, 'Weekend', 'S'),
        (19, 'Weekend', 'D'),
        (20, 'Libera platita', 'ZL'),
        (21, 'Sarb.lucratoare', 'SL'),
        (22, 'Somaj tehnic', 'ST'),
        (23, 'CFS', 'CFS'),
        (24, 'Nemotivate', 'N')) AS c(nr, denumire, prescurtare)
    ORDER BY c.nr;
    GET DIAGNOSTICS n = ROW_COUNT;
    RETURN n;
END
$$;
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM :schema.causale) THEN
        PERFORM :schema.repunere_causale();
    END IF;
END $$;

--@pas 14
-- An allowance line with a negative percent, amount or number of hours stops
-- the month's calculation: every calculation looks for one, among the few
-- such lines rather than among all the month's lines.
CREATE INDEX IF NOT EXISTS persoanesporuri_negative_idx ON :schema.persoanesporuri (anul, luna)
    WHERE procent < 0 OR suma < 0 OR nrore < 0;

--@pas 15
-- The personal codes of the declarations' work tables and of the year file's
-- records keep the person's 13 digits as they stand: a number loses a leading
-- zero.
ALTER TABLE :schema.a11 ALTER COLUMN cnp TYPE text USING cnp::text;
ALTER TABLE :schema.cap1 ALTER COLUMN cnp TYPE text USING cnp::text;
ALTER TABLE :schema.a3a ALTER COLUMN cnp TYPE text USING cnp::text;
ALTER TABLE :schema.a3b ALTER COLUMN cnp TYPE text USING cnp::text;
ALTER TABLE :schema.a3b ALTER COLUMN cnpc TYPE text USING cnpc::text;
ALTER TABLE :schema.ff ALTER COLUMN cod TYPE text USING cod::text;

--@pas 16
-- One split per person and day of the attendance sheet: a day typed on one
-- workstation after another (or the month's preparation) wrote it gave a
-- second row beside the first.
SELECT :schema.cheie_firma('justificari_idpers_ziua_key');
DROP INDEX IF EXISTS :schema.justificari_idpers_idx;

--@pas 17
-- The rows a key refused are set aside rather than refused with the step:
-- their table randuri_deoparte comes, with the functions that make the
-- keys, with the tools of the steps (db/chei_firma.sql), which the server
-- makes anew in a company before each step it runs on it. This step brings
-- them to a company that had every step before.
SELECT count(*) FROM :schema.randuri_deoparte;

--@pas 18
-- The rows a key refuses are taken by the row the clerk meant rather than by
-- the row added last, with the rows that name them, and a row set aside is
-- taken back in place of the one that stayed (ia_inapoi_rand): the tools of
-- the steps, made anew in a company before each step the server runs on it,
-- come with this step to a company that had every step before.
SELECT count(*) FROM :schema.chei_firma();

--@pas 19
-- The time within the norm of a sheet row is the hours of its days worked
-- less the overtime its splits call so (totaluri_foaie), which the payroll
-- pays whole at its own percent: the releases before counted an overtime
-- hour within the norm too (the grid; the per-day editor counted its
-- splits' time within the norm alone, night hours left out), so that the
-- take-over paid it twice. The sheet of the month the company is in, the
-- one still typed, is made again by the rule, where its days have splits
-- (the sheet's own writers make them; the time clock's import, with its own
-- hours within the norm, makes none). The sheets of the months closed stay
-- as they were: the payroll took them over and paid them, and their month
-- rows are not touched.
-- The company's month is the server's record of it (public.scheme_salarii),
-- which a company's script alone does not need.
DO $$
BEGIN
    IF to_regclass('public.scheme_salarii') IS NULL THEN
        RETURN;
    END IF;
    UPDATE ONLY :schema.prezenta f
    SET orenel = t.orenel, co = t.co, st = t.st, cc = t.cc, bo = t.bo, lehuzie = t.lehuzie, cfs = t.cfs,
        total_nelucrate = t.total_nelucrate, total_lucrate_norma = t.total_lucrate_norma,
        total_lucrate = t.total_lucrate
    FROM :schema.prezenta z
    CROSS JOIN LATERAL :schema.totaluri_foaie(z.id) t
    WHERE f.id = z.id
      AND (z.anul, z.luna) = (SELECT s.anul, s.luna FROM public.scheme_salarii s WHERE s.nume = ':schema')
      AND EXISTS (SELECT 1 FROM :schema.justificari j WHERE j.idpers = z.idpers)
      AND (f.orenel, f.co, f.st, f.cc, f.bo, f.lehuzie, f.cfs, f.total_nelucrate, f.total_lucrate_norma,
           f.total_lucrate)
          IS DISTINCT FROM (t.orenel, t.co, t.st, t.cc, t.bo, t.lehuzie, t.cfs, t.total_nelucrate,
                            t.total_lucrate_norma, t.total_lucrate);
END $$;
