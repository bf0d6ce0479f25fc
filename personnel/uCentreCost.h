#pragma once
// The cost centres: a company catalogue of named centres, each with the
// colour its days are painted in on the day-by-day assignment. Over
// extra_dm's tCentreCost, which is read again when the editor closes.
#include "platform/ui/Instanta.h"
#include "shell/uEditorCatalog.h"

#include <QColor>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

class TfActualizare_CentreCost : public TfEditorCatalog {
    Q_OBJECT
public:
    explicit TfActualizare_CentreCost(TComponent* owner = nullptr);

    QLabel* sape1;               // the colour sample
    QPushButton* SpeedButton1;   // "..."
    // The colour "..." chooses, none when the choice was cancelled; a colour
    // dialog when unset (tests answer here).
    std::function<std::optional<QColor>()> DialogCuloare;

    // The colour the sample shows.
    QColor CuloareMostra() const { return mostra_; }
    void SpeedButton1Click();

protected:
    void DeschidereProprie() override;

private:
    void picteazaMostra(const QColor& c);

    QColor mostra_{Qt::white};
    Instanta<TForm> instanta_;
};

// A colour as the catalogue keeps it: a standard colour by its name
// ("clRed"), any other as "$" and eight hexadecimal digits of 0x00BBGGRR.
QString TextCuloare(const QColor& c);
// The inverse; none for a text that is not a colour (empty included).
std::optional<QColor> CuloareDinText(const QString& text);
