#pragma once
// The persons and the company the bank files' tests write for: POPESCU ION
// (1234 lei) and ȘTEFĂNESCU ȚUȚU (800 lei), paid in March 2012 from the
// collecting account RO11BANK0000000000000001.
#include "payments/FisiereBanca.h"

#include <QByteArray>
#include <QDate>
#include <algorithm>
#include <vector>

namespace bancaproba {

// "ȘTEFĂNESCU ȚUȚU" in Windows-1250: the comma-below letters become the
// cedilla letters Ş (AA) and Ţ (DE); Ă is C3.
inline const QByteArray kStefanescu = QByteArray("\xAA") + "TEF" + "\xC3" +
                                      "NESCU " + "\xDE" + "U" + "\xDE" + "U";

inline std::vector<payments::RandBanca> DouaPersoane() {
  return {
      {QStringLiteral("POPESCU ION"), QStringLiteral("1800101123456"),
       QStringLiteral("12"), QStringLiteral("RO49RNCB0082004531230001"),
       QStringLiteral("ID001"), QStringLiteral("CONV7"), 1, Currency(1234)},
      {QStringLiteral("ȘTEFĂNESCU ȚUȚU"), QStringLiteral("2850505123457"),
       QStringLiteral("7"), QStringLiteral("RO12BRDE450SV12345674500"),
       QStringLiteral("ID002"), QStringLiteral("CONV7"), 1, Currency(800)},
  };
}

// Format `tip`, no commission.
inline payments::ContextBanca Context(int tip) {
  payments::ContextBanca c;
  c.tip_raportare = tip;
  c.cont_banca = QStringLiteral("RO11BANK0000000000000001");
  c.codois = QStringLiteral("AB");
  c.TextPlata = QStringLiteral("Plata lichidare");
  c.numeLuna = QStringLiteral("Martie");
  c.luna = 3;
  c.anul = 2012;
  c.dataAlimentarii = QDate(2012, 3, 15);
  c.cui = QStringLiteral("12345678");
  c.contFirma = QStringLiteral("RO49RNCB0089000000000001");
  c.ziuaLichidarii = 20;
  return c;
}

// The formats of the table that write a file, in its order.
inline std::vector<const FormatBanca *> FormateCuFisier() {
  std::vector<const FormatBanca *> v;
  for (const FormatBanca &f : FormateBanca())
    if (f.fel != FelFisier::Niciunul)
      v.push_back(&f);
  return v;
}

// Whether the format writes (and checks) this value of the person.
inline bool Scrie(const FormatBanca &f, ValoareBanca v) {
  return std::find(f.campuri.begin(), f.campuri.end(), v) != f.campuri.end();
}

} // namespace bancaproba
