#pragma once
// The salary raise of the 2010 pay law (tile "Majorare L.285/2010"): the
// base salary of the current month recomputed from June 2010 (0.8625 of it,
// rounded up to a whole leu, at least 670) and the month's bonus sums
// raised by 15 per cent, rounded up.
#include <QList>

// Asks, lets the user choose sections or employees and applies the raise.
void MajorareL285();

// Applies the raise to the persons' rows of the current month in one
// transaction; `cuSeptembrie`: a person without a June 2010 salary takes
// the September 2010 one. A person is raised at most once a month: when
// any of them already was, nothing is changed and the user is told; false
// then.
bool AplicaMajorarea(const QList<int>& persoane, bool cuSeptembrie);
