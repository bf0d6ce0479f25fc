#pragma once
// The one writer of the files other programs read (declarations, bank
// files, XML). A set of files is written whole under temporary names and
// only then renamed over the targets, together: when one of them cannot
// replace its target, those already replaced get their earlier file back
// and the new ones are removed, so the folder keeps the earlier set whole.
// An earlier file is never deleted before the new one exists: it is kept
// under a second name (a hard link) until the whole set is in place. It
// writes the bytes it is given: the program's writers of such files, which
// judge every value by its field first, stand above it (shell).
//
// The files get the mode any new file of the user gets (0666 less the
// umask), as another account or a shared folder expects. A temporary file,
// and the earlier file's second name, are made in the program's private
// folder when the target lies on the same file system (renamed from
// there), else beside the target under a hidden name recorded in the
// private folder; a run that is killed midway leaves nothing readable
// behind, as the next start removes and undoes what the records name
// (FolderPrivat.h). Without a private folder nothing is written. While a
// set's files replace their targets their folders are locked: two runs
// writing the same set one after the other leave one of the sets whole.
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class ScriereFisiere {
public:
    ScriereFisiere();
    ~ScriereFisiere();
    ScriereFisiere(const ScriereFisiere&) = delete;
    ScriereFisiere& operator=(const ScriereFisiere&) = delete;

    // A new, empty file that stands for `tinta` until Inlocuieste; the
    // caller fills it by its path (a dBase table). Raises Exception when
    // the target's folder cannot take it.
    QString Temporar(const QString& tinta);
    // The same, filled with `continut`.
    void Scrie(const QString& tinta, const QByteArray& continut);

    // Renames every file over its target, in the order they were added;
    // raises Exception naming the target when one fails (the earlier set
    // then stands as it was). The temporary files of a set that is not
    // replaced are removed when the writer ends.
    void Inlocuieste();

private:
    struct Fisier {
        QString tinta, temporar;
        bool alaturi = false;  // made beside the target, not in the private folder
    };
    Fisier Nou(const QString& tinta, bool alaturi);
    void Aduce(Fisier& f);
    // Raises, naming `tinta`, when the record cannot be written.
    void Noteaza(const QByteArray& linie, const QString& tinta);
    void Renunta();

    std::vector<Fisier> fisiere_;
    QString jurnal_;
    bool inlocuit_ = false;
};

// Writes one file through ScriereFisiere.
void ScrieFisierIntreg(const QString& tinta, const QByteArray& continut);

// Undoes what the record of a set written by a run that died left: its
// temporary files removed; a set that was being renamed gets its earlier
// files back, where the new file is still the one the run put there.
void RefaJurnalScriere(const QString& jurnal);

// Tests stop a writing here. Called once every temporary file is complete,
// before any replaces its target.
extern std::function<void()> InainteDeInlocuire;
// Called just before each file replaces its target (after its earlier file
// was put aside); what it throws ends the writing there.
extern std::function<void(const QString& tinta)> LaInlocuireFisier;
// Called once every file has replaced its target, before the set is
// recorded as whole and the earlier files go.
extern std::function<void()> DupaInlocuire;
