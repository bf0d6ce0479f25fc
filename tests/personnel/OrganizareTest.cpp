// The organisation structure: the tree of sections, departments and work
// teams, and adding, renaming and deleting the lower two levels.
#include "OrganizareDb.h"

#include <QPushButton>
#include <QTreeWidget>
#include <deque>

// Drives the organisation window against a real database: each test inserts rows with SQL, shows
// the window through Arata, picks a node in the tree, presses a button by calling its handler,
// then compares the tree, the messages and the tables. The name dialog opens inside those button
// calls, so its answers are prepared beforehand as a queue and handed to Arata with the action.
// Departments and teams written by SQL need no Reciteste before the window is shown, while a
// change to the sections does. The message log grows through a whole test, so later checks look at
// its last entry or skip the earlier ones.
class Organizare : public OrganizareDb {
protected:
    TfOrganizare* org() const { return static_cast<TfOrganizare*>(fOrganizare); }

    // The tree as text: each node, its children in brackets.
    static QString Arbore(const QTreeWidgetItem* n)
    {
        // Recursive and in tree order, so comparing the text checks the sorting as well as the
        // nesting: BIROU holding A.B.C. with teams Y and Y.Z gives BIROU[A.B.C.[Y,Y.Z]]. A node
        // without children gets no brackets.
        QStringList copii;
        for (int i = 0; i < n->childCount(); ++i)
            copii << Arbore(n->child(i));
        return n->text(0) + (copii.isEmpty() ? QString() : u'[' + copii.join(u',') + u']');
    }
    QString Arbore() const
    {
        QStringList radacini;
        for (int i = 0; i < org()->tv->topLevelItemCount(); ++i)
            radacini << Arbore(org()->tv->topLevelItem(i));
        return radacini.join(u',');
    }
    static void Alege(const QStringList& cale) { AlegeNod(cale); }
    // Answers the name dialog with the names typed, in turn; an empty
    // optional cancels it.
    std::function<void(TForm&)> Denumiri(std::deque<std::optional<QString>> nume)
    {
        // The queue is captured by value and the lambda is mutable, so the names still to come
        // live in the lambda itself and outlast this call. Each dialog takes one name from the
        // front, whichever button opened it, so the list must follow the order of the clicks.
        return [nume](TForm& f) mutable {
            ASSERT_EQ(&f, static_cast<TForm*>(fCereDenumire));
            // A dialog opened more often than the test foresaw fails here instead of reading from
            // an empty queue.
            ASSERT_FALSE(nume.empty());
            const std::optional<QString> n = nume.front();
            nume.pop_front();
            if (!n)
                return;
            // A name that already stands in the edit is left untouched, so renaming to the same
            // name confirms the dialog as it opened. Other names go in key by key, through the
            // edit's own key handling, which setText would bypass.
            if (*n != fCereDenumire->Edit1->text())
                Scrie(fCereDenumire->Edit1, *n);
            fCereDenumire->BitBtn1Click();
        };
    }
    // Valoare gives back a single text, which is why the queries fold several rows into one with
    // string_agg, ordered by id where the order matters.
    QString Randuri(const char* sql) { return Valoare(QString::fromLatin1(sql)); }
};

// Finding a node's department by name alone, or by a path joined with dots, would confuse these
// two: both are called A.B.C., and the team Y.Z has a dot of its own.
TEST_F(Organizare, TheTreeHoldsTheActiveSectionsWithTheirOwnDepartmentsAndTeamsWhateverTheirNames)
{
    // Two sections with a department of the same name, full of dots.
    pg->exec("insert into salarii0001.compartimente(id, idsectie, denumire) values (10, 1, 'A.B.C.'), (11, 2, 'A.B.C.');"
             "insert into salarii0001.formatii(id, idcompartiment, denumire) values (20, 10, 'X'), (21, 11, 'Y'),"
             " (22, 11, 'Y.Z')");
    Arata(
        fOrganizare,
        [&] {
            // By name, the passive section left out.
            EXPECT_EQ(Arbore(), QStringLiteral("BIROU[A.B.C.[Y,Y.Z]],PRODUCTIE[A.B.C.[X]]"));
            // Department 11 is the one under BIROU, 10 the one under PRODUCTIE; the new team must
            // carry 11. The q typed is stored as Q.
            Alege({"BIROU", "A.B.C."});
            org()->b1Click();
        },
        Denumiri({"q"}));
    // The team goes to the department of the section chosen.
    EXPECT_EQ(Randuri("select idcompartiment || ' ' || denumire from salarii0001.formatii where denumire = 'Q'"),
              QStringLiteral("11 Q"));
}

TEST_F(Organizare, DepartmentsAndTeamsAreAddedRenamedAndDeletedWithAQuoteInTheirNames)
{
    // An id given explicitly does not advance the sequence. With setval at 10 the next department
    // gets 11, the number the later checks and the SQL of this test count on.
    pg->exec("insert into salarii0001.compartimente(id, idsectie, denumire) values (10, 2, 'ATELIER D''ARTA');"
             "select setval('salarii0001.compartimente_id_seq', 10)");
    Arata(
        fOrganizare,
        [&] {
            // ATELIER D'ARTA already exists in BIROU, which does not stop PRODUCTIE from having
            // one too: duplicates are looked for within the same parent.
            Alege({"PRODUCTIE"});
            org()->tvClick();
            EXPECT_EQ(org()->b1->text(), QStringLiteral("Adauga compartiment"));
            EXPECT_FALSE(org()->b5->isEnabled());
            org()->b1Click();  // typed in small letters, kept in capitals
            org()->b1Click();  // the same in the same section
            // The captions and the enabled state follow the current node even without a call to
            // tvClick.
            Alege({"PRODUCTIE", "ATELIER D'ARTA"});
            EXPECT_EQ(org()->b1->text(), QStringLiteral("Adauga formatie"));
            EXPECT_EQ(org()->b5->text(), QStringLiteral("Sterge compartiment"));
            // The department stays chosen after a team is added to it, so the two renames below
            // act on the department and not on the new team.
            org()->b1Click();
            org()->b2Click();  // its own name again
            org()->b2Click();
            // The path uses the new department name, so the rename must already show in the open
            // window.
            Alege({"PRODUCTIE", "SECTIA O'NEIL", "ECHIPA 'A'"});
            EXPECT_FALSE(org()->b1->isEnabled());
            EXPECT_EQ(org()->b2->text(), QStringLiteral("Modifica formatie"));
            EXPECT_EQ(Arbore(), QStringLiteral("BIROU[ATELIER D'ARTA],PRODUCTIE[SECTIA O'NEIL[ECHIPA 'A']]"));
        },
        Denumiri({"atelier d'arta", "ATELIER D'ARTA", "echipa 'a'", "ATELIER D'ARTA", "sectia o'neil"}));
    // Five dialogs, one message: the second add is refused, while the rename to its own name
    // passes silently.
    EXPECT_EQ(mesaje->Texts(), QStringList{"Denumirea ATELIER D'ARTA mai exista introdusa la PRODUCTIE !"});
    EXPECT_EQ(Randuri("select string_agg(idsectie || ' ' || denumire, ',' order by id) from salarii0001.compartimente"),
              QStringLiteral("2 ATELIER D'ARTA,1 SECTIA O'NEIL"));
    EXPECT_EQ(Randuri("select idcompartiment || ' ' || denumire from salarii0001.formatii"), QStringLiteral("11 ECHIPA 'A'"));

    // Renaming to the name it has is no duplicate; to a sibling's it is.
    pg->exec("insert into salarii0001.formatii(idcompartiment, denumire) values (11, 'ECHIPA B')");
    Arata(
        fOrganizare,
        [&] {
            Alege({"PRODUCTIE", "SECTIA O'NEIL", "ECHIPA 'A'"});
            org()->b2Click();
            org()->b2Click();
        },
        Denumiri({"ECHIPA 'A'", "ECHIPA B"}));
    // The message ends with the name of the chosen node: the parent when adding, but the renamed
    // team itself here. mid(1) skips the message of the first part.
    EXPECT_EQ(mesaje->Texts().mid(1), QStringList{"Denumirea ECHIPA B mai exista introdusa la ECHIPA 'A' !"});
    EXPECT_EQ(Randuri("select string_agg(denumire, ',' order by id) from salarii0001.formatii"),
              QStringLiteral("ECHIPA 'A',ECHIPA B"));

    // A department whose teams or itself still hold employees is not
    // deleted; once they are placed elsewhere, it goes with its teams.
    pg->exec("update salarii0001.personal set idformatie = 2 where id = 2;"
             "update salarii0001.personal set idcompartiment = 10 where id = 3");
    // Employee 2 is tied to team 2, ECHIPA B, and has no department set, so the refusal must come
    // from looking through the teams too. Employee 3 sits in department 10, which is not the one
    // being deleted.
    mesaje->Answer(mrOk);
    Arata(fOrganizare, [&] {
        Alege({"PRODUCTIE", "SECTIA O'NEIL"});
        org()->b5Click();
        EXPECT_EQ(Arbore(), QStringLiteral("BIROU[ATELIER D'ARTA],PRODUCTIE[SECTIA O'NEIL[ECHIPA 'A',ECHIPA B]]"));
    });
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Compartimentul SECTIA O'NEIL are salariati si nu poate fi sters !!!"));
    EXPECT_EQ(Randuri("select count(*) from salarii0001.formatii"), QStringLiteral("2"));
    EXPECT_EQ(Randuri("select count(*) from salarii0001.compartimente"), QStringLiteral("2"));

    // Freeing employee 2 removes the last tie to department 11 or its teams; employee 3 still has
    // department 10.
    pg->exec("update salarii0001.personal set idformatie = null where id = 2");
    mesaje->Answer(mrOk);
    Arata(fOrganizare, [&] {
        Alege({"PRODUCTIE", "SECTIA O'NEIL"});
        org()->b5Click();
        EXPECT_EQ(Arbore(), QStringLiteral("BIROU[ATELIER D'ARTA],PRODUCTIE"));
    });
    EXPECT_EQ(mesaje->Texts().last(), QStringLiteral("Doriti sa stergeti SECTIA O'NEIL ?"));
    EXPECT_EQ(Randuri("select count(*) from salarii0001.formatii"), QStringLiteral("0"));
    // Employee 3 keeps department 10, so the deletion touched nobody placed elsewhere.
    EXPECT_EQ(Randuri("select string_agg(id || ':' || coalesce(idcompartiment::text, '-') || ':' || "
                      "coalesce(idformatie::text, '-'), ',' order by id) from salarii0001.personal"),
              QStringLiteral("1:-:-,2:-:-,3:10:-"));
}

TEST_F(Organizare, AWorkTeamWithEmployeesStaysAnEmptyOneIsDeleted)
{
    pg->exec("insert into salarii0001.compartimente(id, idsectie, denumire) values (10, 1, 'MONTAJ');"
             "insert into salarii0001.formatii(id, idcompartiment, denumire) values (20, 10, 'E1'), (21, 10, 'E2');"
             "update salarii0001.personal set idcompartiment = 10, idformatie = 20 where id = 1");
    // E1 holds employee 1 and E2 nobody, so the same click must refuse the first and delete the
    // second.
    for (const char* echipa : {"E1", "E2"}) {
        mesaje->Answer(mrOk);
        Arata(fOrganizare, [&] {
            Alege({"PRODUCTIE", "MONTAJ", echipa});
            org()->b5Click();
        });
    }
    // Searched in the whole log, since deleting E2 can add its own message after this one.
    EXPECT_TRUE(mesaje->Texts().contains(QStringLiteral("Formatia E1 are salariati si nu poate fi stearsa !!!")));
    EXPECT_EQ(Randuri("select string_agg(id::text, ',') from salarii0001.formatii"), QStringLiteral("20"));
    // Employee 1 keeps both the department and the team after the refusal.
    EXPECT_EQ(Randuri("select string_agg(id || ':' || coalesce(idcompartiment::text, '-') || ':' || "
                      "coalesce(idformatie::text, '-'), ',' order by id) from salarii0001.personal where id < 3"),
              QStringLiteral("1:10:20,2:-:-"));
}

TEST_F(Organizare, ANameIsNeverEmptyAndACancelChangesNothing)
{
    pg->exec("insert into salarii0001.compartimente(id, idsectie, denumire) values (10, 1, 'MONTAJ')");
    // Meant for the deletion question at the end of this run; a cancel there must keep the
    // department.
    mesaje->Answer(mrCancel);
    Arata(
        fOrganizare,
        [&] {
            Alege({"PRODUCTIE"});
            org()->b1Click();  // blanks only: refused, then given up
            org()->b1Click();  // cancelled
            Alege({"PRODUCTIE", "MONTAJ"});
            org()->b2Click();  // blanks only
            org()->b5Click();  // the question cancelled
        },
        Denumiri({"   ", std::nullopt, " "}));
    EXPECT_EQ(mesaje->Texts(), (QStringList{"Completati denumirea!!!", "Completati denumirea!!!",
                                            "Doriti sa stergeti MONTAJ ?"}));
    // The single MONTAJ covers all four clicks: nothing was added, the name was not blanked and
    // the row was not deleted.
    EXPECT_EQ(Randuri("select string_agg(denumire, ',') from salarii0001.compartimente"), QStringLiteral("MONTAJ"));
    // A name typed with blanks around it is kept without them.
    Arata(
        fOrganizare,
        [&] {
            Alege({"PRODUCTIE", "MONTAJ"});
            org()->b2Click();
        },
        Denumiri({"  VOPSITORIE "}));
    EXPECT_EQ(Randuri("select denumire from salarii0001.compartimente"), QStringLiteral("VOPSITORIE"));
}

TEST_F(Organizare, WhatTheChosenLevelDoesNotAllow)
{
    pg->exec("insert into salarii0001.compartimente(id, idsectie, denumire) values (10, 1, 'MONTAJ');"
             "insert into salarii0001.formatii(id, idcompartiment, denumire) values (20, 10, 'E1')");
    // Each case pairs a node path with a handler called directly, so a button that is disabled for
    // that level is exercised as well. An empty path leaves no node chosen.
    struct Caz {
        QStringList nod;
        void (TfOrganizare::*buton)();
        const char* mesaj;
    } cazuri[] = {
        {{}, &TfOrganizare::b1Click, "Selectati mai intai o sectie!!!"},
        {{}, &TfOrganizare::b2Click, "Selectati mai intai un element!!!"},
        {{}, &TfOrganizare::b5Click, "Selectati mai intai o sectie!!!"},
        {{}, &TfOrganizare::b3Click, "Selectati mai intai un element!!!"},
        {{}, &TfOrganizare::b4Click, "Selectati mai intai un element!!!"},
        // The add button follows the choice, but pressed anyway it adds nothing.
        {{"PRODUCTIE", "MONTAJ", "E1"}, &TfOrganizare::b1Click, "Nivel maxim de detaliere !!!"},
        {{"PRODUCTIE"}, &TfOrganizare::b5Click, "Nu puteti sterge sectiile !!!"},
    };
    // The window is shown afresh for each case, and the last message in the log belongs to the
    // case just run.
    for (const Caz& c : cazuri) {
        Arata(fOrganizare, [&] {
            Alege(c.nod);
            (org()->*c.buton)();
        });
        EXPECT_EQ(mesaje->Texts().last(), QString::fromLatin1(c.mesaj)) << c.mesaj;
    }
    // A section keeps its name whatever the dialog says.
    Arata(
        fOrganizare,
        [&] {
            Alege({"PRODUCTIE"});
            org()->b2Click();
        },
        Denumiri({"FABRICA"}));
    // Ordered by id and read from the table, so the passive PLECATI appears here although the tree
    // leaves it out.
    EXPECT_EQ(Randuri("select string_agg(denumire, ',' order by id) from salarii0001.sectii"),
              QStringLiteral("PRODUCTIE,BIROU,PLECATI"));
    // One department and one team, as inserted: none of the refused clicks added or deleted a row.
    EXPECT_EQ(Randuri("select (select count(*) from salarii0001.compartimente) || ',' || "
                      "(select count(*) from salarii0001.formatii)"),
              QStringLiteral("1,1"));
}

TEST_F(Organizare, ACompanyWithoutSectionsIsToldToMakeThemFirst)
{
    pg->exec("delete from salarii0001.personal; delete from salarii0001.sectii");
    // The SQL goes past the open datasets, so they must be read again before the window can find
    // the sections gone.
    Reciteste({dm->tSectii, dm->tPersonal});
    // The window closes as it shows, before anything can be done in it.
    bool aratat = false;
    {
        // The hook notes the window as shown, but its callback never runs because the window has
        // closed itself by then; both facts are checked. The braces end this hook before Arata is
        // used further down.
        ModalHookScope hook([&](TForm&) { aratat = true; });
        fOrganizare->ShowModal();
        EXPECT_EQ(hook.Shown(), QStringList{"fOrganizare"});
    }
    EXPECT_FALSE(aratat);
    EXPECT_EQ(mesaje->Texts(), QStringList{"Mai intai creati sectiile!!!"});
    // Passive sections only: an empty tree, no message.
    pg->exec("insert into salarii0001.sectii(id, denumire, tip) values (3, 'PLECATI', 0)");
    // One passive section is enough to count as having sections: the window stays open with an
    // empty tree.
    Reciteste({dm->tSectii});
    Arata(fOrganizare, [&] { EXPECT_EQ(org()->tv->topLevelItemCount(), 0); });
    // Still the one message from the first showing.
    EXPECT_EQ(mesaje->Texts().size(), 1);
}
