#pragma once
// The ready-made bonus schemes of the takeover window: each fills the empty
// bonus catalogue of the current company (bonuses, their calculation bases
// and the bonuses of each base; education also the union fee) with fixed
// rows and ids, for one kind of unit, in one transaction, and moves the
// tables' id sequences past them.
#include <QString>
#include <vector>

class QWidget;

namespace takeover {

// One button each: "Incarca schema sporuri invatamant", "Incarca schema
// KELBO CAR", "Incarca schema KELBO spitale", "Incarca schema sporuri buget".
void IncarcaSchemaInvatamant(QWidget* fereastra);
void IncarcaSchemaCar(QWidget* fereastra);
void IncarcaSchemaSpitale(QWidget* fereastra);
void IncarcaSchemaBuget(QWidget* fereastra);

// The rows of a scheme, as the tests compare them.
struct SporPresetat {
    int id;
    const char* denumire;
    bool permanent;
    int idbazacalcul;  // 0: none
    bool intralaco, intralaplora, intralacumul;
};
struct BazaPresetata {
    int id;
    const char* denumire;
};
struct SporInBaza {
    int id, idbaza, idspor;
    const char* denumire;
};
struct SchemaSporuri {
    const char* intrebare;
    int tipSalarizare;
    std::vector<SporPresetat> sporuri;
    std::vector<BazaPresetata> baze;
    std::vector<SporInBaza> sporuriInBaze;
    bool sindicat;  // the "Sindicat" deduction too
};
const SchemaSporuri& SchemaInvatamant();
const SchemaSporuri& SchemaCar();
const SchemaSporuri& SchemaSpitale();
const SchemaSporuri& SchemaBuget();

}  // namespace takeover
