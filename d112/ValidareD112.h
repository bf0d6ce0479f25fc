#pragma once
// The declaration saved where the clerk chose, and handed to the tax
// authority's tools: the validator, which leaves eroare.txt beside the
// declaration, and, when that says "ok", the PDF generator.
#include "d112/DocumentD112.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <functional>

namespace d112 {

// "d112_<cif>_<yyyy>_<mm>.xml" (and ".pdf").
QString NumeDeclaratie(const QString& cui, int luna, int anul, const QString& extensie = QStringLiteral("xml"));

// Writes the document as UTF-8, with a declaration that says so, to a
// temporary file of the folder renamed into place: an earlier declaration of
// the same name stays whole until the new one is complete. Makes the folder
// when it is missing. Returns the full path; throws Exception when it cannot
// be written.
QString SalveazaDeclaratia(const DocumentD112& doc, const QString& folder, const QString& nume);
// A QDomDocument is copied into a DocumentD112 and written the same way.
QString SalveazaDeclaratia(const QDomDocument& doc, const QString& folder, const QString& nume);

// The tools, by absolute path (app.ini [Configurari] ver_du and gen_du).
struct Unelte {
    QString validator;
    QString pdf;
};
Unelte UnelteConfigurate();
// The folder offered for the declarations (app.ini [Configurari] dosard112,
// by default the folder d112 of the user's documents).
QString FolderImplicit();

struct RezultatValidare {
    enum Stare {
        Neconfigurat,  // no validator: saved, not validated
        Esuat,         // the validator could not start or ended in error
        FaraRezultat,  // eroare.txt missing or empty
        Valid,         // "ok"
        Erori,         // the validator's lines, with names
    };
    Stare stare = Neconfigurat;
    QStringList erori;
    bool pdf = false;  // the PDF generator ran and ended well
    // What to tell the clerk (empty for Erori, which lists the lines).
    QString mesaj;
};

// Runs the validator on folder + name, reads eroare.txt, names the persons
// of its lines, and when the declaration is valid shows `inainteDePdf` (the
// message before the PDF tool) and runs the PDF generator.
RezultatValidare Valideaza(const DocumentD112& doc, const QString& folder, const QString& nume, const Unelte& unelte,
                           const std::function<void(const QString&)>& inainteDePdf = {});
RezultatValidare Valideaza(const QDomDocument& doc, const QString& folder, const QString& nume, const Unelte& unelte,
                           const std::function<void(const QString&)>& inainteDePdf = {});

// The message shown before the PDF generator starts.
QString MesajValidareOk();

}  // namespace d112
