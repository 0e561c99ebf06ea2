#pragma once
// The document's side of the installation's results: what they met, shown as the document
// has always shown it.

#include "installation/result.h"

/// Shows each problem in order, its detail attached: warnings of a done operation and the
/// problem that stopped a failed one, all with the error icon.
void ShowProblems(const installation::Result& result);
