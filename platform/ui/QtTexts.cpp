/*
 * Gives Qt's own dialogs, message boxes and edit menus Romanian texts from a table compiled into
 * the program, with no translation file to load. The install function creates one translator,
 * which copies the table into a hash as it is built, and registers it with the application. From
 * then on Qt hands it a context and an English text for each string it wants, and gets back the
 * Romanian text or a null string. A null string sends Qt on to its other translators and at last
 * to the English source, so a missing row shows up as English, not as an error. The application
 * object must exist before the install call has any effect.
 */
#include "platform/ui/QtTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

namespace {

// One row of the table below. The three pointers refer to string literals, so a row owns nothing
// and needs no cleanup. Context and source together identify a text; the same English may stand
// under several contexts with different wording, and each context needs its own row.
struct QtText {
    // The name under which Qt looks the text up, usually the class that shows it. A row under the
    // wrong context is never found: "Open" listed for QPlatformTheme does not serve QFileDialog,
    // which is why both have one.
    const char* context;
    // The English text exactly as Qt passes it, since the lookup compares bytes: ampersands, line
    // breaks, trailing spaces and final dots all count. "Open" and "&Open" under QFileDialog are
    // two separate rows, giving "Deschidere" and "&Deschide". If a Qt release words a text
    // differently, the row stops matching and the English appears.
    const char* source;
    // Placeholders such as %1 must be kept, because Qt fills them in after the translation: "%1
    // bytes" becomes "%1 octeti" and then receives its number. The ampersand marks the shortcut
    // letter and may sit on another letter than in the English, but should differ between buttons
    // shown together: "&Da", "&Nu", "Da la &toate" and "Nu la toat&e" use D, N, T and E.
    const char* romanian;
};

// Keyed by Qt's context and English source text, as Qt asks for them.
const QtText kTexts[] = {
    // The standard buttons of every box and dialog.
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Salvare"},
    {"QPlatformTheme", "Save All", "Salvare toate"},
    {"QPlatformTheme", "Open", "Deschidere"},
    {"QPlatformTheme", "&Yes", "&Da"},
    {"QPlatformTheme", "Yes to &All", "Da la &toate"},
    {"QPlatformTheme", "&No", "&Nu"},
    {"QPlatformTheme", "N&o to All", "Nu la toat&e"},
    {"QPlatformTheme", "Abort", "Abandon"},
    {"QPlatformTheme", "Retry", "Reincercare"},
    {"QPlatformTheme", "Ignore", "Ignorare"},
    {"QPlatformTheme", "Close", "Inchidere"},
    {"QPlatformTheme", "Cancel", "Anulare"},
    {"QPlatformTheme", "Discard", "Renuntare"},
    {"QPlatformTheme", "Help", "Ajutor"},
    {"QPlatformTheme", "Apply", "Aplicare"},
    {"QPlatformTheme", "Reset", "Resetare"},
    {"QPlatformTheme", "Restore Defaults", "Valori implicite"},
    {"QMessageBox", "OK", "OK"},
    {"QMessageBox", "Help", "Ajutor"},
    {"QMessageBox", "Show Details...", "Detalii..."},
    {"QMessageBox", "Hide Details...", "Ascunde detaliile..."},
    {"QDialogButtonBox", "OK", "OK"},

    // The file dialog.
    {"QFileDialog", "Look in:", "Cauta in:"},
    {"QFileDialog", "Back", "Inapoi"},
    {"QFileDialog", "Go back", "Inapoi"},
    {"QFileDialog", "Forward", "Inainte"},
    {"QFileDialog", "Go forward", "Inainte"},
    {"QFileDialog", "Parent Directory", "Dosarul parinte"},
    {"QFileDialog", "Go to the parent directory", "Urca in dosarul parinte"},
    {"QFileDialog", "Create New Folder", "Dosar nou"},
    {"QFileDialog", "Create a New Folder", "Creeaza un dosar nou"},
    {"QFileDialog", "List View", "Lista"},
    {"QFileDialog", "Change to list view mode", "Afisare ca lista"},
    {"QFileDialog", "Detail View", "Detalii"},
    {"QFileDialog", "Change to detail view mode", "Afisare cu detalii"},
    {"QFileDialog", "Sidebar", "Bara laterala"},
    {"QFileDialog", "List of places and bookmarks", "Locuri si semne de carte"},
    {"QFileDialog", "Files", "Fisiere"},
    {"QFileDialog", "Files of type:", "Fisiere de tipul:"},
    {"QFileDialog", "File &name:", "&Nume fisier:"},
    {"QFileDialog", "Directory:", "Dosar:"},
    {"QFileDialog", "&Open", "&Deschide"},
    {"QFileDialog", "&Save", "&Salveaza"},
    {"QFileDialog", "&Choose", "&Alege"},
    {"QFileDialog", "Open", "Deschidere"},
    {"QFileDialog", "Save As", "Salvare ca"},
    {"QFileDialog", "Find Directory", "Alegere dosar"},
    {"QFileDialog", "All Files (*)", "Toate fisierele (*)"},
    {"QFileDialog", "All files (*)", "Toate fisierele (*)"},
    {"QFileDialog", "&Rename", "&Redenumeste"},
    {"QFileDialog", "&Delete", "&Sterge"},
    {"QFileDialog", "Delete", "Sterge"},
    {"QFileDialog", "Remove", "Elimina"},
    {"QFileDialog", "Show &hidden files", "Arata fisierele &ascunse"},
    {"QFileDialog", "&New Folder", "Dosar &nou"},
    {"QFileDialog", "New Folder", "Dosar nou"},
    {"QFileDialog", "Show ", "Arata "},
    {"QFileDialog", "Recent Places", "Locuri recente"},
    {"QFileDialog", "My Computer", "Calculatorul meu"},
    {"QFileDialog", "Drive", "Disc"},
    {"QFileDialog", "File", "Fisier"},
    {"QFileDialog", "%1 File", "Fisier %1"},
    {"QFileDialog", "File Folder", "Dosar"},
    {"QFileDialog", "Folder", "Dosar"},
    {"QFileDialog", "Directories", "Dosare"},
    {"QFileDialog", "Alias", "Scurtatura"},
    {"QFileDialog", "Shortcut", "Scurtatura"},
    {"QFileDialog", "Unknown", "Necunoscut"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 exista deja.\nDoriti sa il inlocuiti?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFisierul nu a fost gasit.\nVerificati numele fisierului."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nDosarul nu a fost gasit.\nVerificati numele dosarului."},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' este protejat la scriere.\nDoriti totusi sa il stergeti?"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Sigur doriti sa stergeti '%1'?"},
    {"QFileDialog", "Could not delete directory.", "Dosarul nu a putut fi sters."},
    {"QFileSystemModel", "Name", "Nume"},
    {"QFileSystemModel", "Size", "Marime"},
    {"QFileSystemModel", "Type", "Tip"},
    {"QFileSystemModel", "Kind", "Tip"},
    {"QFileSystemModel", "Date Modified", "Data modificarii"},
    {"QFileSystemModel", "Computer", "Calculator"},
    {"QFileSystemModel", "My Computer", "Calculatorul meu"},
    {"QFileSystemModel", "%1 bytes", "%1 octeti"},
    {"QFileSystemModel", "Invalid filename", "Nume de fisier gresit"},
    {"QFileSystemModel",
     "<b>The name \"%1\" can not be used.</b><p>Try using another name, with fewer characters or no punctuations marks.",
     "<b>Numele \"%1\" nu poate fi folosit.</b><p>Incercati alt nume, mai scurt sau fara semne de punctuatie."},

    // The colour dialog.
    {"QColorDialog", "Select Color", "Alegere culoare"},
    {"QColorDialog", "&Basic colors", "Culori de &baza"},
    {"QColorDialog", "&Custom colors", "Culori &proprii"},
    {"QColorDialog", "&Add to Custom Colors", "&Adauga la culorile proprii"},
    {"QColorDialog", "Hu&e:", "&Nuanta:"},
    {"QColorDialog", "&Sat:", "&Sat:"},
    {"QColorDialog", "&Val:", "&Val:"},
    {"QColorDialog", "&Red:", "&Rosu:"},
    {"QColorDialog", "&Green:", "&Verde:"},
    {"QColorDialog", "Bl&ue:", "Al&bastru:"},
    {"QColorDialog", "A&lpha channel:", "Trans&parenta:"},
    {"QColorDialog", "&HTML:", "&HTML:"},
    {"QColorDialog", "&Pick Screen Color", "Culoare de pe &ecran"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", "Cursor la %1, %2\nApasati ESC pentru a renunta"},

    // The menus of the edit boxes.
    {"QLineEdit", "&Undo", "&Anuleaza"},
    {"QLineEdit", "&Redo", "&Refa"},
    {"QLineEdit", "Cu&t", "&Taie"},
    {"QLineEdit", "&Copy", "&Copiaza"},
    {"QLineEdit", "&Paste", "&Lipeste"},
    {"QLineEdit", "Delete", "Sterge"},
    {"QLineEdit", "Select All", "Selecteaza tot"},
    {"QWidgetTextControl", "&Undo", "&Anuleaza"},
    {"QWidgetTextControl", "&Redo", "&Refa"},
    {"QWidgetTextControl", "Cu&t", "&Taie"},
    {"QWidgetTextControl", "&Copy", "&Copiaza"},
    {"QWidgetTextControl", "&Paste", "&Lipeste"},
    {"QWidgetTextControl", "Delete", "Sterge"},
    {"QWidgetTextControl", "Select All", "Selecteaza tot"},
    {"QWidgetTextControl", "Copy &Link Location", "Copiaza adresa &legaturii"},
    {"QAbstractSpinBox", "&Select All", "&Selecteaza tot"},
    {"QAbstractSpinBox", "&Step up", "&Creste"},
    {"QAbstractSpinBox", "Step &down", "&Scade"},

    // The print dialog, its properties and the page setup.
    {"QPrintDialog", "Print", "Tiparire"},
    {"QPrintDialog", "&Print", "&Tipareste"},
    {"QPrintDialog", "&Options >>", "&Optiuni >>"},
    {"QPrintDialog", "&Options <<", "&Optiuni <<"},
    {"QPrintDialog", "Print to File (PDF)", "Tiparire in fisier (PDF)"},
    {"QPrintDialog", "Local file", "Fisier local"},
    {"QPrintDialog", "Write PDF file", "Scrie fisierul PDF"},
    {"QPrintDialog", "Print To File ...", "Tiparire in fisier ..."},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
     "%1 este un dosar.\nAlegeti alt nume de fisier."},
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?", "%1 exista deja.\nDoriti sa-l suprascrieti?"},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.",
     "Fisierul %1 nu poate fi scris.\nAlegeti alt nume de fisier."},
    {"QPrintDialog", "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\nPlease turn one of those options off.",
     "Optiunile 'Pagini pe foaie' si 'Set de pagini' nu pot fi folosite impreuna.\nRenuntati la una dintre ele."},
    {"QPrintDialog", "Invalid Pages Definition", "Paginile nu sunt date corect"},
    {"QPrintDialog", "Duplex Settings Conflicts", "Setarile fata-verso sunt in conflict"},
    {"QPrintDialog", "All Pages", "Toate paginile"},
    {"QPrintDialog", "Odd Pages", "Paginile impare"},
    {"QPrintDialog", "Even Pages", "Paginile pare"},
    {"QPrintDialog", "Left to Right, Top to Bottom", "De la stanga la dreapta, de sus in jos"},
    {"QPrintDialog", "Left to Right, Bottom to Top", "De la stanga la dreapta, de jos in sus"},
    {"QPrintDialog", "Right to Left, Bottom to Top", "De la dreapta la stanga, de jos in sus"},
    {"QPrintDialog", "Right to Left, Top to Bottom", "De la dreapta la stanga, de sus in jos"},
    {"QPrintDialog", "Bottom to Top, Left to Right", "De jos in sus, de la stanga la dreapta"},
    {"QPrintDialog", "Bottom to Top, Right to Left", "De jos in sus, de la dreapta la stanga"},
    {"QPrintDialog", "Top to Bottom, Left to Right", "De sus in jos, de la stanga la dreapta"},
    {"QPrintDialog", "Top to Bottom, Right to Left", "De sus in jos, de la dreapta la stanga"},
    {"QPrintWidget", "Printer", "Imprimanta"},
    {"QPrintWidget", "&Name:", "&Nume:"},
    {"QPrintWidget", "P&roperties", "P&roprietati"},
    {"QPrintWidget", "Location:", "Locatie:"},
    {"QPrintWidget", "Preview", "Previzualizare"},
    {"QPrintWidget", "Type:", "Tip:"},
    {"QPrintWidget", "Output &file:", "&Fisier:"},
    {"QPrintSettingsOutput", "Copies", "Exemplare"},
    {"QPrintSettingsOutput", "Copies:", "Exemplare:"},
    {"QPrintSettingsOutput", "Collate", "Pe exemplare"},
    {"QPrintSettingsOutput", "Reverse", "In ordine inversa"},
    {"QPrintSettingsOutput", "Options", "Optiuni"},
    {"QPrintSettingsOutput", "Color Mode", "Culori"},
    {"QPrintSettingsOutput", "Color", "Color"},
    {"QPrintSettingsOutput", "Grayscale", "Tonuri de gri"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Tiparire fata-verso"},
    {"QPrintSettingsOutput", "Off", "Nu"},
    {"QPrintSettingsOutput", "Long side binding", "Intoarcere pe latura lunga"},
    {"QPrintSettingsOutput", "Short side binding", "Intoarcere pe latura scurta"},
    {"QPrintSettingsOutput", "Output Settings", "Setari de tiparire"},
    {"QPrintSettingsOutput", "Page Set:", "Setul de pagini:"},
    {"QPrintSettingsOutput", "Print range", "Ce se tipareste"},
    {"QPrintSettingsOutput", "Print all", "Tot"},
    {"QPrintSettingsOutput", "Pages from", "Paginile de la"},
    {"QPrintSettingsOutput", "to", "la"},
    {"QPrintSettingsOutput", "Pages", "Paginile"},
    {"QPrintSettingsOutput", "Current Page", "Pagina curenta"},
    {"QPrintSettingsOutput", "Selection", "Selectia"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. E.g: "
     "3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Paginile sau intervalele, despartite prin virgula; un interval este dat de doua numere despartite prin "
     "cratima. De exemplu 3,5-7,9 tipareste paginile 3, 5, 6, 7 si 9."},
    {"QPrintPropertiesDialog", "Printer Properties", "Proprietatile imprimantei"},
    {"QPrintPropertiesDialog", "Job Options", "Optiunile lucrarii"},
    {"QPrintPropertiesWidget", "Page", "Pagina"},
    {"QPrintPropertiesWidget", "Advanced", "Avansat"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Unele optiuni sunt in conflict. Corectati-le."},
    {"QCupsJobWidget", "Job", "Lucrare"},
    {"QCupsJobWidget", "Job Control", "Lucrarea"},
    {"QCupsJobWidget", "Scheduled printing:", "Tiparire programata:"},
    {"QCupsJobWidget", "Print Immediately", "Imediat"},
    {"QCupsJobWidget", "Hold Indefinitely", "Retinuta"},
    {"QCupsJobWidget", "Day (06:00 to 17:59)", "Ziua (06:00 - 17:59)"},
    {"QCupsJobWidget", "Night (18:00 to 05:59)", "Noaptea (18:00 - 05:59)"},
    {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", "Schimbul doi (16:00 - 23:59)"},
    {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Schimbul trei (00:00 - 07:59)"},
    {"QCupsJobWidget", "Weekend (Saturday to Sunday)", "Sfarsitul saptamanii (sambata - duminica)"},
    {"QCupsJobWidget", "Specific Time", "La o anumita ora"},
    {"QCupsJobWidget", "Billing information:", "Date de facturare:"},
    {"QCupsJobWidget", "Job priority:", "Prioritatea:"},
    {"QCupsJobWidget", "Banner Pages", "Pagini de separare"},
    {"QCupsJobWidget", "Start:", "La inceput:"},
    {"QCupsJobWidget", "End:", "La sfarsit:"},
    {"QCupsJobWidget", "None", "Niciuna"},
    {"QPageSetupWidget", "Paper", "Hartia"},
    {"QPageSetupWidget", "Page size:", "Formatul paginii:"},
    {"QPageSetupWidget", "Width:", "Latimea:"},
    {"QPageSetupWidget", "Height:", "Inaltimea:"},
    {"QPageSetupWidget", "Paper source:", "Sursa hartiei:"},
    {"QPageSetupWidget", "Orientation", "Orientarea"},
    {"QPageSetupWidget", "Portrait", "Portret"},
    {"QPageSetupWidget", "Landscape", "Vedere"},
    {"QPageSetupWidget", "Reverse landscape", "Vedere intoarsa"},
    {"QPageSetupWidget", "Reverse portrait", "Portret intors"},
    {"QPageSetupWidget", "Margins", "Marginile"},
    {"QPageSetupWidget", "top margin", "marginea de sus"},
    {"QPageSetupWidget", "left margin", "marginea din stanga"},
    {"QPageSetupWidget", "right margin", "marginea din dreapta"},
    {"QPageSetupWidget", "bottom margin", "marginea de jos"},
    {"QPageSetupWidget", "Page Layout", "Asezarea paginii"},
    {"QPageSetupWidget", "Page order:", "Ordinea paginilor:"},
    {"QPageSetupWidget", "Pages per sheet:", "Pagini pe foaie:"},
    {"QPageSetupWidget", "Custom", "Alt format"},
    {"QPageSetupWidget", "Millimeters (mm)", "Milimetri (mm)"},
    {"QPageSetupWidget", "Inches (in)", "Toli (in)"},
    {"QPageSetupWidget", "Points (pt)", "Puncte (pt)"},
    {"QPageSetupDialog", "Page Setup", "Asezarea paginii"},
    {"QPrintPreviewDialog", "Page Setup", "Asezarea paginii"},
};

// A translator that answers from memory in place of a loaded .qm file, by overriding the two
// virtual functions Qt consults: isEmpty when it is installed and translate at each lookup. The
// hash is filled in the constructor and only read afterwards, so lookups need no lock of their
// own. It declares no signals or slots and therefore does without Q_OBJECT.
class RomanianQtTexts : public QTranslator {
public:
    // The parent owns the translator and deletes it; the install function passes the application,
    // so the translator lasts as long as there are texts to translate. The table is complete when
    // the constructor returns, before Qt can ask for anything.
    explicit RomanianQtTexts(QObject* parent) : QTranslator(parent)
    {
        // The Romanian is converted to QString once here, so a lookup only hands out a shared
        // copy. The literals are read as UTF-8, so this source file must stay in that encoding if
        // letters outside ASCII are added. Should two rows have the same context and source, the
        // later one replaces the earlier without any warning.
        for (const QtText& t : kTexts)
            texts_.insert(key(t.context, t.source), QString::fromUtf8(t.romanian));
    }

    // The base class judges emptiness by the translation data it has loaded, and here none ever
    // is, so it would answer true. Qt then would not send the LanguageChange event on installing,
    // and widgets already on screen would not be told to fetch their texts again.
    bool isEmpty() const override { return false; }

    // The last two parameters, the disambiguation text and the plural number, are ignored. Rows
    // therefore can't give different wording to the same English within one context, nor choose
    // between singular and plural forms.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null pointer can't name a row, so it counts as not found. The empty braces make a null
        // QString, the same answer as for an unknown text.
        if (!context || !sourceText)
            return {};
        // For "QFileDialog" and "%1 File" the key finds "Fisier %1". When the key is absent,
        // value() returns a default QString, which is null, and Qt takes null to mean that this
        // translator has no answer. An empty but non-null string would instead be accepted as the
        // translation and shown as a blank label, so unknown texts must keep giving null.
        return texts_.value(key(context, sourceText));
    }

private:
    // Used both for filling the hash and for searching it, so the two can't drift apart. Both
    // arguments must be non-null, zero-terminated strings; translate checks this before calling.
    static QByteArray key(const char* context, const char* source)
    {
        // The control character between the parts keeps different pairs from running together:
        // without it, context "AB" with source "C" and context "A" with source "BC" would both
        // give "ABC". It works as long as neither part contains that character itself.
        return QByteArray(context) + '\x04' + QByteArray(source);
    }
    // Maps the joined context and source to the Romanian text. A hash keeps the cost of a lookup
    // independent of the table's length, which matters because Qt also asks here about texts that
    // are not in the table.
    QHash<QByteArray, QString> texts_;
};

}  // namespace

// Call it once the application object exists and preferably before the first window is built, so
// that texts are fetched in Romanian from the start. Further calls do nothing.
void InstallRomanianQtTexts()
{
    // Remembers across calls that the translator is in place; a second one would only repeat the
    // same answers. It is set once and does not own the object, which belongs to the application.
    static RomanianQtTexts* installed = nullptr;
    // Without an application there is nothing to own or use the translator. Returning here leaves
    // the pointer null, so a call made too early does no harm and a later one can still install.
    if (installed || !QCoreApplication::instance())
        return;
    installed = new RomanianQtTexts(QCoreApplication::instance());
    // Qt searches the most recently installed translator first, so one installed after this takes
    // precedence wherever both know a text, and this one precedes those installed earlier.
    QCoreApplication::installTranslator(installed);
}
