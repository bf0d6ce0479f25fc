#pragma once
// "State functii": the staff-position statements of public employers. The
// general statement and the inspectorate annex serve every employer; the
// school grid and the three school statements only schools.
#include "platform/ui/Instanta.h"
#include "shell/FereastraDale.h"

#include <memory>

class TqrAnexaInspectorat;
class TqrStaFunctiiInvatamantNedidactic;
class TqrStatFunctiiInvatamant;
class TqrStatFunctiiSpitale;
class TqrStatInvatamantPosturi;

class TfModulStateFunctii : public TFereastraDale {
    Q_OBJECT
public:
    explicit TfModulStateFunctii(TComponent* owner = nullptr);
    ~TfModulStateFunctii() override;

    std::unique_ptr<TqrStatFunctiiSpitale> qrStatFunctiiSpitale;
    std::unique_ptr<TqrStatFunctiiInvatamant> qrStatFunctiiInvatamant;
    std::unique_ptr<TqrStaFunctiiInvatamantNedidactic> qrStaFunctiiInvatamantNedidactic;
    std::unique_ptr<TqrStatInvatamantPosturi> qrStatInvatamantPosturi;
    std::unique_ptr<TqrAnexaInspectorat> qrAnexaInspectorat;

    void QuenorButton8Click();  // "Stat functii - general"
    void QuenorButton3Click();  // "Incarca grila"
    void QuenorButton1Click();  // "Stat functii personal didactic"
    void QuenorButton2Click();  // "Stat functii - posturi"
    void QuenorButton4Click();  // "Stat functii personal nedidactic"
    void QuenorButton5Click();  // "Stat personal ianuarie 2010"

    // The school grid that comes with the program (":schema" where the
    // company's schema goes), run in one transaction; false when the file is
    // not there.
    static bool IncarcaGrila(const QString& fisier);

private:
    Instanta<TForm> instanta_;
};
