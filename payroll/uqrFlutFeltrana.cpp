/*
 * Prints one payslip per row of dm's qManevra, as a single block spread over the page width. The
 * constructor creates the block and then moves its lines into four uneven columns; the detail
 * band's handler empties and refills that one block before a row prints. The heading comes from
 * AntetSectieFluturas, so tSectii must stand on the section being printed.
 */
#include "payroll/uqrFlutFeltrana.h"

#include "payroll/uqrFlutNorvila.h"
#include "platform/db/ZQuery.h"
#include "platform/db/ZTable.h"
#include "shell/udm.h"

using namespace payroll;

TqrFlutFeltrana* qrFlutFeltrana = nullptr;

TqrFlutFeltrana::TqrFlutFeltrana(TComponent* owner) : TQuickRep(owner, QStringLiteral("qrFlutFeltrana"))
{
    qrFlutFeltrana = this;
    TopMargin = BottomMargin = LeftMargin = RightMargin = 10.16;
    ReportTitle = QStringLiteral("Fluturasi");
    DataSet = dm->qManevra;
    // Four columns of lines: 1 to 6, 7 to 13, 14 to 21, 22 to 30 (the
    // first holds the name's height).
    QRBand1 = Banda(this, rbDetail, QStringLiteral("QRBand1"), 13 + 8 * 3.5 + 3);
    QRBand1->Frame.DrawBottom = true;
    Bloc = CreeazaBloc(QRBand1, 1, 0, 0, BandWidth(), 13, 3.5, 8, BandWidth() / 4);
    const int inceput[] = {1, 7, 14, 22, 31};
    for (int col = 0; col < 4; ++col)
        for (int n = inceput[col]; n < inceput[col + 1]; ++n) {
            const double x = col * BandWidth() / 4;
            const double y = 13 + (n - inceput[col]) * 3.5;
            Bloc.c[n - 1]->Left = x;
            Bloc.c[n - 1]->Top = y;
            Bloc.z[n - 1]->Left = x + BandWidth() / 4 * 0.62;
            Bloc.z[n - 1]->Top = y;
            Bloc.z[n - 1]->Font.setBold(true);
        }
    for (TQRLabel* l : {Bloc.sectie, Bloc.nume}) {
        l->Transparent = false;
        l->Color = QColor(225, 225, 225);
    }
    BeforePrint = [this](TQuickRep&, bool&) { NrCrt = 1; };
    QRBand1->BeforePrint = [this](TQRBand&, bool&) { QRBand1BeforePrint(); };
}

TqrFlutFeltrana::~TqrFlutFeltrana()
{
    if (qrFlutFeltrana == this)
        qrFlutFeltrana = nullptr;
}

void TqrFlutFeltrana::QRBand1BeforePrint()
{
    // The same labels serve all rows, so the previous employee's texts are cleared before the
    // block is filled.
    Bloc.Goleste();
    UmpleBloc(Bloc, *DataSet, QString(), 1, ReguliFluturas{false}, NrCrt,
              dm->tMonitor->FieldByName(QStringLiteral("numefirma")).AsString() + QStringLiteral(" - ") +
                  AntetSectieFluturas(),
              QStringLiteral("Functia: "));
}
