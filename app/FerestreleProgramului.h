#pragma once
#include <functional>
#include <vector>

// The creators of the windows of every part of the program, group by group,
// in the order the start-up makes them.
std::vector<std::function<void()>> FerestreleProgramului();
// Registers them for the start-up to create (before PornesteAplicatia).
void InregistreazaFerestreleProgramului();
