#pragma once
// The net-to-gross search of the timesheet and of the premiums: the gross
// amount X that, added to the employee's other gross pay of the month,
// leaves exactly the net asked for. The contributions and the tax of a
// candidate gross are an estimate of what the server's calculation does,
// with the month's rates.
#include "platform/core/Currency.h"

#include <cstdint>
#include <functional>

// "Relizari nete": the net of the month; "Adaos net": a net added to it.
enum class VariantaNetBrut { RealizariNete, AdaosNet };

struct DateNetBrut {
    VariantaNetBrut varianta = VariantaNetBrut::RealizariNete;
    int64_t B = 0;  // the other gross pay
    int64_t M = 0;  // medical-leave amounts
    int64_t P = 0;  // addition to the pension base
    int64_t K = 0;  // value of the meal tickets
    int persoane = 0;  // dependants in care (more than 4 count as 4)
    Currency procentSomaj, procentCas, procentCass, procentImpozit;
    Currency deducerePersonala;
    int64_t salMediu = 0;
    bool bazaSomajFaraConcedii = false;  // NetBrutFaraConcedii: the unemployment base leaves M out
    bool platesteSomaj = true, platesteCas = true, platesteCass = true, platesteImpozit = true;
    // Every contribution and the tax are taken whatever the switches say
    // (the premium's search); platesteSomaj then only decides the 1 leu of
    // unemployment an addition pays at least.
    bool contributiiOricum = false;
    bool functieDeBaza = true;
    int64_t debitImpozit = 0;
};

// A contribution: R(base x percent / 100), whole lei, half up.
int64_t Contributie(int64_t baza, Currency procent);

// The personal deduction for a gross G (with the meal tickets) and a net
// income I: the base deduction and 100 a dependant; above 1000 lei it falls
// in a straight line to nothing at 3000, raised to whole lei and then to a
// multiple of 10; never more than I, never below nothing.
int64_t DeducerePersonala(const DateNetBrut& d, int64_t G, int64_t I);

// The net pay N(X) of a candidate gross X.
int64_t NetPentruBrut(const DateNetBrut& d, int64_t X);

struct RezultatNetBrut {
    bool gasit = false;
    int64_t brut = 0;   // the last candidate (the answer when found)
    int iteratii = 0;
};

// The search: X starts at twice the typed value, moves by 1000 and divides
// its step by 10 at every change of direction (down to 1), at most 1000
// times; `pas` runs before each iteration (the message loop).
RezultatNetBrut CautaBrut(const DateNetBrut& d, int64_t tinta, int64_t valoareTastata,
                          const std::function<void()>& pas = {});

// The same search over any rule of the net (`net` of a candidate gross),
// from `start`, at most `maxIteratii` times.
RezultatNetBrut CautaBrutDupa(const std::function<int64_t(int64_t)>& net, int64_t tinta, int64_t start,
                              int maxIteratii, const std::function<void()>& pas = {});

// Whether a found gross is written: above 0, or any for "Adaos net" when
// negative additions are allowed (AdaosNegativ).
bool SeScrieBrutul(VariantaNetBrut varianta, int64_t brut, bool adaosNegativ);

// The columns of the calculation row and the switches B is made of.
struct SumeCalculNetBrut {
    // A column of the calculation row, whole lei (0 when missing).
    std::function<int64_t(const char* coloana)> suma;
    bool acord = false;                // parametri.acord: the salary worked is not paid
    bool faraConcedii = false;         // NetBrutFaraConcedii
    bool trelmax = false;
    int zileLucratoare = 0;
};

// B of the variant, from the calculation row.
int64_t AlteVenituriBrute(VariantaNetBrut varianta, const SumeCalculNetBrut& s);

