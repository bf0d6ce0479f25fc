#pragma once
// The list of what a backup archive holds, after the dump: comments to
// anything that runs the dump as SQL, one line each.
//   --kelbo continut 2
//   --kelbo text <bytes> <lines>              the text before the list
//   --kelbo firma <SHA-256 of line 2>          the company row
//   --kelbo tabela <table> <rows> <SHA-256>    each table, its rows as the dump wrote them
//   --kelbo secventa <sequence> <value> <true|false>   each sequence as the dump set it
//   --kelbo sfarsit <tables> <sequences>
// The archives of the version before named only the tables ("--kelbo
// continut", the table lines, "--kelbo sfarsit <tables>"). The backup
// writes the list as the archive's last bzip2 stream, so that a restore
// reads it before the rest and holds the rest to it.
#include <QByteArray>
#include <QString>

#include <vector>

namespace monthchange {

struct ListaArhiva {
    struct Tabela {
        QByteArray nume;
        qint64 randuri = 0;
        QByteArray rezumat;
    };
    struct Secventa {
        QByteArray nume;
        qint64 valoare = 0;
        bool apelata = false;
    };
    int versiune = 2;
    qint64 octeti = 0, linii = 0;  // version 2
    QByteArray firma;              // version 2
    std::vector<Tabela> tabele;
    std::vector<Secventa> secvente;

    const Tabela* CautaTabela(const QByteArray& nume) const;
    const Secventa* CautaSecventa(const QByteArray& nume) const;
    // The list's text, version 2, each line ending in '\n'.
    QByteArray Text() const;
};

// Reads a list line by line (each line without its break, trimmed).
class CititorLista {
public:
    // Empty when the line is a line of the list where it stands; else what
    // is wrong with it.
    QString Linie(const QByteArray& linie);
    bool Inceputa() const { return inceputa_; }
    bool Incheiata() const { return incheiata_; }
    const ListaArhiva& Lista() const { return lista_; }

private:
    enum class Loc { Inceput, Text, Firma, Tabele, Secvente, Sfarsit };
    ListaArhiva lista_;
    bool inceputa_ = false, incheiata_ = false;
    Loc loc_ = Loc::Inceput;
};

// The list alone (the archive's last stream) into `lista`; false when the
// text is not a whole list of this version.
bool CitesteListaIntreaga(const QByteArray& text, ListaArhiva& lista);

// "name" as the list writes a table or sequence: between double quotes,
// the quote doubled.
QByteArray NumeInLista(const QByteArray& nume);

}  // namespace monthchange
