-- The schema of one company. ":schema" stands for the schema's name
-- ("salarii0001"); the program replaces it before the script runs, inside the
-- transaction that also inserts the company's row in public.scheme_salarii.
--
-- No foreign keys: the program checks references and deletes dependent rows
-- itself, and a restore empties the tables and refills them with their
-- triggers disabled, in whatever order the backup holds the rows.
-- Amounts of money are whole lei unless a column says otherwise; percentages
-- are written as numbers (19.5 means 19.5 %).

CREATE SCHEMA :schema;

CREATE TABLE :schema.nationalitate (
    id serial PRIMARY KEY,
    denumire text
);

CREATE TABLE :schema.cetatenii (
    id serial PRIMARY KEY,
    denumire text
);

-- Pension declaration, annex 1.1: one row per insured person of the month.
-- The columns after id follow the field order of a11.dbf, which is filled by
-- position; the types are the dBase ones, except numeant and cnpant, which must
-- hold a rectified person's former name and code (the file's fields are narrower),
-- and cnp, the person's 13 digits as they stand (a leading zero kept).
CREATE TABLE :schema.a11 (
    id serial PRIMARY KEY,
    an numeric(4,0),
    ln numeric(2,0),
    cf numeric(10,0),
    rj varchar(3),
    rn numeric(5,0),
    ra numeric(4,0),
    nume varchar(29),
    cnp text,
    cm numeric(1,0),
    cv numeric(1,0),
    pe numeric(1,0),
    som numeric(1,0),
    tt numeric(2,0),
    nn numeric(2,0),
    dd numeric(2,0),
    ss numeric(2,0),
    pp numeric(2,0),
    tv numeric(10,0),
    tvn numeric(10,0),
    tvd numeric(10,0),
    tvs numeric(10,0),
    casat numeric(9,0),
    castot numeric(9,0),
    bass numeric(9,0),
    cnpa numeric(13,0),
    norma numeric(1,0),
    tipd varchar(1),
    tipr varchar(1),
    numeant varchar(29),
    cnpant numeric(13,0),
    pps numeric(2,0),
    ppd numeric(2,0),
    ppbass numeric(2,0),
    ppfaambp numeric(2,0),
    faambp numeric(9,0),
    ppcas numeric(2,0),
    ind_cs numeric(1,0),
    nrz_cfp numeric(2,0)
);

-- Pension declaration, annex 1.2: the employer row of each month (ln, an).
-- Saving a12.dbf skips the first two columns, so the second one must be a column
-- the file does not carry: impozitzilieri, which only declaration 112 reads.
CREATE TABLE :schema.a12 (
    id serial PRIMARY KEY,
    impozitzilieri numeric(13,0),
    ln numeric(2,0),
    an numeric(4,0),
    den varchar(29),
    dczz numeric(2,0),
    dcll numeric(2,0),
    dcaa numeric(4,0),
    cf numeric(10,0),
    cnpa numeric(13,0),
    rj varchar(3),
    rn numeric(5,0),
    ra numeric(4,0),
    nrm numeric(8,2),
    fs numeric(13,0),
    fsn numeric(13,0),
    fsd numeric(13,0),
    fss numeric(13,0),
    cass numeric(13,0),
    casan numeric(13,0),
    bass numeric(13,0),
    sumad numeric(12,0),
    nrcazd numeric(5,0),
    casvir numeric(13,0),
    b1 varchar(16),
    f1 varchar(16),
    c1 varchar(35),
    b2 varchar(16),
    f2 varchar(16),
    c2 varchar(35),
    b3 varchar(16),
    f3 varchar(16),
    c3 varchar(35),
    a_loca varchar(21),
    a_str varchar(21),
    a_nr varchar(7),
    a_bl varchar(5),
    a_sc varchar(4),
    a_et varchar(2),
    a_ap varchar(4),
    telefon numeric(10,0),
    a_jud varchar(3),
    a_sect numeric(2,0),
    e_mail varchar(45),
    codcaen varchar(4),
    tipd varchar(1),
    datorat numeric(1,0),
    pcambp numeric(5,3),
    caambp numeric(13,0),
    nrcazit numeric(5,0),
    nrppit numeric(6,0),
    sumait numeric(12,0),
    tsumait numeric(12,0),
    nrcaztt numeric(5,0),
    nrpptt numeric(6,0),
    sumatt numeric(12,0),
    tsumatt numeric(12,0),
    nrcazrt numeric(5,0),
    nrpprt numeric(6,0),
    sumart numeric(12,0),
    tsumart numeric(12,0),
    nrcazcc numeric(5,0),
    nrppcc numeric(6,0),
    sumacc numeric(12,0),
    tsumacc numeric(12,0),
    cass145a numeric(13,0),
    pfaambp numeric(13,0),
    fambpv numeric(13,0),
    tbass numeric(13,0),
    tbass_n numeric(13,0),
    tbass_d numeric(13,0),
    tbass_s numeric(13,0),
    casan_cm numeric(13,0),
    contr_cm numeric(13,0)
);

-- Health declaration, annex 3A: insured persons by category and house.
CREATE TABLE :schema.a3a (
    id serial PRIMARY KEY,
    ln integer,
    an integer,
    cf text,
    rj text,
    rn text,
    ra text,
    nume text,
    prenume text,
    cnp text,
    cat text,
    ang date,
    pl date,
    sdl integer,
    svl integer,
    nrep text,
    prep text,
    idcasaasigurari integer
);

-- Health declaration, annex 3B: co-insured persons.
CREATE TABLE :schema.a3b (
    id serial PRIMARY KEY,
    ln integer,
    an integer,
    cf text,
    rj text,
    rn text,
    ra text,
    cnp text,
    cnpc text,
    numec text,
    prenumec text,
    tipc text,
    nrep text,
    prep text,
    idcasaasigurari integer
);

-- Health declaration, annex 3C: totals per health-insurance house.
CREATE TABLE :schema.a3c (
    id serial PRIMARY KEY,
    ln integer,
    an integer,
    cf text,
    rj text,
    rn text,
    ra text,
    cas_asig text,
    sdla numeric(15,0),
    svta numeric(15,0),
    sdl_asig numeric(15,0),
    svt_asig numeric(15,0),
    nrep text,
    prep text
);

-- Output-paid work (acord): the quantity of one operation made by a person on a day.
CREATE TABLE :schema.acord (
    id serial PRIMARY KEY,
    idpers integer,
    luna integer,
    anul integer,
    ziua integer,
    idoperatie integer,
    bucati integer
);

CREATE TABLE :schema.ajutor_social (
    id serial PRIMARY KEY,
    nume text,
    prenume text,
    cnp text,
    serie text,
    numar text,
    adresa text,
    suma numeric(15,2),
    plateste_sanatate boolean,
    procent_impozit integer,
    idcasaasigurari integer,
    date_angajarii date
);

CREATE TABLE :schema.coasigurati_sociali (
    id serial PRIMARY KEY,
    idpers integer,
    nume text,
    prenume text,
    cnp text,
    adresa text,
    tip integer
);

CREATE TABLE :schema.banci (
    id serial PRIMARY KEY,
    denumire text,
    tip_raportare integer,
    cont_banca text,
    comision numeric(15,2),
    codois text
);

-- Medical-leave and holiday-pay bases, one row per person. A new person's row
-- is inserted with idpers alone; its slots must read 0 (empty) until filled.
CREATE TABLE :schema.bazacalcul (
    id serial PRIMARY KEY,
    idpers integer,
    luna1 integer DEFAULT 0,
    luna2 integer DEFAULT 0,
    luna3 integer DEFAULT 0,
    luna4 integer DEFAULT 0,
    luna5 integer DEFAULT 0,
    luna6 integer DEFAULT 0,
    luna7 integer DEFAULT 0,
    luna8 integer DEFAULT 0,
    luna9 integer DEFAULT 0,
    luna10 integer DEFAULT 0,
    luna11 integer DEFAULT 0,
    luna12 integer DEFAULT 0,
    anul1 integer DEFAULT 0,
    anul2 integer DEFAULT 0,
    anul3 integer DEFAULT 0,
    anul4 integer DEFAULT 0,
    anul5 integer DEFAULT 0,
    anul6 integer DEFAULT 0,
    anul7 integer DEFAULT 0,
    anul8 integer DEFAULT 0,
    anul9 integer DEFAULT 0,
    anul10 integer DEFAULT 0,
    anul11 integer DEFAULT 0,
    anul12 integer DEFAULT 0,
    zc1 integer DEFAULT 0,
    zc2 integer DEFAULT 0,
    zc3 integer DEFAULT 0,
    zc4 integer DEFAULT 0,
    zc5 integer DEFAULT 0,
    zc6 integer DEFAULT 0,
    zc7 integer DEFAULT 0,
    zc8 integer DEFAULT 0,
    zc9 integer DEFAULT 0,
    zc10 integer DEFAULT 0,
    zc11 integer DEFAULT 0,
    zc12 integer DEFAULT 0,
    zl1 integer DEFAULT 0,
    zl2 integer DEFAULT 0,
    zl3 integer DEFAULT 0,
    zl4 integer DEFAULT 0,
    zl5 integer DEFAULT 0,
    zl6 integer DEFAULT 0,
    zl7 integer DEFAULT 0,
    zl8 integer DEFAULT 0,
    zl9 integer DEFAULT 0,
    zl10 integer DEFAULT 0,
    zl11 integer DEFAULT 0,
    zl12 integer DEFAULT 0,
    bazacm1 integer DEFAULT 0,
    bazacm2 integer DEFAULT 0,
    bazacm3 integer DEFAULT 0,
    bazacm4 integer DEFAULT 0,
    bazacm5 integer DEFAULT 0,
    bazacm6 integer DEFAULT 0,
    bazacm7 integer DEFAULT 0,
    bazacm8 integer DEFAULT 0,
    bazacm9 integer DEFAULT 0,
    bazacm10 integer DEFAULT 0,
    bazacm11 integer DEFAULT 0,
    bazacm12 integer DEFAULT 0,
    zco1 integer DEFAULT 0,
    zco2 integer DEFAULT 0,
    zco3 integer DEFAULT 0,
    bazaco1 integer DEFAULT 0,
    bazaco2 integer DEFAULT 0,
    bazaco3 integer DEFAULT 0
);

CREATE TABLE :schema.bazelasporuri (
    id serial PRIMARY KEY,
    idbaza integer,
    idspor integer,
    denumire text
);

CREATE TABLE :schema.bazesporuri (
    id serial PRIMARY KEY,
    prioritate integer,
    denumire text
);

-- Unemployment declaration, chapter 1. The columns after id follow the field
-- order of cap1.dbf, which is filled by position; texts are cut to the file's
-- widths when the file is written.
CREATE TABLE :schema.cap1 (
    id serial PRIMARY KEY,
    ln integer,
    ad integer,
    cf numeric(10,0),
    cnpa numeric(13,0),
    nume text,
    cnp text,
    cnpant numeric(13,0),
    tc varchar(2),
    nol integer,
    noel integer,
    nos integer,
    bc integer,
    cid integer,
    ta integer,
    rec varchar(1),
    nosst integer,
    nzsst integer,
    sb integer,
    tasca integer
);

-- Unemployment declaration, chapter 2: the employer row of each month (ld, ad).
CREATE TABLE :schema.cap2 (
    id serial PRIMARY KEY,
    ld integer,
    ad integer,
    den text,
    cf numeric(10,0),
    cfant numeric(10,0),
    cnpaant numeric(13,0),
    cnpa numeric(13,0),
    caen text,
    tara text,
    loc text,
    str text,
    nra text,
    bl text,
    sc text,
    et text,
    ap text,
    sect text,
    jud text,
    tel text,
    fax text,
    mail text,
    cpost text,
    iban text,
    banca text,
    fs1 integer,
    fs2 integer,
    cad1 integer,
    cad2 integer,
    tcad integer,
    tcid integer,
    tcidacc integer,
    ni integer,
    na integer,
    nta integer,
    ntasca integer,
    sca integer,
    sub80rec integer,
    sub80res integer,
    sc80144rec integer,
    sc80144res integer,
    sub85rec integer,
    sub85res integer,
    sc85144rec integer,
    sc85144res integer,
    sub58rec integer,
    sub58res integer,
    sub116rec integer,
    sub116res integer,
    red9394rec integer,
    red9394res integer,
    sub17arec integer,
    sub17ares integer,
    sub17brec integer,
    sub17bres integer,
    sub172rec integer,
    sub172res integer,
    ssrr integer,
    rp integer,
    ri integer,
    numea text,
    prea text,
    functa text,
    rec varchar(1)
);

CREATE TABLE :schema.casesanatate (
    id serial PRIMARY KEY,
    denumire text,
    abreviere text,
    sediu boolean,
    oras text,
    strada text,
    nr text,
    judet text,
    telefon text,
    fax text,
    reprezentant text,
    nr_contract text,
    data_contract timestamp,
    executiv text,
    juridic text,
    casigvirat boolean,
    sdla numeric(15,0),
    sdta numeric(15,0),
    svla numeric(15,0),
    svta numeric(15,0),
    sdl_asig numeric(15,0),
    svt_asig numeric(15,0)
);

-- Medical-leave declaration, annex 1: the employer row.
CREATE TABLE :schema.cm1 (
    id serial PRIMARY KEY,
    cas_ang text,
    tipd integer,
    ln integer,
    an integer,
    den_ang text,
    cui text,
    reg_com text,
    nr_angaj integer,
    tot_sal_br integer,
    tot_contri integer,
    faambp integer,
    c_faambp integer,
    fond_contr integer,
    caz_g1 integer,
    caz_g2 integer,
    caz_g3 integer,
    caz_g4 integer,
    caz_g5 integer,
    zi_pre_g1 integer,
    zi_pre_g2 integer,
    zi_pre_g3 integer,
    zi_pre_g4 integer,
    zi_pre_g5 integer,
    zi_fn_g1 integer,
    zi_fn_g2 integer,
    zi_fn_g3 integer,
    zi_fn_g4 integer,
    zi_fn_g5 integer,
    fn_g1 integer,
    fn_g2 integer,
    fn_g3 integer,
    fn_g4 integer,
    fn_g5 integer,
    tot_zi_pre integer,
    tot_sum integer,
    tot_anter integer,
    tot_cuant_ integer,
    compensat integer,
    tot_virat integer,
    tot_recup integer,
    adr_loc text,
    adr_str text,
    adr_nr text,
    adr_bl text,
    adr_sc text,
    adr_et text,
    adr_ap text,
    adr_tel text,
    adr_jud text,
    adr_sect integer,
    e_mail text,
    b1 text,
    f1 text,
    c1 text,
    b2 text,
    f2 text,
    c2 text,
    data_lichi date,
    nrf integer
);

-- Medical-leave declaration, annex 2: one row per certificate.
CREATE TABLE :schema.cm2 (
    id serial PRIMARY KEY,
    tipd integer,
    ln integer,
    an integer,
    den_ang text,
    cui text,
    nr_crt integer,
    tip_rectif text,
    nume_asig text,
    cnp text,
    cas_asig text,
    zi_lucrat integer,
    tot_zi_luc integer,
    serie_ccm text,
    numar_ccm text,
    zi_pre_ang integer,
    zi_pre integer,
    zi_fn integer,
    cod_indemn text,
    serie_ccm_ text,
    numar_ccm_ text,
    fn integer,
    cod_urg text,
    cod_contag text,
    loc_pres varchar(1),
    data_acord date,
    data_inc date,
    data_sf date,
    sum_ang integer,
    cnp_copil text,
    baza_calc integer,
    zi_bz_calc integer,
    mzbci numeric(15,4),
    me_nr text
);

-- Dependants and co-insured persons. Takeovers append rows setting only some
-- columns; the others take these defaults, as a new row on the screen does.
CREATE TABLE :schema.coasigurati (
    id serial PRIMARY KEY,
    idpers integer,
    nume text,
    prenume text,
    cnp text,
    idlocalitate integer,
    strada text,
    nr text,
    bloc text,
    etaj text,
    ap text,
    codpostal text,
    startintretinere date,
    stopintretinere date,
    tip integer,
    esteinintretinere boolean DEFAULT true,
    seraporteazalacass boolean DEFAULT false
);

-- Medical-leave certificates, keyed by the pay month in which they are entered.
CREATE TABLE :schema.concediimedicale (
    id serial PRIMARY KEY,
    idpers integer,
    luna integer,
    anul integer,
    serie text,
    numar text,
    initial boolean,
    seriei text,
    numari text,
    cod varchar(2),
    cu80 boolean,
    dela date,
    panala date,
    nrzile integer,
    zilecmu integer,
    zilecma integer,
    zilecmr integer,
    zilecmru integer,
    sumacmu integer,
    sumacma integer,
    sumacmr integer,
    sumacmru integer,
    sumacml integer,
    medie numeric(15,4),
    baza_calc integer,
    zi_bz_calc integer,
    dinaltaluna boolean,
    codurgent text,
    codcontag text,
    cnp_copil text,
    loc_pres integer,
    data_acord date,
    nr_aviz text,
    rectificare boolean,
    tipm varchar(1)
);

CREATE TABLE :schema.conturi (
    id serial PRIMARY KEY
);

-- Card accounts of a person per month. Rows are appended with the key and the
-- account only, so the amounts start at 0 here.
CREATE TABLE :schema.conturilabanci (
    id serial PRIMARY KEY,
    idpers integer,
    luna integer,
    anul integer,
    idbanca integer,
    simbol text,
    nr_cont text,
    sumalichidare numeric(15,0) DEFAULT 0,
    sumaavans numeric(15,0) DEFAULT 0,
    sumaprima numeric(15,0) DEFAULT 0,
    sumasal13 numeric(15,0) DEFAULT 0,
    sumastimulent numeric(15,0) DEFAULT 0,
    avansco numeric(15,0) DEFAULT 0,
    suma_pl numeric(15,0) DEFAULT 0,
    suma_master numeric(15,0) DEFAULT 0,
    suma_cercetare numeric(15,0) DEFAULT 0,
    suma_modul numeric(15,0) DEFAULT 0,
    suma_cursuri numeric(15,0) DEFAULT 0,
    suma_cumul numeric(15,0) DEFAULT 0,
    suma_venituri numeric(15,0) DEFAULT 0
);

-- Obligations of declaration 100, one row each; reused every month.
CREATE TABLE :schema.d100 (
    id serial PRIMARY KEY,
    rand varchar(2),
    cod varchar(14),
    denumire text,
    val_nul boolean,
    perioada text,
    suma_datorata numeric(15,0),
    suma_deductibila numeric(15,0),
    suma_plata numeric(15,0),
    suma_recuperat numeric(15,0)
);

-- Obligations of declaration 102, one row each; reused every month.
CREATE TABLE :schema.d102 (
    id serial PRIMARY KEY,
    rand varchar(2),
    cod varchar(14),
    denumire text,
    val_nul boolean,
    perioada text,
    suma_datorata numeric(15,0),
    suma_deductibila numeric(15,0),
    suma_plata numeric(15,0),
    suma_recuperat numeric(15,0)
);

CREATE TABLE :schema.functii (
    id serial PRIMARY KEY,
    denumire text,
    conducere boolean,
    id_treapta integer,
    studii text,
    tip integer,
    orenorma numeric(5,2),
    coef_min numeric(9,3),
    coef_max numeric(9,3),
    sum_min numeric(15,2),
    sum_max numeric(15,2),
    sal_ref numeric(15,2),
    ordine integer,
    gradatia text,
    totalocupate numeric(9,2),
    totalplora numeric(9,2),
    totalcumul numeric(9,2),
    totalvacante numeric(9,2)
);

CREATE TABLE :schema.judete (
    id serial PRIMARY KEY,
    nume text,
    idtara integer,
    cod text
);

CREATE TABLE :schema.localitati (
    id serial PRIMARY KEY,
    nume text,
    idjudet integer
);

-- Accounting-note lines. id_sectie holds the note kind (note.id) of a split
-- note, or -1 for the company-level line; it is not a section.
CREATE TABLE :schema.note_cont (
    id serial PRIMARY KEY,
    id_oblig integer,
    id_sectie integer,
    contd text,
    contc text,
    suma numeric(15,0)
);

-- Payment obligations. id_retinere -1 marks a contribution chosen by
-- identificator; any other value is the deduction (retineri.id) it pays.
CREATE TABLE :schema.obligatii (
    id serial PRIMARY KEY,
    nume text,
    id_retinere integer,
    contd text,
    contc text,
    identificator integer
);

-- Operations of output-paid work; valoare is the value of one unit, in lei.
CREATE TABLE :schema.operatii (
    id serial PRIMARY KEY,
    denumire text,
    valoare numeric(15,4)
);

-- Payment orders and payment slips; a hand-typed amount may hold bani.
CREATE TABLE :schema.opeuri (
    id serial PRIMARY KEY,
    numar text,
    zi integer,
    luna integer,
    an integer,
    suma numeric(15,2),
    beneficiar text,
    iban text,
    bic text,
    banca text,
    sucursala text,
    explicatie text,
    fv boolean
);

-- Health-contribution payment orders. The columns after id go to pl.dbf by position.
CREATE TABLE :schema.opsanatate (
    id serial PRIMARY KEY,
    nrop text,
    dataop date,
    valop numeric(15,2),
    tippl varchar(3)
);

-- Rates, amounts and options of one month (luna, anul). The logos sigla and
-- iso are base64 texts of BMP files.
CREATE TABLE :schema.parametri (
    id serial PRIMARY KEY,
    luna integer,
    anul integer,
    numeluna text,
    zilelucratoare integer,
    zileavans integer,
    caen text,
    salminim numeric(15,0),
    salmediu numeric(15,0),
    salminimc numeric(15,0),
    procentsomajangajator numeric(7,3),
    procentsomajangajat numeric(7,3),
    procentcasangajator numeric(7,3),
    procentcasgrupa2 numeric(7,3),
    procentcasgrupa1 numeric(7,3),
    procentcasangajat numeric(7,3),
    procentcassangajator numeric(7,3),
    procentcassangajat numeric(7,3),
    procentfambp numeric(7,3),
    procentcci numeric(7,3),
    procentgarantare numeric(7,3),
    procentcomisionitm numeric(7,3),
    procentimpozit numeric(7,3),
    procentoranoapte numeric(7,3),
    procentoresup1 numeric(7,3),
    procentoresup2 numeric(7,3),
    procentoresd numeric(7,3),
    procentorastop numeric(7,3),
    procent_social numeric(7,3),
    deducerepersonala numeric(15,2),
    valoareorastop numeric(15,2),
    tichetnet numeric(15,2),
    tichetbrut numeric(15,2),
    normamedie integer,
    oreminimtichet integer,
    procgarda1 integer,
    procgarda2 integer,
    referintaconsultant integer,
    referintaconducere integer,
    valoare_minut_acord numeric(15,4),
    prag_randament numeric(9,2),
    capital numeric(15,2),
    tipsalarizare integer,
    idsporvechime integer,
    idsporfidelitate integer,
    idtrez integer,
    totaldiminuari numeric(15,0),
    cciant numeric(15,0),
    nr_mediu numeric(9,3),
    schemacealalta text,
    text text,
    semnatura text,
    site text,
    sigla text,
    iso text,
    neplatitor_tva boolean,
    trelmax boolean,
    farahandicapati boolean,
    ccifaracolaboratori boolean,
    sanatatefaracodcivil boolean,
    sanatate_sase_virgula_cinci boolean,
    pastrareavans boolean,
    pastrezpensii boolean,
    pensieocupationala_retinuta boolean,
    limita_impozit_tichete integer,
    suplimlabaza boolean,
    noaptelabaza boolean,
    sdlabaza boolean,
    suplimlamedie boolean,
    noaptelamedie boolean,
    sdlamedie boolean,
    colasalariuldinluna boolean,
    medie_cm_fara_imprumut boolean,
    vacantaautomat boolean,
    notedefalcate boolean,
    acord boolean,
    statinzero boolean,
    statavansinzero boolean,
    nemotivate_taie_vechime boolean,
    diminuari boolean,
    diminuarilimitate boolean,
    cas_la_cadou boolean,
    impozit_la_cadou boolean,
    intarzieri_penalizate boolean,
    sanatate_profit boolean,
    trec_co_pe_avans boolean,
    restplata_pozitiv boolean,
    suplimlabaza2009 boolean,
    sdlabaza2009 boolean,
    noaptelabaza2009 boolean,
    garda_la2009 boolean,
    limitaresporuri boolean,
    participare boolean,
    indemnizatiifarafambp boolean,
    folosescsectiiconventii boolean,
    contributii_la_diurna boolean,
    -- Persons whose salary and bonuses the 2010 pay-law raise changed in
    -- this month; the raise is applied to a person at most once a month.
    majorare_l285 integer[] NOT NULL DEFAULT '{}'
);

CREATE TABLE :schema.persoaneretineri (
    id serial PRIMARY KEY,
    idpers integer,
    idretinere integer,
    luna integer,
    anul integer,
    procent numeric(7,3),
    suma numeric(15,0),
    mandat boolean,
    sumamedical numeric(15,0)
);

CREATE TABLE :schema.persoanesporuri (
    id serial PRIMARY KEY,
    idpers integer,
    idspor integer,
    luna integer,
    anul integer,
    procent numeric(7,3),
    suma numeric(15,0),
    nrore integer,
    nrzile integer,
    datamodificarii date
);

-- Employees. poza is the base64 text of a JPEG photo. The years of teaching
-- seniority are spelled vechima_invatamant_aa, as the program writes them.
CREATE TABLE :schema.personal (
    id serial PRIMARY KEY,
    idsectie integer,
    nume text,
    prenume text,
    seriabi text,
    numarulbi text,
    idlocalitate integer,
    strada text,
    nr text,
    bloc text,
    scara text,
    etaj text,
    ap text,
    sector text,
    telefon text,
    email text,
    codpostal text,
    marca text,
    functia text,
    ordine integer,
    idcasaasigurari integer,
    pensionar boolean,
    platestesomaj boolean,
    platestecas boolean,
    platestecass boolean,
    platesteimpozit boolean,
    arefunctiedebaza boolean,
    orepezi numeric(5,2),
    orenormale integer,
    dataangajarii date,
    dataplecarii date,
    efunctionarpublic boolean,
    venitdela text,
    plecatla text,
    cnp text,
    starecivila boolean,
    nrcopii integer,
    permisa boolean,
    permisb boolean,
    permisc boolean,
    permisd boolean,
    permise boolean,
    engleza boolean,
    franceza boolean,
    germana boolean,
    italiana boolean,
    rusa boolean,
    poza text,
    grupamunca integer,
    handicapat boolean,
    indcs integer,
    vechime_ll integer,
    vechime_aa integer,
    initiala text,
    tipvenitff2 integer,
    cor text,
    id_functie integer,
    elibde text,
    elibla text,
    nr_carte text,
    serie_carte text,
    nr_contract text,
    serie_contract text,
    tarifarlamedie boolean,
    idcategorie integer,
    normaprescolar numeric(7,2),
    normaprimar numeric(7,2),
    normagimnazial numeric(7,2),
    normaliceal numeric(7,2),
    normaprofesional numeric(7,2),
    normapostliceal numeric(7,2),
    tipcadru integer,
    integrare boolean,
    vechime_invatamant_ll integer,
    vechima_invatamant_aa integer,
    vechime_munca_ll integer,
    vechime_munca_aa integer,
    angajatperioadadeterminata boolean,
    angajatextern boolean,
    functieconducere text,
    datafunctieconducere date,
    numar_vestiar text,
    numar_cartela text,
    inacord boolean,
    postocupat numeric(7,2),
    postplora numeric(7,2),
    postcumul numeric(7,2),
    postvacant numeric(7,2),
    idcompartiment integer,
    idformatie integer,
    sedepuneff boolean,
    bonus_dublu boolean,
    tasca integer,
    tip_asigurat integer,
    id_centru_cost integer,
    plateste_cci boolean,
    plateste_fambp boolean,
    plateste_garantare boolean,
    norma_inegala boolean,
    tip_contract integer,
    id_cetatenie integer,
    id_tip_act_identitate integer,
    id_nationalitate integer,
    nr_itm text,
    data_itm date
);

-- Persons whose declarations are rectified, with the identity declared before.
CREATE TABLE :schema.rectificari (
    id serial PRIMARY KEY,
    idpers integer,
    nume text,
    numevechi text,
    prenumevechi text,
    cnpvechi text,
    tipm varchar(1),
    rectsomaj boolean,
    rectpensii boolean,
    rectsanatate boolean,
    rectconcedii boolean,
    rectfiscala boolean
);

-- Signatories: declaratie 0 signs the statements, 1 the declarations.
CREATE TABLE :schema.responsabili (
    id serial PRIMARY KEY,
    idpers integer,
    declaratie integer
);

-- Kinds of deductions and net rights; total is refilled for the month by the transfers run.
CREATE TABLE :schema.retineri (
    id serial PRIMARY KEY,
    denumire text,
    seaplicala integer,
    edesindicat boolean,
    einprocent boolean,
    prioritate integer,
    dreptnet boolean,
    sepastreaza boolean,
    apare boolean,
    dinavans boolean,
    total numeric(15,0)
);

-- Person-month rows: one per person (idpers) and month (luna, anul).
-- Hours, days and minutes are whole numbers; amounts are whole lei. Rows are
-- appended with a few columns set (a new month's row, the next month's holiday-pay
-- row), and every amount of a pay row must read 0 rather than null.
CREATE TABLE :schema.salarizare (
    id serial PRIMARY KEY,
    idpers integer,
    luna integer,
    anul integer,
    orelucrate integer DEFAULT 0,
    oreinvoire integer DEFAULT 0,
    orenemotivate integer DEFAULT 0,
    orenoapte integer DEFAULT 0,
    orestopproductie integer DEFAULT 0,
    zileco integer DEFAULT 0,
    zilecmu integer DEFAULT 0,
    zilecmbfunass integer DEFAULT 0,
    zilecmfambp integer DEFAULT 0,
    zileconeefectuat integer DEFAULT 0,
    zilecfs integer DEFAULT 0,
    tarifar numeric(15,0) DEFAULT 0,
    zilecmriscu integer DEFAULT 0,
    primabruta numeric(15,0) DEFAULT 0,
    primaneta numeric(15,0) DEFAULT 0,
    salariul13 numeric(15,0) DEFAULT 0,
    salariul13net numeric(15,0) DEFAULT 0,
    diferente numeric(15,0) DEFAULT 0,
    avans numeric(15,0) DEFAULT 0,
    zi_avans integer DEFAULT 0,
    avansco numeric(15,0) DEFAULT 0,
    cardlichidare numeric(15,0) DEFAULT 0,
    cardavans numeric(15,0) DEFAULT 0,
    cardavansco numeric(15,0) DEFAULT 0,
    cardprime numeric(15,0) DEFAULT 0,
    cardsalariul13 numeric(15,0) DEFAULT 0,
    sumaacord numeric(15,0) DEFAULT 0,
    numartichete integer DEFAULT 0,
    participarelaprofit numeric(15,0) DEFAULT 0,
    primaneimpozabila numeric(15,0) DEFAULT 0,
    ajutordeces numeric(15,0) DEFAULT 0,
    ajutorunitate numeric(15,0) DEFAULT 0,
    pensiiocupationale numeric(15,0) DEFAULT 0,
    diferentediurna numeric(15,0) DEFAULT 0,
    ziledelegatie integer DEFAULT 0,
    startco date,
    sfarsitco date,
    sumaco numeric(15,0) DEFAULT 0,
    zilecmneplatit integer DEFAULT 0,
    zilecmfarasomaj integer DEFAULT 0,
    drepturibrute numeric(15,0) DEFAULT 0,
    zilenel integer DEFAULT 0,
    debit_impozit numeric(15,0) DEFAULT 0,
    prima_somaj numeric(15,0) DEFAULT 0,
    prima_cas numeric(15,0) DEFAULT 0,
    prima_sanatate numeric(15,0) DEFAULT 0,
    prima_impozit numeric(15,0) DEFAULT 0,
    venitnet numeric(15,0) DEFAULT 0,
    deducere numeric(15,0) DEFAULT 0,
    venitdebaza numeric(15,0) DEFAULT 0,
    impozit numeric(15,0) DEFAULT 0,
    bazaco numeric(15,0) DEFAULT 0,
    oreavans integer DEFAULT 0,
    procrealizari numeric(7,3) DEFAULT 0,
    oreplora integer DEFAULT 0,
    sumaplora numeric(15,0) DEFAULT 0,
    bazaplora numeric(15,0) DEFAULT 0,
    orecumul integer DEFAULT 0,
    sumacumul numeric(15,0) DEFAULT 0,
    bazacumul numeric(15,0) DEFAULT 0,
    salbaza numeric(15,0) DEFAULT 0,
    salbrut numeric(15,0) DEFAULT 0,
    oregarda1 integer DEFAULT 0,
    oregarda2 integer DEFAULT 0,
    sumagarda1 numeric(15,0) DEFAULT 0,
    sumagarda2 numeric(15,0) DEFAULT 0,
    sumacercetare numeric(15,0) DEFAULT 0,
    oremasterat integer DEFAULT 0,
    sumamasterat numeric(15,0) DEFAULT 0,
    orepsiho integer DEFAULT 0,
    sumapsiho numeric(15,0) DEFAULT 0,
    venituriproprii numeric(15,0) DEFAULT 0,
    indprofconsultanti numeric(15,0) DEFAULT 0,
    valoarecuponpensie numeric(15,0) DEFAULT 0,
    prima8 numeric(15,0) DEFAULT 0,
    prima10 numeric(15,0) DEFAULT 0,
    sumacursuri numeric(15,0) DEFAULT 0,
    profesorconsultant boolean DEFAULT false,
    ziuaacordariiavansco integer DEFAULT 0,
    venitaltaunitate numeric(15,0) DEFAULT 0,
    ore_invoire_retribuite integer DEFAULT 0,
    altededuceri numeric(15,0) DEFAULT 0,
    zlp integer DEFAULT 0,
    nrtichete_avans integer DEFAULT 0,
    surplus_co numeric(15,0) DEFAULT 0,
    tichete_cadou_salariati numeric(15,0) DEFAULT 0,
    salbazalucrat numeric(15,0) DEFAULT 0,
    tb numeric(15,0) DEFAULT 0,
    suma_compensare_n numeric(15,0) DEFAULT 0,
    debit_cas numeric(15,0) DEFAULT 0,
    debit_somaj numeric(15,0) DEFAULT 0,
    zile_st integer DEFAULT 0,
    suma_st numeric(15,0) DEFAULT 0,
    cs_st boolean DEFAULT false,
    imp_st boolean DEFAULT false,
    orel329 integer DEFAULT 0,
    debit_urmator numeric(15,0) DEFAULT 0,
    debit_anterior numeric(15,0) DEFAULT 0,
    baza2009 numeric(15,0) DEFAULT 0,
    gratuitati numeric(15,0) DEFAULT 0,
    ore_penalizate integer DEFAULT 0,
    majorare_15 numeric(7,3) DEFAULT 0,
    suma_majorare_15 numeric(15,0) DEFAULT 0,
    debit_sanatate numeric(15,0) DEFAULT 0,
    scutireog6 numeric(15,0) DEFAULT 0,
    normalunii integer DEFAULT 0,
    suma_cmu numeric(15,0) DEFAULT 0,
    suma_cma numeric(15,0) DEFAULT 0,
    suma_cmr numeric(15,0) DEFAULT 0,
    somaj numeric(15,0) DEFAULT 0,
    cas numeric(15,0) DEFAULT 0,
    cass numeric(15,0) DEFAULT 0,
    salnet numeric(15,0) DEFAULT 0,
    sporuri numeric(15,0) DEFAULT 0,
    retineri numeric(15,0) DEFAULT 0,
    restplata numeric(15,0) DEFAULT 0,
    seflucrat numeric(15,0) DEFAULT 0,
    oresup1 integer DEFAULT 0,
    oresup2 integer DEFAULT 0,
    oresd integer DEFAULT 0,
    sumaoresuplimentare numeric(15,0) DEFAULT 0,
    sumaoresd numeric(15,0) DEFAULT 0,
    cassperantd numeric(15,0) DEFAULT 0,
    cassperantv numeric(15,0) DEFAULT 0,
    suma_cmru numeric(15,0) DEFAULT 0,
    stimulente numeric(15,0) DEFAULT 0,
    stimulente_somaj numeric(15,0) DEFAULT 0,
    stimulente_cas numeric(15,0) DEFAULT 0,
    stimulente_sanatate numeric(15,0) DEFAULT 0,
    stimulente_impozit numeric(15,0) DEFAULT 0,
    stimulente_nete numeric(15,0) DEFAULT 0,
    oslalunaanterioara boolean DEFAULT false,
    penalizari_procent numeric(7,3) DEFAULT 0,
    penalizari_suma numeric(15,0) DEFAULT 0,
    penalizarilabaza boolean DEFAULT false,
    primavacanta numeric(15,0) DEFAULT 0,
    primavacantaacordata numeric(15,0) DEFAULT 0,
    oreplora1 integer DEFAULT 0,
    oreplora2 integer DEFAULT 0,
    idgrilaplora integer,
    idgrilaplora1 integer,
    idgrilaplora2 integer,
    orecumul1 integer DEFAULT 0,
    orecumul2 integer DEFAULT 0,
    idgrilacumul integer,
    idgrilacumul1 integer,
    idgrilacumul2 integer,
    sumanoapte numeric(15,0) DEFAULT 0,
    spor1 numeric(15,0) DEFAULT 0,
    spor2 numeric(15,0) DEFAULT 0,
    sumastopproducetie numeric(15,0) DEFAULT 0,
    sumacmfarasomaj numeric(15,0) DEFAULT 0,
    tichete_cadou numeric(15,0) DEFAULT 0,
    min_acord integer DEFAULT 0,
    suma_min_acord numeric(15,0) DEFAULT 0,
    min_regie integer DEFAULT 0,
    min_pauza integer DEFAULT 0,
    suma_min_regie numeric(15,0) DEFAULT 0,
    zile_crestere_copil integer DEFAULT 0,
    bonus numeric(15,0) DEFAULT 0,
    randament numeric(7,3) DEFAULT 0,
    orelucrate_regie integer DEFAULT 0,
    tichete_retinute integer DEFAULT 0,
    suma_tichete_compensate numeric(15,0) DEFAULT 0,
    val_min_acord numeric(15,0) DEFAULT 0,
    difsimultan numeric(15,0) DEFAULT 0,
    difrural numeric(15,0) DEFAULT 0,
    cususpendare boolean DEFAULT false,
    zile_cml integer DEFAULT 0,
    suma_cml numeric(15,0) DEFAULT 0,
    proccumul numeric(7,3) DEFAULT 0,
    sumacercetareacordata numeric(15,0) DEFAULT 0,
    sumacursuriacordata numeric(15,0) DEFAULT 0,
    activitatiproprii numeric(15,0) DEFAULT 0,
    ore_suplimentare_neplatite integer DEFAULT 0
);

CREATE TABLE :schema.personal_decizii (
    id serial PRIMARY KEY,
    idpers integer,
    nr text,
    data date,
    tip text,
    nr_dc text,
    data_dc date,
    activitate_suspendata text,
    nr_zile integer,
    dela date,
    panala date
);

-- Sections. tip 0 holds the employees who have left; 1 to 4 are active kinds.
CREATE TABLE :schema.sectii (
    id serial PRIMARY KEY,
    denumire text,
    tip integer,
    impozit10 boolean,
    id_punctlucru integer,
    cod integer,
    id_capitol integer,
    selectat boolean
);

-- Kinds of allowances; total is refilled by the staff-position statement.
CREATE TABLE :schema.sporuri (
    id serial PRIMARY KEY,
    denumire text,
    permanent boolean,
    modcalcul integer,
    idbazacalcul integer,
    intralaco boolean,
    intralaplora boolean,
    intralacumul boolean,
    selectat boolean,
    innouabaza boolean,
    labaza2009 boolean,
    la_limita boolean,
    laminimrealizat boolean,
    total numeric(15,0)
);

CREATE TABLE :schema.studii (
    id serial PRIMARY KEY,
    idpers integer,
    nume text,
    specializare text,
    promotia text,
    localitate text
);

-- Social-aid amounts of a beneficiary (ajutor_social.id) per month.
CREATE TABLE :schema.stat_social (
    id serial PRIMARY KEY,
    idpers integer,
    luna integer,
    anul integer,
    suma_calc numeric(15,0),
    incalzire numeric(15,2),
    diferente numeric(15,2)
);

CREATE TABLE :schema.statii (
    id serial PRIMARY KEY
);

CREATE TABLE :schema.tari (
    id serial PRIMARY KEY,
    nume text
);

-- Meal tickets, one row per numbered ticket of a person-month row.
CREATE TABLE :schema.tichete (
    id serial PRIMARY KEY,
    idsalarizare integer,
    serie text,
    de_avans boolean
);

-- Seniority bands: years from dela (inclusive) to panala (exclusive).
CREATE TABLE :schema.transev (
    id serial PRIMARY KEY,
    dela integer,
    panala integer,
    procvech integer,
    zileco integer
);

-- Attendance codes.
CREATE TABLE :schema.causale (
    id serial PRIMARY KEY,
    denumire text,
    prescurtare varchar(3)
);

-- Hours of one person and day of the current attendance sheet.
CREATE TABLE :schema.justificari (
    id serial PRIMARY KEY,
    idpers integer,
    ziua integer,
    lucr integer,
    suplim1 integer,
    suplim2 integer,
    nem integer,
    noapte integer,
    ivr integer,
    stp integer,
    intarzieri integer
);

CREATE TABLE :schema.centre_cost (
    id serial PRIMARY KEY,
    denumire text,
    culoare text
);

CREATE TABLE :schema.repartizare_centre (
    id serial PRIMARY KEY,
    idpers integer,
    idcentru integer,
    data_start date,
    data_sfarsit date,
    ore_start numeric(9,2),
    ore_sfarsit numeric(9,2)
);

-- Minutes per employee and day of the last per-code attendance listing.
CREATE TABLE :schema.arhiva (
    id serial PRIMARY KEY,
    marca text,
    data date,
    minute integer
);

CREATE TABLE :schema.cercetare (
    id serial PRIMARY KEY
);

CREATE TABLE :schema.contracte_cercetare (
    id serial PRIMARY KEY,
    numar text,
    data date
);

CREATE TABLE :schema.trepte_ierarhice (
    id serial PRIMARY KEY,
    denumire text
);

CREATE TABLE :schema.punctelucru (
    id serial PRIMARY KEY,
    denumire text,
    codfiscal text,
    impozitzilieri numeric(15,0),
    impozit numeric(15,0)
);

CREATE TABLE :schema.criterii (
    id serial PRIMARY KEY,
    denumire text
);

CREATE TABLE :schema.perseval (
    id serial PRIMARY KEY,
    idpers integer
);

CREATE TABLE :schema.evaluari (
    id serial PRIMARY KEY
);

CREATE TABLE :schema.posturi (
    id serial PRIMARY KEY,
    denumire text
);

CREATE TABLE :schema.personal_recrutat (
    id serial PRIMARY KEY,
    data timestamp,
    casatorit boolean,
    engleza boolean,
    franceza boolean,
    germana boolean,
    italiana boolean,
    rusa boolean,
    permisa boolean,
    permisb boolean,
    permisc boolean,
    permisd boolean,
    permise boolean
);

CREATE TABLE :schema.categorii (
    id serial PRIMARY KEY,
    denumire text
);

-- Hourly-paid, cumulated and similar hours of a person per month (university payrolls).
CREATE TABLE :schema.cumulsialtele (
    id serial PRIMARY KEY,
    idpers integer,
    luna integer,
    anul integer,
    tip integer,
    idsectie integer,
    idgrila integer,
    ore numeric(9,2),
    oreseminar numeric(9,2),
    bazacalcul numeric(15,2),
    cu115 boolean,
    suma numeric(15,2)
);

-- Daily attendance: one row per person, section and month. The minute_<d>
-- columns hold hours, in the unit of personal.orepezi; causal_<d> is the
-- attendance code of the day (causale.prescurtare).
CREATE TABLE :schema.prezenta (
    id serial PRIMARY KEY,
    idpers integer,
    idsect integer,
    nume varchar(40),
    prenume varchar(40),
    marca varchar(10),
    functia varchar(100),
    luna integer,
    anul integer,
    minute_1 integer,
    minute_2 integer,
    minute_3 integer,
    minute_4 integer,
    minute_5 integer,
    minute_6 integer,
    minute_7 integer,
    minute_8 integer,
    minute_9 integer,
    minute_10 integer,
    minute_11 integer,
    minute_12 integer,
    minute_13 integer,
    minute_14 integer,
    minute_15 integer,
    minute_16 integer,
    minute_17 integer,
    minute_18 integer,
    minute_19 integer,
    minute_20 integer,
    minute_21 integer,
    minute_22 integer,
    minute_23 integer,
    minute_24 integer,
    minute_25 integer,
    minute_26 integer,
    minute_27 integer,
    minute_28 integer,
    minute_29 integer,
    minute_30 integer,
    minute_31 integer,
    causal_1 varchar(3),
    causal_2 varchar(3),
    causal_3 varchar(3),
    causal_4 varchar(3),
    causal_5 varchar(3),
    causal_6 varchar(3),
    causal_7 varchar(3),
    causal_8 varchar(3),
    causal_9 varchar(3),
    causal_10 varchar(3),
    causal_11 varchar(3),
    causal_12 varchar(3),
    causal_13 varchar(3),
    causal_14 varchar(3),
    causal_15 varchar(3),
    causal_16 varchar(3),
    causal_17 varchar(3),
    causal_18 varchar(3),
    causal_19 varchar(3),
    causal_20 varchar(3),
    causal_21 varchar(3),
    causal_22 varchar(3),
    causal_23 varchar(3),
    causal_24 varchar(3),
    causal_25 varchar(3),
    causal_26 varchar(3),
    causal_27 varchar(3),
    causal_28 varchar(3),
    causal_29 varchar(3),
    causal_30 varchar(3),
    causal_31 varchar(3),
    noapte integer,
    invoire_retribuita integer,
    invoire_neretribuita integer,
    suplim1 integer,
    oresd integer,
    suplim2 integer,
    suplimneplatite integer,
    suplimneplatite_ numeric(9,2),
    orenel integer,
    orenemotivate integer,
    stopproductie integer,
    total_lucrate integer,
    total_lucrate_norma integer,
    co integer,
    cc integer,
    bo integer,
    lehuzie integer,
    st integer,
    cfs smallint,
    total_nelucrate integer,
    gresit boolean,
    plecat boolean
);

CREATE TABLE :schema.compartimente (
    id serial PRIMARY KEY,
    idsectie integer,
    denumire text,
    ore_manopera numeric(12,2),
    valoare_manopera numeric(15,2),
    klei numeric(12,3),
    kore numeric(12,3),
    k integer
);

CREATE TABLE :schema.formatii (
    id serial PRIMARY KEY,
    idcompartiment integer,
    denumire text,
    ore_manopera numeric(12,2),
    valoare_manopera numeric(15,2),
    klei numeric(12,3),
    kore numeric(12,3),
    k integer
);

CREATE TABLE :schema.export (
    id serial PRIMARY KEY
);

CREATE TABLE :schema.tip_act_identitate (
    id serial PRIMARY KEY,
    tip_act_identitate_denumire text
);

-- Folders of other payrolls' declaration files, cumulated in table order.
CREATE TABLE :schema.directoare (
    id serial PRIMARY KEY,
    denumire text,
    denumire1 text
);

-- Lines of the configurable payslips; id gives the order of the lines.
CREATE TABLE :schema.corespondente (
    id serial PRIMARY KEY,
    denumire text,
    descriere text,
    fluturas integer
);

CREATE TABLE :schema.note_bugetare (
    id serial PRIMARY KEY,
    id_capitol integer,
    denumire_capitol text,
    id_clasificatie integer,
    denumire_clasificatie text,
    cod_clasificatie text,
    contd text,
    contc text
);

-- Rows of the last yearly fiscal-sheet file: the employer first, then one row
-- per employee. Filled by column name from the fiscal records; l<month>_<k> marks
-- the months in which dependant k was in the employee's care.
CREATE TABLE :schema.ff (
    id serial PRIMARY KEY,
    tip smallint,
    cod text,
    denumire varchar(70),
    adresa varchar(100),
    rectif varchar(1),
    misdipl varchar(1),
    tv1 varchar(1),
    tv2 varchar(1),
    tv3 varchar(1),
    tv4 varchar(1),
    tv5 varchar(1),
    tv6 varchar(1),
    tv7 varchar(1),
    data_angaj date,
    data_incet date,
    cnp_1 varchar(13),
    l1_1 varchar(1),
    l2_1 varchar(1),
    l3_1 varchar(1),
    l4_1 varchar(1),
    l5_1 varchar(1),
    l6_1 varchar(1),
    l7_1 varchar(1),
    l8_1 varchar(1),
    l9_1 varchar(1),
    l10_1 varchar(1),
    l11_1 varchar(1),
    l12_1 varchar(1),
    cnp_2 varchar(13),
    l1_2 varchar(1),
    l2_2 varchar(1),
    l3_2 varchar(1),
    l4_2 varchar(1),
    l5_2 varchar(1),
    l6_2 varchar(1),
    l7_2 varchar(1),
    l8_2 varchar(1),
    l9_2 varchar(1),
    l10_2 varchar(1),
    l11_2 varchar(1),
    l12_2 varchar(1),
    cnp_3 varchar(13),
    l1_3 varchar(1),
    l2_3 varchar(1),
    l3_3 varchar(1),
    l4_3 varchar(1),
    l5_3 varchar(1),
    l6_3 varchar(1),
    l7_3 varchar(1),
    l8_3 varchar(1),
    l9_3 varchar(1),
    l10_3 varchar(1),
    l11_3 varchar(1),
    l12_3 varchar(1),
    cnp_4 varchar(13),
    l1_4 varchar(1),
    l2_4 varchar(1),
    l3_4 varchar(1),
    l4_4 varchar(1),
    l5_4 varchar(1),
    l6_4 varchar(1),
    l7_4 varchar(1),
    l8_4 varchar(1),
    l9_4 varchar(1),
    l10_4 varchar(1),
    l11_4 varchar(1),
    l12_4 varchar(1),
    cnp_5 varchar(13),
    l1_5 varchar(1),
    l2_5 varchar(1),
    l3_5 varchar(1),
    l4_5 varchar(1),
    l5_5 varchar(1),
    l6_5 varchar(1),
    l7_5 varchar(1),
    l8_5 varchar(1),
    l9_5 varchar(1),
    l10_5 varchar(1),
    l11_5 varchar(1),
    l12_5 varchar(1),
    cnp_6 varchar(13),
    l1_6 varchar(1),
    l2_6 varchar(1),
    l3_6 varchar(1),
    l4_6 varchar(1),
    l5_6 varchar(1),
    l6_6 varchar(1),
    l7_6 varchar(1),
    l8_6 varchar(1),
    l9_6 varchar(1),
    l10_6 varchar(1),
    l11_6 varchar(1),
    l12_6 varchar(1),
    cnp_7 varchar(13),
    l1_7 varchar(1),
    l2_7 varchar(1),
    l3_7 varchar(1),
    l4_7 varchar(1),
    l5_7 varchar(1),
    l6_7 varchar(1),
    l7_7 varchar(1),
    l8_7 varchar(1),
    l9_7 varchar(1),
    l10_7 varchar(1),
    l11_7 varchar(1),
    l12_7 varchar(1),
    cnp_8 varchar(13),
    l1_8 varchar(1),
    l2_8 varchar(1),
    l3_8 varchar(1),
    l4_8 varchar(1),
    l5_8 varchar(1),
    l6_8 varchar(1),
    l7_8 varchar(1),
    l8_8 varchar(1),
    l9_8 varchar(1),
    l10_8 varchar(1),
    l11_8 varchar(1),
    l12_8 varchar(1),
    vbrut_1 numeric(10,0),
    dedu_1 numeric(10,0),
    altded_1 numeric(10,0),
    venit_1 numeric(10,0),
    impozit_1 numeric(10,0),
    vbrut_2 numeric(10,0),
    dedu_2 numeric(10,0),
    altded_2 numeric(10,0),
    venit_2 numeric(10,0),
    impozit_2 numeric(10,0),
    vbrut_3 numeric(10,0),
    dedu_3 numeric(10,0),
    altded_3 numeric(10,0),
    venit_3 numeric(10,0),
    impozit_3 numeric(10,0),
    vbrut_4 numeric(10,0),
    dedu_4 numeric(10,0),
    altded_4 numeric(10,0),
    venit_4 numeric(10,0),
    impozit_4 numeric(10,0),
    vbrut_5 numeric(10,0),
    dedu_5 numeric(10,0),
    altded_5 numeric(10,0),
    venit_5 numeric(10,0),
    impozit_5 numeric(10,0),
    vbrut_6 numeric(10,0),
    dedu_6 numeric(10,0),
    altded_6 numeric(10,0),
    venit_6 numeric(10,0),
    impozit_6 numeric(10,0),
    vbrut_7 numeric(10,0),
    dedu_7 numeric(10,0),
    altded_7 numeric(10,0),
    venit_7 numeric(10,0),
    impozit_7 numeric(10,0),
    vbrut_8 numeric(10,0),
    dedu_8 numeric(10,0),
    altded_8 numeric(10,0),
    venit_8 numeric(10,0),
    impozit_8 numeric(10,0),
    vbrut_9 numeric(10,0),
    dedu_9 numeric(10,0),
    altded_9 numeric(10,0),
    venit_9 numeric(10,0),
    impozit_9 numeric(10,0),
    vbrut_10 numeric(10,0),
    dedu_10 numeric(10,0),
    altded_10 numeric(10,0),
    venit_10 numeric(10,0),
    impozit_10 numeric(10,0),
    vbrut_11 numeric(10,0),
    dedu_11 numeric(10,0),
    altded_11 numeric(10,0),
    venit_11 numeric(10,0),
    impozit_11 numeric(10,0),
    vbrut_12 numeric(10,0),
    dedu_12 numeric(10,0),
    altded_12 numeric(10,0),
    venit_12 numeric(10,0),
    impozit_12 numeric(10,0),
    vbrut_13 numeric(10,0),
    dedu_13 numeric(10,0),
    altded_13 numeric(10,0),
    venit_13 numeric(10,0),
    impozit_13 numeric(10,0)
);

CREATE TABLE :schema.personal_acte_aditionale (
    id serial PRIMARY KEY,
    idpers integer,
    data date,
    conformcu text,
    dela date,
    salariuvechi numeric(15,0),
    salariunou numeric(15,0),
    altemodificari text
);

-- Persons paid under civil-law or copyright agreements. idsectie is a
-- sectii_conventii.id; deducere is the flat expense deduction in percent.
CREATE TABLE :schema.dda (
    id serial PRIMARY KEY,
    nume text,
    prenume text,
    cnp text,
    tip integer,
    idsectie integer,
    dataangajarii date,
    platestesomaj boolean,
    platestepensie boolean,
    platestesanatate boolean,
    plafon_sanatate integer,
    deducere integer,
    procentimpozit integer,
    cont text,
    idbanca integer,
    idcasaasigurari integer
);

-- Amounts of an agreement person (dda.id) per month.
CREATE TABLE :schema.sdda (
    id serial PRIMARY KEY,
    idpers integer,
    luna integer,
    anul integer,
    zile integer,
    venit numeric(15,0),
    suma_card numeric(15,0),
    sumadeducere numeric(15,0),
    somaj numeric(15,0),
    cas numeric(15,0),
    cass numeric(15,0),
    impozit numeric(15,0),
    salnet numeric(15,0),
    restplata numeric(15,0)
);

CREATE TABLE :schema.sectii_conventii (
    id serial PRIMARY KEY,
    denumire text
);

-- Note kinds (activities) into which the accounting note may be split.
CREATE TABLE :schema.note (
    id serial PRIMARY KEY,
    cod text,
    denumire text
);

CREATE TABLE :schema.persoane_note (
    id serial PRIMARY KEY,
    idpers integer,
    idnota integer,
    procent numeric(7,3)
);

-- The four asigurat tables hold the last declaration 112 read back from its XML
-- file, for printing annex 1.2: every value is the attribute's text as written.

CREATE TABLE :schema.asigurata (
    id serial PRIMARY KEY,
    cnpasig text,
    idasig text,
    numeasig text,
    prenasig text,
    cnpant text,
    numeant text,
    prenant text,
    dataang text,
    datasf text,
    casasn text,
    asigci text,
    asigso text,
    sot_cnp text,
    sot_nume text,
    sot_prenume text,
    parinte1_cnp text,
    parinte1_nume text,
    parinte1_prenume text,
    parinte2_cnp text,
    parinte2_nume text,
    parinte2_prenume text,
    a_1 text,
    a_2 text,
    a_3 text,
    a_4 text,
    a_5 text,
    a_6 text,
    a_7 text,
    a_8 text,
    a_9 text,
    a_10 text,
    a_11 text,
    a_12 text,
    a_13 text,
    a_14 text,
    a_20 text
);

CREATE TABLE :schema.asiguratb (
    id serial PRIMARY KEY,
    cnpasig text,
    idasig text,
    numeasig text,
    prenasig text,
    cnpant text,
    numeant text,
    prenant text,
    dataang text,
    datasf text,
    casasn text,
    asigci text,
    asigso text,
    sot_cnp text,
    sot_nume text,
    sot_prenume text,
    parinte1_cnp text,
    parinte1_nume text,
    parinte1_prenume text,
    parinte2_cnp text,
    parinte2_nume text,
    parinte2_prenume text,
    b1_1 text,
    b1_2 text,
    b1_3 text,
    b1_4 text,
    b1_5 text,
    b1_6 text,
    b1_7 text,
    b1_8 text,
    b1_9 text,
    b1_10 text,
    b1_15 text,
    b11_1 text,
    b11_2 text,
    b11_3 text,
    b11_41 text,
    b11_42 text,
    b11_43 text,
    b11_5 text,
    b11_6 text,
    b11_71 text,
    b11_72 text,
    b11_73 text,
    b2_1 text,
    b2_2 text,
    b2_3 text,
    b2_4 text,
    b2_5 text,
    b2_6 text,
    b2_7 text,
    b3_1 text,
    b3_2 text,
    b3_3 text,
    b3_4 text,
    b3_5 text,
    b3_6 text,
    b3_7 text,
    b3_8 text,
    b3_9 text,
    b3_10 text,
    b3_11 text,
    b3_12 text,
    b3_13 text,
    b4_1 text,
    b4_2 text,
    b4_3 text,
    b4_4 text,
    b4_5 text,
    b4_6 text,
    b4_7 text,
    b4_8 text,
    b4_14 text
);

CREATE TABLE :schema.asiguratc (
    id serial PRIMARY KEY,
    cnpasig text,
    idasig text,
    numeasig text,
    prenasig text,
    cnpant text,
    numeant text,
    prenant text,
    dataang text,
    datasf text,
    casasn text,
    asigci text,
    asigso text,
    sot_cnp text,
    sot_nume text,
    sot_prenume text,
    parinte1_cnp text,
    parinte1_nume text,
    parinte1_prenume text,
    parinte2_cnp text,
    parinte2_nume text,
    parinte2_prenume text,
    c_1 text,
    c_2 text,
    c_3 text,
    c_4 text,
    c_5 text,
    c_6 text,
    c_7 text,
    c_8 text,
    c_9 text,
    c_10 text,
    c_11 text,
    c_17 text,
    c_18 text,
    c_19 text
);

-- Medical-leave certificates of the section-B persons, linked by idasig.
CREATE TABLE :schema.asiguratd (
    id serial PRIMARY KEY,
    idasig text,
    d_1 text,
    d_2 text,
    d_3 text,
    d_4 text,
    d_5 text,
    d_6 text,
    d_7 text,
    d_8 text,
    d_9 text,
    d_10 text,
    d_11 text,
    d_12 text,
    d_13 text,
    d_14 text,
    d_15 text,
    d_16 text,
    d_17 text,
    d_18 text,
    d_19 text,
    d_20 text,
    d_21 text
);

CREATE TABLE :schema.evaluaricriterii (
    id serial PRIMARY KEY
);

CREATE TABLE :schema.temeiuri_legale (
    id serial PRIMARY KEY,
    denumire text
);

-- The unique keys (a person's one month row a month; an employee number
-- naming one employee, an empty one none; a department's name one of a kind
-- in its section, never empty, and a work team's in its department; one
-- allowance line and one deduction line of a kind a person and month, by
-- which screens and the month change locate them; one attendance row a
-- person and month; a meal-ticket series once on a month row; one split a
-- person and day of the sheet) are made by the upgrade steps that brought
-- them (db/pasi_firma.sql), which a new company runs with this script, from
-- the one list of them (chei_firma, db/chei_firma.sql, which makes
-- randuri_deoparte too, where the rows a key refused are set aside).
-- Screens and the month change locate these rows by person and month.
CREATE INDEX conturilabanci_idpers_luna_anul_idx ON :schema.conturilabanci (idpers, luna, anul);
CREATE INDEX concediimedicale_idpers_luna_anul_idx ON :schema.concediimedicale (idpers, luna, anul);
CREATE INDEX acord_idpers_luna_anul_idx ON :schema.acord (idpers, luna, anul);
CREATE INDEX stat_social_idpers_luna_anul_idx ON :schema.stat_social (idpers, luna, anul);
CREATE INDEX sdda_idpers_luna_anul_idx ON :schema.sdda (idpers, luna, anul);
CREATE INDEX cumulsialtele_idpers_luna_anul_idx ON :schema.cumulsialtele (idpers, luna, anul);
CREATE INDEX prezenta_idsect_luna_anul_idx ON :schema.prezenta (idsect, luna, anul);
CREATE INDEX bazacalcul_idpers_idx ON :schema.bazacalcul (idpers);
CREATE INDEX coasigurati_idpers_idx ON :schema.coasigurati (idpers);
CREATE INDEX studii_idpers_idx ON :schema.studii (idpers);
CREATE INDEX repartizare_centre_idpers_idx ON :schema.repartizare_centre (idpers);
CREATE INDEX personal_decizii_idpers_idx ON :schema.personal_decizii (idpers);
CREATE INDEX personal_acte_aditionale_idpers_idx ON :schema.personal_acte_aditionale (idpers);
CREATE INDEX personal_idsectie_idx ON :schema.personal (idsectie);
CREATE INDEX parametri_luna_anul_idx ON :schema.parametri (luna, anul);

-- The built-in attendance codes are put by repunere_causale()
-- (db/pasi_firma.sql), which a new company runs with its script.

-- The configurable payslips' standard lines are put by
-- repunere_corespondente() (db/pasi_firma.sql), which a new company runs with
-- its script.
