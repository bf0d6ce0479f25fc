#pragma once
// The company logo and the ISO certification logo: whole BMP files kept as
// base64 texts in sigla and iso of the parameters row that the company data
// window holds in editing; stored when that window saves.
#include "platform/ui/Instanta.h"
#include "shell/uAspect.h"

#include <QByteArray>
#include <QLabel>
#include <functional>

class QPushButton;

class TfSigla : public TDialogKelbo {
    Q_OBJECT
public:
    explicit TfSigla(TComponent* owner = nullptr);

    QLabel* sigla;
    QLabel* iso;
    QPushButton* b4;           // "Incarca &sigla unitate"
    QPushButton* b5;           // "Fara imagine" (company logo)
    QPushButton* JvXPButton1;  // "Incarca sigla &Iso"
    QPushButton* JvXPButton2;  // "Fara imagine" (ISO logo)
    QPushButton* j4;

    void FormShow() override;
    void b4Click() { Incarca(QStringLiteral("sigla"), sigla); }
    void JvXPButton1Click() { Incarca(QStringLiteral("iso"), iso); }
    void b5Click() { Goleste(QStringLiteral("sigla"), sigla); }
    void JvXPButton2Click() { Goleste(QStringLiteral("iso"), iso); }
    void j4Click() { Close(); }
    void b4KeyDown(int& key, int shift);

    // The open dialog `od`: returns the chosen file, empty when cancelled.
    // Tests put their own here.
    static std::function<QString()> DialogDeschidere;

private:
    void Incarca(const QString& coloana, QLabel* imagine);
    void Goleste(const QString& coloana, QLabel* imagine);
    Instanta<TfSigla> instanta_;
};

extern TfSigla* fSigla;

// A logo text of more than 10 characters is a logo: its bytes decoded from
// base64; empty for none.
QByteArray DecodeazaSigla(const QString& text);
// The picture of a logo text (a null image for none, or for bytes that are
// not a bitmap).
QImage ImagineSigla(const QString& text);
