#pragma once
// Detached Ed25519 signatures: whether a file really comes from whoever
// holds the private key of a public key the settings name. A program
// fetched from the network is started only when this says yes.
#include <QByteArray>
#include <QString>

// True when `semnatura` (64 bytes) is the Ed25519 signature of `date` by
// the private key of `cheiePublica` (32 raw bytes). Anything malformed is
// simply not a valid signature.
bool SemnaturaEd25519Valida(const QByteArray& date, const QByteArray& semnatura, const QByteArray& cheiePublica);

// The file's signature, kept beside it as <fisier>.sig (the 64 raw bytes),
// checked against a public key written in base64 (the settings' form). False
// when the file, its signature or the key is missing or unreadable.
bool FisierSemnatValid(const QString& fisier, const QString& cheiePublicaBase64);

// Where a file's detached signature is kept.
QString FisierSemnatura(const QString& fisier);
