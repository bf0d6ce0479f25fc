#pragma once
// Registers the windows of every part of the program for the start-up to
// create (before PornesteAplicatia).
void InregistreazaFerestreleProgramului();
